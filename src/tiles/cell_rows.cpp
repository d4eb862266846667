#include "tiles/cell_rows.h"

#include "platform/surface.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace tess {

void writeCellBlock(CellBounds* block, CellSpans across, CellSpans down)
{
    for (std::int32_t r = 0; r < down.count; ++r) {
        const std::int32_t t = down.starts[r];
        const std::int32_t b = down.ends[r];
        CellBounds* const row = block + static_cast<std::ptrdiff_t>(r) * across.count;
        for (std::int32_t c = 0; c < across.count; ++c) {
            const std::int32_t l = across.starts[c];
            const std::int32_t rt = across.ends[c];
            row[c] = CellBounds{Rect{l, t, rt, b}, t, b, l, rt};
        }
    }
}

bool isViewCellRow(const CellBounds* rowCells, std::int32_t count)
{
    if (count <= 0) {
        return false;
    }
    const Rect first = rowCells[0].rect;
    if (first.bottom < first.top) {
        return false;
    }
    for (std::int32_t c = 0; c < count; ++c) {
        const Rect& r = rowCells[c].rect;
        const int left = first.left + 3 * c;
        if (r.left != left || r.right != left + 3 || r.top != first.top ||
            r.bottom != first.bottom) {
            return false;
        }
    }
    return true;
}

bool fillViewCellRow(platform::Surface& surface, const CellBounds* rowCells,
                     const std::uint8_t* indices, std::int32_t count, const Palette& palette)
{
    if (count <= 0 || count > maxViewRowCells || surface.released()) {
        return false;
    }
    const int top = std::max(rowCells[0].rect.top, 0);
    const int bottom = std::min(rowCells[0].rect.bottom, surface.height());
    if (top >= bottom) {
        return false; // off the surface, or empty: the cell by cell path is cheap enough
    }
    const int firstLeft = rowCells[0].rect.left;
    if (firstLeft < 0 || std::int64_t{firstLeft} + 3 * std::int64_t{count} > surface.width()) {
        return false;
    }
    // One pixel row of the cells, then copied into every pixel row they cover.
    std::array<std::uint32_t, 3 * maxViewRowCells> line;
    for (std::int32_t c = 0; c < count; ++c) {
        const std::uint8_t index = indices[c];
        const std::uint32_t pixel =
            platform::Surface::toPixel(index < palette.size() ? palette[index] : Colour{0});
        line[static_cast<std::size_t>(3 * c)] = pixel;
        line[static_cast<std::size_t>(3 * c + 1)] = pixel;
        line[static_cast<std::size_t>(3 * c + 2)] = pixel;
    }
    const auto bytes = static_cast<std::size_t>(3 * count) * sizeof(std::uint32_t);
    const std::ptrdiff_t stride = surface.stride();
    std::uint32_t* row = surface.pixels() + top * stride + firstLeft;
    for (int y = top; y < bottom; ++y, row += stride) {
        std::memcpy(row, line.data(), bytes);
    }
    return true;
}

} // namespace tess
