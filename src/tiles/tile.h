#pragma once

#include "core/grid.h"
#include "tiles/palette.h"
#include "tiles/pixel_cell.h"

#include <memory>

namespace tess {

// A grid of cells laid out at a screen position, with the file offsets it was decoded from. The
// tile view's tiles, the zoomed editor and the layout canvas's tiles are all Tiles.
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
    // apart, all in `colour`; positions are computed in double precision and truncated.
    void build(std::int32_t rows, std::int32_t columns, std::int32_t x0, std::int32_t y0,
               double spacing, std::int32_t cellSize, Colour colour);
    void destroy();

    std::int32_t rows() const;
    std::int32_t columns() const;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }

    // Unchecked: the tile must be built and (row, column) inside it.
    PixelCell& cell(std::int32_t row, std::int32_t column);
    const PixelCell& cell(std::int32_t row, std::int32_t column) const;
    // Whether (row, column) names a cell of the built grid.
    bool contains(std::int32_t row, std::int32_t column) const;

    void draw(DrawTarget target) const;
    // Does nothing for a position outside the grid.
    void setCellAndDraw(DrawTarget target, std::int32_t row, std::int32_t column, Colour colour);
    // The cell under a point, bounds inclusive; (-1, -1) when none.
    CellPosition cellAt(std::int32_t x, std::int32_t y) const;
    void fill(DrawTarget target, Colour colour);

    // Editing transforms: they change colours only; the first six leave the drawing to the caller
    // through draw(), clear draws each cell as it sets it.
    void shiftLeft();
    void shiftRight();
    void shiftUp();
    void shiftDown();
    void flip();
    void mirror();
    void clear(DrawTarget target, const Palette& palette);

    std::unique_ptr<Grid<PixelCell>> cells;
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    double spacing = 1.0;
    std::int32_t cellSize = 0;
    Colour fillColour = 0;
    std::int32_t startOffset = 0;
    std::int32_t endOffset = 0;
};

// Draws every tile present in a grid of tile slots, row by row.
void drawTileGrid(const Grid<Tile*>& grid, DrawTarget target);

} // namespace tess
