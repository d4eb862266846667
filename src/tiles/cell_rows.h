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

// Whether a row of cells lies the way the view's tiles lay them: each 3 pixels wide, starting
// where the one before ends, all with the first one's top and bottom.
bool isViewCellRow(const CellBounds* rowCells, std::int32_t count);

// The longest such row drawn straight into the surface.
constexpr std::int32_t maxViewRowCells = 64;

// Draws such a row, cell c in pixels[indices[c]] (a pixel table), straight into the surface's
// pixels, exactly as the cells' own fills would. False, drawing nothing, when the row does not lie
// inside the surface across or has no pixel row on it: the caller then draws it cell by cell,
// which reports the fills that fail.
bool fillViewCellRow(platform::Surface& surface, const CellBounds* rowCells,
                     const std::uint8_t* indices, std::int32_t count, const std::uint32_t* pixels);

// All `rowCount` rows of such a tile of 8 columns at once, when every row lies wholly inside the
// surface (the view's tiles, drawn a page at a time); false, drawing nothing, otherwise.
bool fillViewCellBlock(platform::Surface& surface, const CellBounds* cells,
                       const std::uint8_t* indices, std::int32_t rowCount,
                       const std::uint32_t* pixels);

} // namespace tess
