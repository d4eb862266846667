#include "tiles/tile.h"

#include "core/error_box.h"
#include "tiles/cell_fill.h"

#include <cmath>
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

} // namespace

void Tile::build(std::int32_t rows, std::int32_t columns, std::int32_t x0, std::int32_t y0,
                 double cellSpacing, std::int32_t size, Colour colour)
{
    const std::int32_t rowCount = rows > 0 && columns > 0 ? rows : 0;
    const std::int32_t columnCount = rows > 0 && columns > 0 ? columns : 0;
    cells = std::make_unique<Grid<PixelCell>>(rowCount, columnCount);

    // The lefts depend on the column only and the tops on the row only, so row 0 computes the
    // lefts and every later row copies them.
    PixelCell* out = cells->cells().data();
    for (std::int32_t r = 0; r < rowCount; ++r) {
        const std::int32_t cellTop = cellOrigin(y0, cellSpacing, r, size);
        const std::int32_t cellBottom = cellTop + size;
        const PixelCell* firstRow = cells->cells().data();
        for (std::int32_t c = 0; c < columnCount; ++c) {
            PixelCell& cell = *out++;
            const std::int32_t cellLeft =
                r == 0 ? cellOrigin(x0, cellSpacing, c, size) : firstRow[c].left;
            cell.colour = colour;
            cell.top = cellTop;
            cell.bottom = cellBottom;
            cell.left = cellLeft;
            cell.right = cellLeft + size;
            cell.rect = Rect{cellLeft, cellTop, cell.right, cellBottom};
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
    // Inline fills: PixelCell::draw does the same, one call per cell.
    for (const PixelCell& c : cells->cells()) {
        if (!fillCellRect(target.surface, c.rect, c.colour)) {
            showErrorBox(target.platform, "rectangle failure");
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
