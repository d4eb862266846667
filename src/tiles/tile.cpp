#include "tiles/tile.h"

#include "platform/surface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace tess {

namespace {

// Screen positions are computed in double precision and truncated toward zero; the clamp only
// keeps absurd sizes from overflowing the conversion.
std::int32_t truncated(double value)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (!(value > lowest)) { // also catches NaN
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= highest) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// Origin of cell `index` along one axis: trunc(origin + spacing * (index * cellSize)).
std::int32_t cellOrigin(std::int32_t origin, double spacing, std::int32_t index,
                        std::int32_t cellSize)
{
    return truncated(origin + spacing * (static_cast<double>(index) * cellSize));
}

// a + b without signed overflow: absurd positions and sizes saturate instead.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Two neighbouring pixels as one 8-byte word in memory order.
std::uint64_t pixelPair(std::uint32_t first, std::uint32_t second)
{
    if constexpr (std::endian::native == std::endian::little) {
        return first | (std::uint64_t{second} << 32);
    } else {
        return second | (std::uint64_t{first} << 32);
    }
}

// A view move draws about ten thousand 3 x 3 cells, and a fill call per cell costs more than
// its nine pixels. This draws a row of cells the way the view's tiles lay them out (3 pixels
// wide, one top and bottom, each starting where the one before ends, inside the surface across)
// straight into the pixels, two cells at a time: six pixels are three 8-byte stores per pixel
// row. The pixels are exactly those the cells' own fills would give. False for any other row,
// possibly after drawing some of its cells: the caller then draws the whole row cell by cell,
// which gives the same pixels again and reports the fills that fail.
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
    const std::ptrdiff_t stride = surface.stride();
    std::uint32_t* const firstRow = surface.pixels() + top * stride;
    const std::uint32_t* const endRow = surface.pixels() + bottom * stride;
    // Cells follow each other 3 pixels apart, so the row lies inside the surface across when
    // its ends do.
    int nextLeft = rowCells[0].rect.left;
    if (nextLeft < 0 || std::int64_t{nextLeft} + 3 * std::int64_t{count} > surface.width()) {
        return false;
    }
    const auto fits = [&](const Rect& rect) {
        const bool ok = rect.left == nextLeft && rect.right == nextLeft + 3 &&
                        rect.top == cellTop && rect.bottom == cellBottom;
        nextLeft += 3;
        return ok;
    };
    std::int32_t c = 0;
    for (; c + 1 < count; c += 2) {
        if (!fits(rowCells[c].rect) || !fits(rowCells[c + 1].rect)) {
            return false;
        }
        const std::uint32_t a = platform::Surface::toPixel(rowCells[c].colour);
        const std::uint32_t b = platform::Surface::toPixel(rowCells[c + 1].colour);
        const std::uint64_t aa = pixelPair(a, a);
        const std::uint64_t ab = pixelPair(a, b);
        const std::uint64_t bb = pixelPair(b, b);
        for (std::uint32_t* row = firstRow + rowCells[c].rect.left; row < endRow; row += stride) {
            std::memcpy(row, &aa, sizeof aa);
            std::memcpy(row + 2, &ab, sizeof ab);
            std::memcpy(row + 4, &bb, sizeof bb);
        }
    }
    if (c < count) {
        if (!fits(rowCells[c].rect)) {
            return false;
        }
        const std::uint32_t a = platform::Surface::toPixel(rowCells[c].colour);
        for (std::uint32_t* row = firstRow + rowCells[c].rect.left; row < endRow; row += stride) {
            row[0] = a;
            row[1] = a;
            row[2] = a;
        }
    }
    return true;
}

} // namespace

void Tile::build(std::int32_t rows, std::int32_t columns, std::int32_t x0, std::int32_t y0,
                 double cellSpacing, std::int32_t size, Colour colour)
{
    const std::int32_t rowCount = rows > 0 && columns > 0 ? rows : 0;
    const std::int32_t columnCount = rows > 0 && columns > 0 ? columns : 0;
    cells = std::make_unique<Grid<PixelCell>>(rowCount, columnCount);
    PixelCell* const all = cells->cells().data();

    // The lefts depend on the column only and the tops on the row only: row 0 computes the lefts
    // and every later row takes them from it.
    const std::int32_t firstTop = cellOrigin(y0, cellSpacing, 0, size);
    const std::int32_t firstBottom = saturatingAdd(firstTop, size);
    for (std::int32_t c = 0; c < columnCount && rowCount > 0; ++c) {
        const std::int32_t l = cellOrigin(x0, cellSpacing, c, size);
        const std::int32_t rt = saturatingAdd(l, size);
        all[c] =
            PixelCell{colour, Rect{l, firstTop, rt, firstBottom}, firstTop, firstBottom, l, rt};
    }
    for (std::int32_t r = 1; r < rowCount; ++r) {
        const std::int32_t t = cellOrigin(y0, cellSpacing, r, size);
        const std::int32_t b = saturatingAdd(t, size);
        PixelCell* const row = all + r * columnCount;
        for (std::int32_t c = 0; c < columnCount; ++c) {
            const std::int32_t l = all[c].left;
            const std::int32_t rt = all[c].right;
            row[c] = PixelCell{colour, Rect{l, t, rt, b}, t, b, l, rt};
        }
    }

    top = y0;
    left = x0;
    right = truncated(x0 + cellSpacing * (static_cast<double>(columns) * size) - cellSpacing);
    bottom = truncated(y0 + cellSpacing * (static_cast<double>(rows) * size) - cellSpacing);
    spacing = cellSpacing;
    cellSize = size;
    fillColour = colour;
}

void Tile::destroy()
{
    cells.reset();
}

std::int32_t Tile::rows() const
{
    return cells ? cells->rows() : 0;
}

std::int32_t Tile::columns() const
{
    return cells ? cells->columns() : 0;
}

PixelCell& Tile::cell(std::int32_t row, std::int32_t column)
{
    return cells->at(row, column);
}

const PixelCell& Tile::cell(std::int32_t row, std::int32_t column) const
{
    return cells->at(row, column);
}

bool Tile::contains(std::int32_t row, std::int32_t column) const
{
    return row >= 0 && column >= 0 && row < rows() && column < columns();
}

void Tile::draw(DrawTarget target) const
{
    if (!cells) {
        return;
    }
    const std::int32_t columnCount = cells->columns();
    const std::int32_t rowCount = rows();
    const PixelCell* rowCells = cells->cells().data();
    for (std::int32_t r = 0; r < rowCount; ++r, rowCells += columnCount) {
        if (!fillViewCellRow(target.surface, rowCells, columnCount)) {
            for (std::int32_t c = 0; c < columnCount; ++c) {
                rowCells[c].draw(target);
            }
        }
    }
}

void Tile::setCellAndDraw(DrawTarget target, std::int32_t row, std::int32_t column, Colour colour)
{
    if (!contains(row, column)) {
        return;
    }
    cell(row, column).setColourAndDraw(target, colour);
}

Tile::CellPosition Tile::cellAt(std::int32_t x, std::int32_t y) const
{
    const CellPosition none;
    if (rows() == 0 || columns() == 0) {
        return none;
    }
    CellPosition found;
    for (std::int32_t r = 0; r < rows(); ++r) {
        const PixelCell& c = cell(r, 0);
        if (c.top <= y && y <= c.bottom) {
            found.row = r;
            break;
        }
    }
    if (found.row < 0) {
        return none;
    }
    for (std::int32_t c = 0; c < columns(); ++c) {
        const PixelCell& pc = cell(0, c);
        if (pc.left <= x && x <= pc.right) {
            found.column = c;
            break;
        }
    }
    return found.column < 0 ? none : found;
}

void Tile::fill(DrawTarget target, Colour colour)
{
    if (!cells) {
        return;
    }
    for (PixelCell& c : cells->cells()) {
        c.setColourAndDraw(target, colour);
    }
}

void Tile::clear(DrawTarget target, const Palette& palette)
{
    // Entry 0 is read now, not at build time.
    fill(target, palette.empty() ? PixelCell{}.colour : palette[0]);
}

void drawTileGrid(const Grid<Tile*>& grid, DrawTarget target)
{
    for (const Tile* tile : grid.cells()) {
        if (tile) {
            tile->draw(target);
        }
    }
}

} // namespace tess
