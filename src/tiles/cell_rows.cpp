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

bool fillViewCellRow(platform::Surface& surface, const PixelCell* rowCells, std::int32_t count)
{
    if (count <= 0 || surface.released()) {
        return false;
    }
    const int cellTop = rowCells[0].rect.top;
    const int cellBottom = rowCells[0].rect.bottom;
    if (cellBottom < cellTop) {
        return false;
    }
    const int top = std::max(cellTop, 0);
    const int bottom = std::min(cellBottom, surface.height());
    if (top >= bottom) {
        return false; // off the surface, or empty: the cell by cell path is cheap enough
    }
    // Cells follow each other 3 pixels apart, so the row lies inside the surface across when
    // its ends do.
    const int firstLeft = rowCells[0].rect.left;
    if (firstLeft < 0 || std::int64_t{firstLeft} + 3 * std::int64_t{count} > surface.width()) {
        return false;
    }
    Words expected = {firstLeft, cellTop, firstLeft + 3, cellBottom};
    const Words step = {3, 0, 3, 0};
    Words differs = {0, 0, 0, 0};
    for (std::int32_t c = 0; c < count; ++c) {
        differs |= loadWords(&rowCells[c].rect) != expected;
        expected += step;
    }
    if ((differs[0] | differs[1] | differs[2] | differs[3]) != 0) {
        return false;
    }

    // Eight cells at a time (the view's rows are one such chunk): their 24 pixels are six
    // vectors, stored into each pixel row.
    surface.markDrawn({firstLeft, top, firstLeft + 3 * count, bottom}); // written below, directly
    const std::ptrdiff_t stride = surface.stride();
    std::uint32_t* const firstRow = surface.pixels() + top * stride + firstLeft;
    const int pixelRows = bottom - top;
    std::int32_t first = 0;
    for (; first + 8 <= count; first += 8) {
        std::array<std::int32_t, 8> p;
        for (std::size_t c = 0; c < p.size(); ++c) {
            p[c] = static_cast<std::int32_t>(
                platform::Surface::toPixel(rowCells[first + static_cast<std::int32_t>(c)].colour));
        }
        const std::array<Words, 6> line = {
            Words{p[0], p[0], p[0], p[1]}, Words{p[1], p[1], p[2], p[2]},
            Words{p[2], p[3], p[3], p[3]}, Words{p[4], p[4], p[4], p[5]},
            Words{p[5], p[5], p[6], p[6]}, Words{p[6], p[7], p[7], p[7]}};
        std::uint32_t* row = firstRow + 3 * first;
        for (int y = 0; y < pixelRows; ++y, row += stride) {
            std::memcpy(row, line.data(), sizeof line);
        }
    }
    if (first < count) {
        std::array<std::uint32_t, 3 * 8> line;
        const std::int32_t cells = count - first;
        for (std::int32_t c = 0; c < cells; ++c) {
            const std::uint32_t pixel = platform::Surface::toPixel(rowCells[first + c].colour);
            line[static_cast<std::size_t>(3 * c)] = pixel;
            line[static_cast<std::size_t>(3 * c + 1)] = pixel;
            line[static_cast<std::size_t>(3 * c + 2)] = pixel;
        }
        const auto bytes = static_cast<std::size_t>(3 * cells) * sizeof(std::uint32_t);
        std::uint32_t* row = firstRow + 3 * first;
        for (int y = 0; y < pixelRows; ++y, row += stride) {
            std::memcpy(row, line.data(), bytes);
        }
    }
    return true;
}

} // namespace tess
