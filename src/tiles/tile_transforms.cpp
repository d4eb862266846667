/*
 * Shifts, flips and mirrors the cell colours of a built tile in place, one row or column at a time
 * through cell().
 */
#include "tiles/tile.h"

#include <utility>

// The editor's transforms: they move cell colours only, never positions, and nothing wraps
// around: a line shifted out is lost and the vacated line takes the tile's fill colour.

namespace tess {

void Tile::shiftLeft()
{
    const std::int32_t lastColumn = columns() - 1;
    for (std::int32_t r = 0; r < rows(); ++r) {
        // Goes left to right so each cell copies its right neighbour before that neighbour is
        // overwritten; a one-column tile just takes the fill colour.
        for (std::int32_t c = 0; c < lastColumn; ++c) {
            cell(r, c).colour = cell(r, c + 1).colour;
        }
        cell(r, lastColumn).colour = fillColour;
    }
}

void Tile::shiftRight()
{
    for (std::int32_t r = 0; r < rows(); ++r) {
        // Goes right to left so each cell copies its left neighbour before that neighbour changes.
        for (std::int32_t c = columns() - 1; c >= 1; --c) {
            cell(r, c).colour = cell(r, c - 1).colour;
        }
        cell(r, 0).colour = fillColour;
    }
}

void Tile::shiftUp()
{
    const std::int32_t lastRow = rows() - 1;
    for (std::int32_t c = 0; c < columns(); ++c) {
        // Top to bottom for the same reason as shiftLeft, the last row then taking the fill
        // colour.
        for (std::int32_t r = 0; r < lastRow; ++r) {
            cell(r, c).colour = cell(r + 1, c).colour;
        }
        cell(lastRow, c).colour = fillColour;
    }
}

void Tile::shiftDown()
{
    for (std::int32_t c = 0; c < columns(); ++c) {
        for (std::int32_t r = rows() - 1; r >= 1; --r) {
            cell(r, c).colour = cell(r - 1, c).colour;
        }
        cell(0, c).colour = fillColour;
    }
}

void Tile::flip()
{
    const std::int32_t n = rows();
    // Only the top half swaps with its mirror row; with 11 rows, rows 0-4 swap with 10-6 and row 5
    // stays.
    for (std::int32_t r = 0; r < n / 2; ++r) {
        for (std::int32_t c = 0; c < columns(); ++c) {
            std::swap(cell(r, c).colour, cell(n - 1 - r, c).colour);
        }
    }
}

void Tile::mirror()
{
    const std::int32_t n = columns();
    for (std::int32_t r = 0; r < rows(); ++r) {
        for (std::int32_t c = 0; c < n / 2; ++c) {
            std::swap(cell(r, c).colour, cell(r, n - 1 - c).colour);
        }
    }
}

} // namespace tess
