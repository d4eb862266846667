#pragma once

#include "document/document.h"
#include "tiles/view_geometry.h"

#include <cstdint>

namespace tess {

// Bytes one screen of the view shows: rows x columns x bytesPerTile (0 for an empty shape).
std::int64_t pageBytes(ViewShape view, std::int32_t tileBytes);

// The lowest view start, in steps of one block of the order (one tile row by row) from baseOffset
// and below the file size, whose page shows `offset`; `selection` moves to the slot of the tile
// holding it. When no such page exists (the offset lies before baseOffset, or past every start)
// returns baseOffset and leaves the selection alone.
std::int32_t pageStartFor(std::int32_t offset, std::int32_t tileBytes, ViewShape view,
                          const Document& document, Selection& selection);

// The upper end of the scroll bar's range: trunc((size - baseOffset) / pageBytes - 0.5), never
// below the range's lower end 0.
std::int32_t scrollRangeMax(std::int32_t tileBytes, ViewShape view, const Document& document);

// The scroll position for a view whose selected tile starts at `offset`: how many page starts
// baseOffset + k x pageBytes lie at or below min(offset, size - 1).
std::int32_t scrollPositionFor(std::int32_t offset, std::int32_t tileBytes, ViewShape view,
                               const Document& document);

} // namespace tess
