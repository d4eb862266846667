/*
 * Converts between view slots and tile indices for each tile order, where indices run block by
 * block across bands one block high. It also measures tiles in pixels for the classic or plain
 * look, so the view can tell how many fit in its room.
 */
#include "tiles/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace tess {

BlockSize blockSize(TileOrder order)
{
    switch (order) {
    case TileOrder::Pairs:
        return {1, 2};
    case TileOrder::Blocks2x2:
        return {2, 2};
    case TileOrder::Blocks4x4:
        return {4, 4};
    case TileOrder::RowByRow:
        break;
    }
    return {1, 1};
}

TileOrder tileOrderFrom(std::int32_t number)
{
    // Any number outside the order range falls back to row by row.
    return number >= 0 && number < tileOrderCount ? static_cast<TileOrder>(number)
                                                  : TileOrder::RowByRow;
}

std::int32_t indexOfSlot(Selection slot, ViewShape shape)
{
    if (slot.row < 0 || slot.column < 0 || slot.row >= shape.rows || slot.column >= shape.columns) {
        return -1;
    }
    const BlockSize block = blockSize(shape.order);
    // A band is one row of blocks across the view.
    const std::int32_t band = slot.row / block.rows;
    const std::int32_t blockInBand = slot.column / block.columns;
    const std::int32_t inBlock =
        (slot.row % block.rows) * block.columns + slot.column % block.columns;
    // With 2x2 blocks in a 4-column view, slot (3, 1) is band 1, block 0 and inBlock 3, so its
    // index is 1*4*2 + 0 + 3 = 11.
    return band * shape.columns * block.rows + blockInBand * block.tiles() + inBlock;
}

Selection slotOfIndex(std::int32_t index, ViewShape shape)
{
    if (index < 0 || index >= shape.rows * shape.columns) {
        // An index outside rows x columns gives a default Selection.
        return {};
    }
    const BlockSize block = blockSize(shape.order);
    const std::int32_t bandTiles = shape.columns * block.rows;
    const std::int32_t band = index / bandTiles;
    const std::int32_t inBand = index % bandTiles;
    const std::int32_t blockInBand = inBand / block.tiles();
    const std::int32_t inBlock = inBand % block.tiles();
    return {band * block.rows + inBlock / block.columns,
            blockInBand * block.columns + inBlock % block.columns};
}

std::int32_t wholeBlocks(std::int32_t count, std::int32_t unit)
{
    // Rounds down to whole units, but never below one unit: with unit 4, a count of 7 gives 4 and
    // a count of 3 also gives 4.
    if (unit <= 1) {
        return std::max(count, 1);
    }
    return std::max(count - count % unit, unit);
}

double ViewLook::cellSpacing(std::int32_t tileRows) const
{
    if (!classic()) {
        return 1.0;
    }
    return tileRows == 12 ? 1.0 : 1.04;
}

std::int32_t ViewLook::tileExtent(std::int32_t cells, std::int32_t tileRows) const
{
    // As Tile::build measures it: trunc(cells x size x spacing - spacing).
    const double spacing = cellSpacing(tileRows);
    // For 8 cells at zoom 3 with spacing 1.04: 24.96 - 1.04 = 23.92, truncated to 23.
    return static_cast<std::int32_t>(cells * zoom * spacing - spacing);
}

std::int32_t ViewLook::tileOffset(std::int32_t position, std::int32_t cells,
                                  std::int32_t tileRows) const
{
    if (classic()) {
        return static_cast<std::int32_t>(tileExtent(cells, tileRows) * position * classicTileStep);
    }
    // In the plain look each step is a whole tile plus one pixel when the grid shows, so 8 cells
    // at zoom 3 with the grid put tile 2 at 50.
    return position * (cells * zoom + (grid ? 1 : 0));
}

std::int32_t ViewLook::fittingTiles(std::int32_t room, std::int32_t cells,
                                    std::int32_t tileRows) const
{
    const std::int32_t extent = tileExtent(cells, tileRows);
    // Starts at one, so even a room too narrow for any tile yields one. In the plain look at zoom
    // 3 with the grid and a room of 100, tiles end at 48, 73 and 98, giving 4.
    std::int32_t count = 1;
    // A few hundred steps at most: the room is a screen's width.
    while (count < 4096 && tileOffset(count, cells, tileRows) + extent <= room) {
        ++count;
    }
    return count;
}

} // namespace tess
