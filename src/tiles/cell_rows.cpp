/*
 * Lays out a tile's cell rectangles and draws rows of equal-width cells straight into a surface's
 * pixels. writeCellBlock builds the cells from per-axis spans. isViewCellRow and viewCellRows test
 * whether the cells sit edge to edge in rows of one width, and viewCellRows keeps only the left
 * edge, the width and each row's top and bottom. fillPixelTable turns palette entries into surface
 * pixels once, so each cell needs only an index look-up. The two fill functions build one pixel
 * line per row and copy it down the row's height, returning false without drawing when the surface
 * cannot take the row or block whole.
 */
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

namespace {

// One pixel row of `count` cells `width` pixels wide in the pixels of their indices.
void buildLine(std::uint32_t* line, const std::uint8_t* indices, std::int32_t count,
               const std::uint32_t* pixels, std::int32_t width)
{
    // Cell c covers line[width*c .. width*c + width - 1], so line must hold count * width pixels,
    // and pixels needs an entry for every index used, up to 256 for any uint8_t.
    if (width == 3) {
        // The default zoom, unrolled.
        for (std::int32_t c = 0; c < count; ++c) {
            const std::uint32_t pixel = pixels[indices[c]];
            line[3 * c] = pixel;
            line[3 * c + 1] = pixel;
            line[3 * c + 2] = pixel;
        }
        return;
    }
    for (std::int32_t c = 0; c < count; ++c) {
        std::fill_n(line + static_cast<std::ptrdiff_t>(width) * c, width, pixels[indices[c]]);
    }
}

} // namespace

void fillPixelTable(std::array<std::uint32_t, 256>& table, const Palette& palette, int count)
{
    // Stops at count or at the table's 256 entries, whichever comes first; a count of 0 or less
    // writes nothing.
    for (int i = 0; i < count && i < static_cast<int>(table.size()); ++i) {
        table[static_cast<std::size_t>(i)] = platform::Surface::toPixel(entryColour(palette, i));
    }
}

bool isViewCellRow(const CellBounds* rowCells, std::int32_t count)
{
    if (count <= 0) {
        return false;
    }
    const Rect first = rowCells[0].rect;
    const int width = first.right - first.left;
    // The first cell fixes the width that every other cell must share; a zero-height cell, with
    // bottom equal to top, still passes.
    if (first.bottom < first.top || width < 1 || width > maxViewCellWidth) {
        return false;
    }
    for (std::int32_t c = 0; c < count; ++c) {
        const Rect& r = rowCells[c].rect;
        // Cells of a saturated tile stand near the int limit: the places are summed wide.
        const std::int64_t left = std::int64_t{first.left} + std::int64_t{width} * c;
        // Example: first left 10, width 3: cell 2 must span 16 .. 19. Cell 0 is also checked,
        // against itself.
        if (r.left != left || r.right != left + width || r.top != first.top ||
            r.bottom != first.bottom) {
            return false;
        }
    }
    return true;
}

bool fillViewCellRow(platform::Surface& surface, const CellBounds* rowCells,
                     const std::uint8_t* indices, std::int32_t count, const std::uint32_t* pixels)
{
    if (count <= 0 || count > maxViewRowCells || surface.released()) {
        return false;
    }
    // Only the rows are clipped to the surface; the columns must fit whole, which is checked
    // below.
    const int top = std::max(rowCells[0].rect.top, 0);
    const int bottom = std::min(rowCells[0].rect.bottom, surface.height());
    if (top >= bottom) {
        return false; // off the surface, or empty: the cell by cell path is cheap enough
    }
    const int firstLeft = rowCells[0].rect.left;
    const int width = rowCells[0].rect.right - firstLeft;
    if (firstLeft < 0 || width < 1 || width > maxViewCellWidth ||
        std::int64_t{firstLeft} + width * std::int64_t{count} > surface.width()) {
        return false;
    }
    const Rect written{firstLeft, top, firstLeft + width * count, bottom};
    // The area is marked before its pixels are written. The offset added to the pointer is top *
    // stride + firstLeft, a position counted across the whole surface.
    surface.markDrawn(written); // written below, directly
    const std::ptrdiff_t stride = surface.stride();
    std::uint32_t* const first = surface.pixelsFor(written) + top * stride + firstLeft;
    if (count == 8 && width == 3) {
        // The view's rows: a line of fixed length, which the compiler copies inline.
        std::array<std::uint32_t, 24> line;
        buildLine(line.data(), indices, 8, pixels, 3);
        std::uint32_t* row = first;
        for (int y = top; y < bottom; ++y, row += stride) {
            std::memcpy(row, line.data(), sizeof line);
        }
        return true;
    }
    // One pixel row of the cells, then copied into every pixel row they cover.
    std::array<std::uint32_t, maxViewCellWidth * maxViewRowCells> line;
    buildLine(line.data(), indices, count, pixels, width);
    const auto bytes = static_cast<std::size_t>(width * count) * sizeof(std::uint32_t);
    std::uint32_t* row = first;
    for (int y = top; y < bottom; ++y, row += stride) {
        std::memcpy(row, line.data(), bytes);
    }
    return true;
}

ViewCellRows viewCellRows(const CellBounds* cells, std::int32_t rows, std::int32_t columns)
{
    ViewCellRows found;
    // Any other column count, or a row count outside 1 .. 32, leaves count at 0, which
    // fillViewCellBlock refuses.
    if (columns != ViewCellRows::columns || rows <= 0 || rows > ViewCellRows::maxRows) {
        return found;
    }
    found.left = cells[0].rect.left;
    found.cellWidth = cells[0].rect.right - cells[0].rect.left;
    for (std::int32_t r = 0; r < rows; ++r) {
        const CellBounds* row = cells + static_cast<std::ptrdiff_t>(r) * columns;
        // Every row must match row 0's left and width, so the block shares one left edge. Tops are
        // kept per row, so the rows need not touch.
        if (!isViewCellRow(row, columns) || row[0].rect.left != found.left ||
            row[0].rect.right - row[0].rect.left != found.cellWidth) {
            // A fresh ViewCellRows, so tops already stored for earlier rows are dropped along with
            // the count.
            return ViewCellRows{};
        }
        found.tops[static_cast<std::size_t>(r)] = row[0].rect.top;
        found.bottoms[static_cast<std::size_t>(r)] = row[0].rect.bottom;
    }
    found.count = rows;
    return found;
}

bool fillViewCellBlock(platform::Surface& surface, const ViewCellRows& rows,
                       const std::uint8_t* indices, const std::uint32_t* pixels)
{
    constexpr std::int32_t columns = ViewCellRows::columns;
    if (rows.count <= 0 || surface.released()) {
        return false;
    }
    const std::int32_t last = rows.count - 1;
    const std::int32_t top = rows.tops[0];
    const std::int32_t bottom = rows.bottoms[static_cast<std::size_t>(last)];
    const std::int32_t width = rows.cellWidth;
    // The block runs from the first row's top to the last row's bottom. Its full width, left +
    // width * 8, must fit the surface, so no row is clipped.
    if (rows.left < 0 || top < 0 || width < 1 || width > maxViewCellWidth ||
        rows.left + width * columns > surface.width() || bottom > surface.height()) {
        return false;
    }
    // Written below, directly.
    const Rect written{rows.left, top, rows.left + width * columns, bottom};
    surface.markDrawn(written);
    const std::ptrdiff_t stride = surface.stride();
    std::uint32_t* const origin = surface.pixelsFor(written) + rows.left;
    const auto lineBytes = static_cast<std::size_t>(width * columns) * sizeof(std::uint32_t);
    for (std::int32_t r = 0; r < rows.count; ++r, indices += columns) {
        const int rowTop = rows.tops[static_cast<std::size_t>(r)];
        const int height = rows.bottoms[static_cast<std::size_t>(r)] - rowTop;
        std::uint32_t* row = origin + rowTop * stride;
        // Widths other than 3 are built in a 64-pixel buffer, enough for 8 cells of up to 8
        // pixels.
        if (width != 3) {
            std::array<std::uint32_t, maxViewCellWidth * columns> wide;
            buildLine(wide.data(), indices, columns, pixels, width);
            for (int y = 0; y < height; ++y, row += stride) {
                std::memcpy(row, wide.data(), lineBytes);
            }
            continue;
        }
        std::array<std::uint32_t, 3 * columns> line;
        buildLine(line.data(), indices, columns, pixels, 3);
        // Heights other than 3 go to the loop below; a height of 0 copies nothing.
        if (height == 3) {
            // The view's cells: three rows of a line the compiler keeps in registers.
            std::memcpy(row, line.data(), sizeof line);
            std::memcpy(row + stride, line.data(), sizeof line);
            std::memcpy(row + 2 * stride, line.data(), sizeof line);
            continue;
        }
        for (int y = 0; y < height; ++y, row += stride) {
            std::memcpy(row, line.data(), sizeof line);
        }
    }
    return true;
}

} // namespace tess
