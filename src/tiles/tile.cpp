#include "tiles/tile.h"

#include "core/error_box.h"
#include "platform/surface.h"
#include "tiles/cell_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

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

// Cell starts and ends along one axis: start i = cellOrigin(origin, spacing, i, size), end i =
// start + size. Tiles have a few columns and rows; larger counts use the heap.
class AxisSpans {
  public:
    AxisSpans(std::int32_t count, std::int32_t origin, double spacing, std::int32_t size)
        : count_(count)
    {
        if (count > inlineCount) {
            many_.resize(2 * static_cast<std::size_t>(count));
            starts_ = many_.data();
            ends_ = many_.data() + count;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            starts_[i] = cellOrigin(origin, spacing, i, size);
            ends_[i] = saturatingAdd(starts_[i], size);
        }
    }
    AxisSpans(const AxisSpans&) = delete;
    AxisSpans& operator=(const AxisSpans&) = delete;

    CellSpans spans() const { return CellSpans{starts_, ends_, count_}; }

  private:
    static constexpr std::int32_t inlineCount = 16;
    std::array<std::int32_t, inlineCount> inlineStarts_;
    std::array<std::int32_t, inlineCount> inlineEnds_;
    std::vector<std::int32_t> many_;
    std::int32_t* starts_ = inlineStarts_.data();
    std::int32_t* ends_ = inlineEnds_.data();
    std::int32_t count_;
};

} // namespace

void Tile::build(std::int32_t rows, std::int32_t columns, std::int32_t x0, std::int32_t y0,
                 double cellSpacing, std::int32_t size)
{
    const std::int32_t rowCount = rows > 0 && columns > 0 ? rows : 0;
    const std::int32_t columnCount = rows > 0 && columns > 0 ? columns : 0;
    // The lefts depend on the column only and the tops on the row only: each is computed once,
    // and every cell is written once, straight into the new block.
    const AxisSpans across(columnCount, x0, cellSpacing, size);
    const AxisSpans down(rowCount, y0, cellSpacing, size);
    if (!cells) {
        cells = std::make_unique<Grid<CellBounds>>();
    }
    cells->assign(rowCount, columnCount,
                  [&](CellBounds* block) { writeCellBlock(block, across.spans(), down.spans()); });
    picture_.reset(rowCount, columnCount);
    checkViewRows();

    top = y0;
    left = x0;
    right = truncated(x0 + cellSpacing * (static_cast<double>(columns) * size) - cellSpacing);
    bottom = truncated(y0 + cellSpacing * (static_cast<double>(rows) * size) - cellSpacing);
    spacing = cellSpacing;
    cellSize = size;
}

void Tile::checkViewRows()
{
    const std::int32_t rowCount = rows();
    const std::int32_t columnCount = columns();
    viewRows_ = rowCount > 0 && columnCount <= maxViewRowCells;
    for (std::int32_t r = 0; r < rowCount && viewRows_; ++r) {
        viewRows_ = isViewCellRow(&cells->at(r, 0), columnCount);
    }
    viewBlock_ = viewRows_ ? tess::viewCellRows(cells->cells().data(), rowCount, columnCount)
                           : ViewCellRows{};
}

void Tile::setCellBounds(std::int32_t row, std::int32_t column, const CellBounds& bounds)
{
    cells->at(row, column) = bounds;
    checkViewRows();
}

void Tile::destroy()
{
    cells.reset();
    picture_ = Picture();
    viewRows_ = false;
    viewBlock_ = ViewCellRows{};
    top = left = right = bottom = 0;
    spacing = 1.0;
    cellSize = startOffset = endOffset = 0;
}

const CellBounds& Tile::cell(std::int32_t row, std::int32_t column) const
{
    return cells->at(row, column);
}

bool Tile::contains(std::int32_t row, std::int32_t column) const
{
    return row >= 0 && column >= 0 && row < rows() && column < columns();
}

bool Tile::setPicture(const Picture& picture)
{
    if (!cells || picture.rows() != rows() || picture.columns() != columns()) {
        return false;
    }
    picture_ = picture;
    return true;
}

Colour Tile::colourAt(std::int32_t row, std::int32_t column, const Palette& palette) const
{
    return entryColour(palette, picture_.at(row, column));
}

void Tile::draw(DrawTarget target) const
{
    std::array<std::uint32_t, 256> ownPixels;
    const std::uint32_t* pixels = target.pixels;
    if (viewRows_ && pixels == nullptr) {
        // A tile drawn alone (a selection, a neighbour, an Insert) converts only the entries its
        // picture uses.
        const std::uint8_t* end = picture_.data() + picture_.byteSize();
        const int used = picture_.empty() ? 0 : *std::max_element(picture_.data(), end) + 1;
        fillPixelTable(ownPixels, target.palette, used);
        pixels = ownPixels.data();
    }
    // A view tile needs nothing but its rows and its picture: its cells are not looked at, as
    // with a page drawn they are rarely still in the cache.
    if (viewBlock_.count > 0 &&
        fillViewCellBlock(target.surface, viewBlock_, picture_.data(), pixels)) {
        return;
    }
    if (!cells) {
        return;
    }
    const std::int32_t columnCount = cells->columns();
    const std::int32_t rowCount = rows();
    const CellBounds* rowCells = cells->cells().data();
    const std::uint8_t* rowIndices = picture_.data();
    for (std::int32_t r = 0; r < rowCount;
         ++r, rowCells += columnCount, rowIndices += columnCount) {
        if (viewRows_ &&
            fillViewCellRow(target.surface, rowCells, rowIndices, columnCount, pixels)) {
            continue;
        }
        for (std::int32_t c = 0; c < columnCount; ++c) {
            if (!target.surface.fillRect(rowCells[c].rect, target.colourOf(rowIndices[c]))) {
                showErrorBox(target.platform, "rectangle failure");
            }
        }
    }
}

void Tile::setIndexAndDraw(DrawTarget target, std::int32_t row, std::int32_t column,
                           std::uint8_t index)
{
    if (!contains(row, column)) {
        return;
    }
    picture_.set(row, column, index);
    if (!target.surface.fillRect(cell(row, column).rect, target.colourOf(index))) {
        showErrorBox(target.platform, "rectangle failure");
    }
}

Tile::CellPosition Tile::cellAt(std::int32_t x, std::int32_t y) const
{
    const CellPosition none;
    if (rows() == 0 || columns() == 0) {
        return none;
    }
    CellPosition found;
    for (std::int32_t r = 0; r < rows(); ++r) {
        const CellBounds& c = cell(r, 0);
        if (c.top <= y && y <= c.bottom) {
            found.row = r;
            break;
        }
    }
    if (found.row < 0) {
        return none;
    }
    for (std::int32_t c = 0; c < columns(); ++c) {
        const CellBounds& pc = cell(0, c);
        if (pc.left <= x && x <= pc.right) {
            found.column = c;
            break;
        }
    }
    return found.column < 0 ? none : found;
}

namespace {

// A grid whose every slot holds a view tile, all with the same rows, lined up in rows and
// columns, goes to the surface as one page, kept as its indices until shown. False, drawing
// nothing, for any other grid, or one the surface does not take.
bool drawAsPage(const Grid<Tile*>& grid, DrawTarget target)
{
    const std::int32_t rows = grid.rows();
    const std::int32_t columns = grid.columns();
    const Tile* const first = rows > 0 && columns > 0 ? grid.at(0, 0) : nullptr;
    if (first == nullptr || first->viewCellRows().count <= 0) {
        return false;
    }
    const ViewCellRows& shape = first->viewCellRows();
    const auto cellRows = static_cast<std::size_t>(shape.count);
    // The cell rows lie one under the other, from the tile's top.
    std::array<int, ViewCellRows::maxRows> ends{};
    for (std::size_t k = 0; k < cellRows; ++k) {
        if (shape.tops[k] != (k > 0 ? shape.bottoms[k - 1] : shape.tops[0])) {
            return false;
        }
        ends[k] = shape.bottoms[k] - shape.tops[0];
    }
    std::vector<int> lefts(static_cast<std::size_t>(columns));
    std::vector<int> tops(static_cast<std::size_t>(rows));
    std::vector<const std::uint8_t*> cells(static_cast<std::size_t>(rows) *
                                           static_cast<std::size_t>(columns));
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            const Tile* tile = grid.at(r, c);
            if (tile == nullptr || tile->viewCellRows().count != shape.count ||
                tile->viewCellRows().cellWidth != shape.cellWidth ||
                tile->picture().byteSize() != cellRows * ViewCellRows::columns) {
                return false;
            }
            const ViewCellRows& v = tile->viewCellRows();
            int& left = lefts[static_cast<std::size_t>(c)];
            int& top = tops[static_cast<std::size_t>(r)];
            if (r == 0) {
                left = v.left;
            }
            if (c == 0) {
                top = v.tops[0];
            }
            if (v.left != left || v.tops[0] != top) {
                return false;
            }
            for (std::size_t k = 0; k < cellRows; ++k) {
                if (v.tops[k] - top != (k > 0 ? ends[k - 1] : 0) || v.bottoms[k] - top != ends[k]) {
                    return false;
                }
            }
            cells[static_cast<std::size_t>(r * columns + c)] = tile->picture().data();
        }
    }
    platform::Surface::TilePage page;
    page.lefts = lefts.data();
    page.columns = columns;
    page.tops = tops.data();
    page.rows = rows;
    page.cellColumns = ViewCellRows::columns;
    page.cellWidth = shape.cellWidth;
    page.rowEnds = ends.data();
    page.cellRows = shape.count;
    page.tileIndices = cells.data();
    page.table = target.pixels;
    return target.surface.drawTilePage(page);
}

} // namespace

void drawTileGrid(const Grid<Tile*>& grid, DrawTarget target)
{
    std::array<std::uint32_t, 256> pixels;
    fillPixelTable(pixels, target.palette);
    target.pixels = pixels.data();
    if (drawAsPage(grid, target)) {
        return;
    }
    // The view's tiles are marked drawn all together first, so that each tile's own mark is
    // found inside at once.
    Rect around{0, 0, 0, 0};
    for (const Tile* tile : grid.cells()) {
        if (tile && tile->viewCellRows().count > 0) {
            const ViewCellRows& rows = tile->viewCellRows();
            const Rect r{rows.left, rows.tops[0],
                         rows.left + rows.cellWidth * ViewCellRows::columns,
                         rows.bottoms[static_cast<std::size_t>(rows.count - 1)]};
            around = around.right <= around.left
                         ? r
                         : Rect{std::min(around.left, r.left), std::min(around.top, r.top),
                                std::max(around.right, r.right), std::max(around.bottom, r.bottom)};
        }
    }
    if (around.right > around.left) {
        target.surface.markDrawn(around);
    }
    for (const Tile* tile : grid.cells()) {
        if (tile) {
            tile->draw(target);
        }
    }
}

} // namespace tess
