#pragma once

#include "tiles/palette.h"
#include "tiles/pixel_cell.h"

#include <array>
#include <cstdint>

namespace tess {

// Starts and ends of a tile's cells along one axis, one pair per column (or row).
struct CellSpans {
    const std::int32_t* starts;
    const std::int32_t* ends;
    std::int32_t count;
};

// Writes the across.count x down.count cells of a new block, row-major: cell (r, c) spans
// across.starts[c] .. across.ends[c] and down.starts[r] .. down.ends[r]. Every cell is written
// once, whole; the block need hold no cells yet.
void writeCellBlock(CellBounds* block, CellSpans across, CellSpans down);

// The palette's entries 0 .. count-1 as surface pixels, black past its end: made once for a
// drawing of many tiles (all 256), or for the indices one tile uses, so each pixel is one look-up.
// Entries from `count` on are left as they are.
void fillPixelTable(std::array<std::uint32_t, 256>& table, const Palette& palette, int count = 256);

// Whether a row of cells lies the way the view's tiles lay them: each as wide as the first (1 to
// maxViewCellWidth pixels, the view's zooms), starting where the one before ends, all with the
// first one's top and bottom.
bool isViewCellRow(const CellBounds* rowCells, std::int32_t count);

// The longest such row drawn straight into the surface, and its widest cells.
constexpr std::int32_t maxViewRowCells = 64;
constexpr std::int32_t maxViewCellWidth = 8;

// Draws such a row, cell c in pixels[indices[c]] (a pixel table), straight into the surface's
// pixels, exactly as the cells' own fills would. False, drawing nothing, when the row does not lie
// inside the surface across or has no pixel row on it: the caller then draws it cell by cell,
// which reports the fills that fail.
bool fillViewCellRow(platform::Surface& surface, const CellBounds* rowCells,
                     const std::uint8_t* indices, std::int32_t count, const std::uint32_t* pixels);

// Where the rows of a view tile of 8 columns lie, kept apart from its cells so that a page of
// tiles is drawn from a few bytes each: every row starts at `left`, row r spans tops[r] ..
// bottoms[r], each cell cellWidth pixels wide.
struct ViewCellRows {
    static constexpr std::int32_t maxRows = 32;
    static constexpr std::int32_t columns = 8;
    std::int32_t left = 0;
    std::int32_t cellWidth = 3;
    std::int32_t count = 0; // 0: the tile's rows do not lie so
    std::array<std::int32_t, maxRows> tops{};
    std::array<std::int32_t, maxRows> bottoms{};
};

// The rows of a tile's cells (rows x 8, row-major) when every row is a view row starting where
// the first starts; none (count 0) otherwise.
ViewCellRows viewCellRows(const CellBounds* cells, std::int32_t rows, std::int32_t columns);

// All rows of such a tile at once, when every row lies wholly inside the surface (the view's
// tiles, drawn a page at a time); false, drawing nothing, otherwise.
bool fillViewCellBlock(platform::Surface& surface, const ViewCellRows& rows,
                       const std::uint8_t* indices, const std::uint32_t* pixels);

} // namespace tess
