#pragma once

#include "document/document.h"
#include "tiles/palette.h"
#include "tiles/tile.h"
#include "tiles/tile_format.h"
#include "tiles/tile_status.h"
#include "tiles/view_paging.h"

#include <cstdint>

namespace tess {

// Fills the tile's cells with the palette colours of the pixels stored at `offset` and records
// startOffset and endOffset. The tile's shape picks the layout (8 columns; 8 rows, or 12 rows in
// 2 or 4 colours). Refuses, changing nothing, when the shape or colour count has no layout, the
// palette lacks entries for the count, or the tile's bytes do not lie wholly inside the file.
bool decodeTile(Tile& tile, std::int32_t offset, std::int32_t colourCount, const Document& document,
                const Palette& palette);

// Writes the tile's pixels into the file at `offset` (a colour found in no palette entry writes
// index 0; index bits above the format's depth are dropped) and sets fileModified. The tile's
// offsets stay as they are. Refuses, writing nothing, under the same conditions as decodeTile.
bool encodeTile(const Tile& tile, std::int32_t offset, std::int32_t colourCount, Document& document,
                const Palette& palette);

} // namespace tess
