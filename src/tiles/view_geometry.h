#pragma once

#include <cstdint>

namespace tess {

// The order in which consecutive tiles of the file fill the view. Row by row puts tile k in slot
// k; a block order keeps blocks of consecutive tiles together, as sprites are stored: 8x16
// pairs one above the other (NES, Game Boy), 16x16 blocks of 2x2 and 32x32 blocks of 4x4 (GBA
// one-dimensional sprites), row by row inside a block.
enum class TileOrder : std::int32_t { RowByRow = 0, Pairs = 1, Blocks2x2 = 2, Blocks4x4 = 3 };
constexpr std::int32_t tileOrderCount = 4;

// A block of the order, in slots.
struct BlockSize {
    std::int32_t columns = 1;
    std::int32_t rows = 1;
    std::int32_t tiles() const { return columns * rows; }
};
BlockSize blockSize(TileOrder order);
// The order a stored number names; row by row for any other number.
TileOrder tileOrderFrom(std::int32_t number);

// The tile view's grid shape, in tiles, and the order its slots take the file's tiles in. With a
// block order the rows and columns are whole blocks.
struct ViewShape {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    TileOrder order = TileOrder::RowByRow;
};

// A slot of the tile view's grid; (-1, -1) before any file is shown.
struct Selection {
    std::int32_t row = -1;
    std::int32_t column = -1;
    bool operator==(const Selection&) const = default;
};

// The one mapping between a slot of the view and the place of its tile on the page: tile k of
// the page (counted from the view's start) stands in slotOf(k), and indexOf gives k back.
// Positions outside the shape give -1 and (-1, -1).
std::int32_t indexOfSlot(Selection slot, ViewShape shape);
Selection slotOfIndex(std::int32_t index, ViewShape shape);

// A count rounded down to whole blocks of `unit`, at least one block.
std::int32_t wholeBlocks(std::int32_t count, std::int32_t unit);

// How the view is drawn: screen pixels per tile pixel, and whether a one-pixel line separates
// the tiles.
struct ViewLook {
    static constexpr std::int32_t minZoom = 1;
    static constexpr std::int32_t maxZoom = 8;
    static constexpr std::int32_t defaultZoom = 3;
    std::int32_t zoom = defaultZoom;
    bool grid = false;
    bool operator==(const ViewLook&) const = default;

    // At the default zoom without the grid the view keeps its first look: cells spaced by 1.04
    // (1.0 for tiles of 12 rows), tiles stepping by their size times 1.04. Any other look has
    // cells side by side and tiles one after another, the grid's line between them.
    bool classic() const { return zoom == defaultZoom && !grid; }
    double cellSpacing(std::int32_t tileRows) const;
    // The tile's extent along an axis of `cells` cells (right - left, as a built tile measures).
    std::int32_t tileExtent(std::int32_t cells, std::int32_t tileRows) const;
    // The offset of the tile at `position` along an axis from the view's origin.
    std::int32_t tileOffset(std::int32_t position, std::int32_t cells, std::int32_t tileRows) const;
    // How many tiles of `cells` cells fit in `room` pixels along an axis (at least 1).
    std::int32_t fittingTiles(std::int32_t room, std::int32_t cells, std::int32_t tileRows) const;
};

// Classic tile step between the view's tiles, whatever the cells' spacing is.
constexpr double classicTileStep = 1.04;

} // namespace tess
