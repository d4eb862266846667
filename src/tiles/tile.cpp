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

// Two neighbouring pixels as one 8-byte word in memory order.
std::uint64_t pixelPair(std::uint32_t first, std::uint32_t second)
{
    if constexpr (std::endian::native == std::endian::little) {
        return first | (std::uint64_t{second} << 32);
    } else {
        return second | (std::uint64_t{first} << 32);
    }
}

// Draws one row of cells whose rectangles share their top and bottom and follow each other without
// gap or overlap (every row a build makes with a spacing that keeps the cells touching, as the
// view's tiles do). The first pixel row is filled cell by cell and copied to the others, which is
// what makes a view move cheap. The pixels are exactly those the cells' own fills would give.
// False, having drawn nothing, for any other row and on a released surface.
bool fillSeamlessRow(platform::Surface& surface, const PixelCell* rowCells, std::int32_t count)
{
    if (count <= 0 || surface.released()) {
        return false;
    }
    const Rect& first = rowCells[0].rect;
    if (first.right < first.left || first.bottom < first.top) {
        return false;
    }
    for (std::int32_t c = 1; c < count; ++c) {
        const Rect& rect = rowCells[c].rect;
        if (rect.top != first.top || rect.bottom != first.bottom ||
            rect.left != rowCells[c - 1].rect.right || rect.right < rect.left) {
            return false;
        }
    }
    const int top = std::max(first.top, 0);
    const int bottom = std::min(first.bottom, surface.height());
    const int left = std::max(first.left, 0);
    const int right = std::min(rowCells[count - 1].rect.right, surface.width());
    if (top >= bottom || left >= right) {
        return true; // nothing of the row lies on the surface
    }
    const std::ptrdiff_t stride = surface.stride();
    std::uint32_t* const firstRow = surface.pixels() + top * stride;
    std::uint32_t* const endRow = firstRow + (bottom - top) * stride;
    const bool wholeRowVisible =
        left == first.left && right == rowCells[count - 1].rect.right;
    if (wholeRowVisible && right - left == 3 * count) {
        // The tile view's 3-pixel cells, unclipped: two cells are six pixels, three 8-byte
        // stores per pixel row.
        const std::uint32_t* const end = endRow;
        std::int32_t c = 0;
        for (; c + 1 < count; c += 2) {
            const std::uint32_t a = platform::Surface::toPixel(rowCells[c].colour);
            const std::uint32_t b = platform::Surface::toPixel(rowCells[c + 1].colour);
            const std::uint64_t aa = pixelPair(a, a);
            const std::uint64_t ab = pixelPair(a, b);
            const std::uint64_t bb = pixelPair(b, b);
            const int x = rowCells[c].rect.left;
            for (std::uint32_t* row = firstRow + x; row < end; row += stride) {
                std::memcpy(row, &aa, 8);
                std::memcpy(row + 2, &ab, 8);
                std::memcpy(row + 4, &bb, 8);
            }
        }
        if (c < count) {
            const std::uint32_t a = platform::Surface::toPixel(rowCells[c].colour);
            const int x = rowCells[c].rect.left;
            for (std::uint32_t* row = firstRow + x; row < end; row += stride) {
                row[0] = a;
                row[1] = a;
                row[2] = a;
            }
        }
        return true;
    }
    for (std::int32_t c = 0; c < count; ++c) {
        const int cellLeft = std::max(rowCells[c].rect.left, left);
        const int cellRight = std::min(rowCells[c].rect.right, right);
        const std::uint32_t pixel = platform::Surface::toPixel(rowCells[c].colour);
        for (std::uint32_t* row = firstRow; row != endRow; row += stride) {
            for (int x = cellLeft; x < cellRight; ++x) {
                row[x] = pixel;
            }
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

    // The lefts depend on the column only and the tops on the row only: row 0 is laid out in
    // full, every later row is a copy of it moved down.
    PixelCell* const all = cells->cells().data();
    for (std::int32_t c = 0; c < columnCount; ++c) {
        const std::int32_t cellLeft = cellOrigin(x0, cellSpacing, c, size);
        const std::int32_t cellTop = cellOrigin(y0, cellSpacing, 0, size);
        PixelCell& cell = all[c];
        cell.colour = colour;
        cell.top = cellTop;
        cell.bottom = cellTop + size;
        cell.left = cellLeft;
        cell.right = cellLeft + size;
        cell.rect = Rect{cell.left, cell.top, cell.right, cell.bottom};
    }
    for (std::int32_t r = 1; r < rowCount; ++r) {
        const std::int32_t cellTop = cellOrigin(y0, cellSpacing, r, size);
        const std::int32_t cellBottom = cellTop + size;
        PixelCell* const row = all + r * columnCount;
        for (std::int32_t c = 0; c < columnCount; ++c) {
            const std::int32_t l = all[c].left;
            const std::int32_t rr = all[c].right;
            row[c] = PixelCell{colour, Rect{l, cellTop, rr, cellBottom}, cellTop, cellBottom, l, rr};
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
        if (!fillSeamlessRow(target.surface, rowCells, columnCount)) {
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
