#pragma once

#include "tiles/pixel_cell.h"

#include <cstdint>

namespace tess {

// Starts and ends of a tile's cells along one axis, one pair per column (or row).
struct CellSpans {
    const std::int32_t* starts;
    const std::int32_t* ends;
    std::int32_t count;
};

// Writes the across.count x down.count cells of a new block, row-major: cell (r, c) spans
// across.starts[c] .. across.ends[c] and down.starts[r] .. down.ends[r], in `colour`. Every cell
// is written once, whole; the block need hold no cells yet.
void writeCellBlock(PixelCell* block, CellSpans across, CellSpans down, Colour colour);

// Draws a row of cells laid out the way the view's tiles lay them out (3 pixels wide, one top
// and bottom, each starting where the one before ends, inside the surface across) straight into
// the surface's pixels, exactly as the cells' own fills would. False, drawing nothing, for any
// other row: the caller then draws it cell by cell, which reports the fills that fail.
bool fillViewCellRow(platform::Surface& surface, const PixelCell* rowCells, std::int32_t count);

} // namespace tess
