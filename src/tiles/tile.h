#pragma once

#include "core/grid.h"
#include "tiles/cell_rows.h"
#include "tiles/palette.h"
#include "tiles/picture.h"
#include "tiles/pixel_cell.h"

#include <memory>

namespace tess {

struct Document;
struct PixelFormat;
struct TileLayout;

// A picture shown at a screen position, with the file offsets it was decoded from. The tile
// view's tiles, the zoomed editor and the layout canvas's tiles are all Tiles. The picture holds
// palette indices; the cells only say where each pixel sits on the screen, and take their colours
// from the palette when drawn.
class Tile {
  public:
    struct CellPosition {
        std::int32_t row = -1;
        std::int32_t column = -1;
        bool operator==(const CellPosition&) const = default;
    };

    Tile() = default;
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;
    ~Tile() { destroy(); }

    // Lays out rows x columns cells of `cellSize` pixels whose origins are spacing x cellSize
    // apart, positions computed in double precision and truncated; the picture becomes rows x
    // columns of index 0.
    void build(std::int32_t rows, std::int32_t columns, std::int32_t x0, std::int32_t y0,
               double spacing, std::int32_t cellSize);
    void destroy();

    std::int32_t rows() const { return cells ? cells->rows() : 0; }
    std::int32_t columns() const { return cells ? cells->columns() : 0; }
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }

    // Unchecked: the tile must be built and (row, column) inside it.
    const CellBounds& cell(std::int32_t row, std::int32_t column) const;
    // Whether (row, column) names a cell of the built grid.
    bool contains(std::int32_t row, std::int32_t column) const;

    // The picture; setPicture takes one of the tile's shape only (false, nothing changed,
    // otherwise). Nothing is drawn.
    const Picture& picture() const { return picture_; }
    bool setPicture(const Picture& picture);
    // The index of a pixel, for code that reads one (unchecked, as cell()).
    std::uint8_t index(std::int32_t row, std::int32_t column) const
    {
        return picture_.at(row, column);
    }
    // The colour a cell shows in the target's palette.
    Colour colourAt(std::int32_t row, std::int32_t column, const Palette& palette) const;

    void draw(DrawTarget target) const;
    // Does nothing for a position outside the grid.
    void setIndexAndDraw(DrawTarget target, std::int32_t row, std::int32_t column,
                         std::uint8_t index);
    // The cell under a point, bounds inclusive; (-1, -1) when none.
    CellPosition cellAt(std::int32_t x, std::int32_t y) const;

    // Where its rows lie when it is a view tile of 8 columns (count 0 otherwise).
    const ViewCellRows& viewCellRows() const { return viewBlock_; }
    // The cells, or null before the tile is built.
    const Grid<CellBounds>* cellGrid() const { return cells.get(); }
    // Moves one cell by hand (unchecked, as cell()).
    void setCellBounds(std::int32_t row, std::int32_t column, const CellBounds& bounds);
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    double spacing = 1.0;
    std::int32_t cellSize = 0;
    std::int32_t startOffset = 0;
    std::int32_t endOffset = 0;

  private:
    // The view's decoding writes the picture in place, with no copy.
    friend bool decodeTile(Tile& tile, std::int32_t offset, const TileLayout& layout,
                           const Document& document);

    void checkViewRows();

    // Only build() and setCellBounds() lay cells out: whether drawing may write whole pixel rows
    // is decided there.
    std::unique_ptr<Grid<CellBounds>> cells;
    Picture picture_;
    // Whether every row of cells lies the way the view's tiles lie them (3 pixels wide, each
    // starting where the one before ends, all of a row alike), so drawing can write pixel rows.
    bool viewRows_ = false;
    // And for a tile of 8 columns whose rows all start alike, where those rows lie.
    ViewCellRows viewBlock_;
};

// Draws every tile present in a grid of tile slots, row by row.
void drawTileGrid(const Grid<Tile*>& grid, DrawTarget target);

} // namespace tess
