#include "tiles/cell_rows.h"

#include "platform/surface.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace tess {

namespace {

// Four 32-bit words, for the compiler's plain 16-byte vector registers. A page of the view writes
// and reads some ten thousand 36-byte cells; word by word that costs more than the page's pixels.
using Words = std::int32_t __attribute__((vector_size(16)));
constexpr std::size_t wordBytes = sizeof(Words);

// A cell is nine words: colour, rect (left, top, right, bottom), top, bottom, left, right.
constexpr int cellWords = 9;
static_assert(sizeof(PixelCell) == cellWords * sizeof(std::int32_t));
static_assert(offsetof(PixelCell, colour) == 0 && offsetof(PixelCell, rect) == 4 &&
              offsetof(PixelCell, top) == 20 && offsetof(PixelCell, bottom) == 24 &&
              offsetof(PixelCell, left) == 28 && offsetof(PixelCell, right) == 32);

// Four cells are nine vectors; rows of up to this many groups take the vector path.
constexpr int groupCells = 4;
constexpr int groupVectors = 9;
constexpr int maxGroups = 4;

Words loadWords(const void* from)
{
    Words w;
    std::memcpy(&w, from, wordBytes);
    return w;
}

void writeCellsWordByWord(PixelCell* block, CellSpans across, CellSpans down, Colour colour)
{
    for (std::int32_t r = 0; r < down.count; ++r) {
        const std::int32_t t = down.starts[r];
        const std::int32_t b = down.ends[r];
        PixelCell* const row = block + static_cast<std::ptrdiff_t>(r) * across.count;
        for (std::int32_t c = 0; c < across.count; ++c) {
            const std::int32_t l = across.starts[c];
            const std::int32_t rt = across.ends[c];
            row[c] = PixelCell{colour, Rect{l, t, rt, b}, t, b, l, rt};
        }
    }
}

} // namespace

void writeCellBlock(PixelCell* block, CellSpans across, CellSpans down, Colour colour)
{
    if (across.count % groupCells != 0 || across.count > groupCells * maxGroups) {
        writeCellsWordByWord(block, across, down, colour);
        return;
    }
    // Every row is the same words across, apart from the tops and bottoms: four cells are nine
    // vectors, each its column words OR-ed with the row's top and bottom placed by two masks.
    const int groups = across.count / groupCells;
    const auto col = static_cast<std::int32_t>(colour);
    std::array<Words, groupVectors * maxGroups> columnWords;
    for (int g = 0; g < groups; ++g) {
        const std::int32_t* const l = across.starts + g * groupCells;
        const std::int32_t* const r = across.ends + g * groupCells;
        Words* const w = &columnWords[static_cast<std::size_t>(g * groupVectors)];
        w[0] = Words{col, l[0], 0, r[0]};
        w[1] = Words{0, 0, 0, l[0]};
        w[2] = Words{r[0], col, l[1], 0};
        w[3] = Words{r[1], 0, 0, 0};
        w[4] = Words{l[1], r[1], col, l[2]};
        w[5] = Words{0, r[2], 0, 0};
        w[6] = Words{0, l[2], r[2], col};
        w[7] = Words{l[3], 0, r[3], 0};
        w[8] = Words{0, 0, l[3], r[3]};
    }
    // Where the tops (rect.top and top) and the bottoms (rect.bottom and bottom) of the four
    // cells lie in those vectors.
    static constexpr std::array<Words, groupVectors> topMask = {
        Words{0, 0, -1, 0}, Words{0, -1, 0, 0}, Words{0, 0, 0, -1},
        Words{0, 0, -1, 0}, Words{0, 0, 0, 0},  Words{-1, 0, 0, -1},
        Words{0, 0, 0, 0},  Words{0, -1, 0, 0}, Words{-1, 0, 0, 0}};
    static constexpr std::array<Words, groupVectors> bottomMask = {
        Words{0, 0, 0, 0},   Words{-1, 0, -1, 0}, Words{0, 0, 0, 0},
        Words{0, -1, 0, -1}, Words{0, 0, 0, 0},   Words{0, 0, -1, 0},
        Words{-1, 0, 0, 0},  Words{0, 0, 0, -1},  Words{0, -1, 0, 0}};

    auto* out = reinterpret_cast<unsigned char*>(block);
    for (std::int32_t row = 0; row < down.count; ++row) {
        const std::int32_t t = down.starts[row];
        const std::int32_t b = down.ends[row];
        const Words tops = {t, t, t, t};
        const Words bottoms = {b, b, b, b};
        std::array<Words, groupVectors> rowWords;
        for (std::size_t k = 0; k < groupVectors; ++k) {
            rowWords[k] = (tops & topMask[k]) | (bottoms & bottomMask[k]);
        }
        for (int g = 0; g < groups; ++g) {
            const Words* const words = &columnWords[static_cast<std::size_t>(g * groupVectors)];
            for (std::size_t k = 0; k < groupVectors; ++k) {
                const Words v = words[k] | rowWords[k];
                std::memcpy(out, &v, wordBytes);
                out += wordBytes;
            }
        }
    }
}

bool isViewCellRow(const PixelCell* rowCells, std::int32_t count)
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

bool fillViewCellRow(platform::Surface& surface, const PixelCell* rowCells,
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
