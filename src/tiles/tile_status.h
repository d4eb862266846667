#pragma once

#include "core/bstring.h"
#include "document/document.h"
#include "tiles/tile.h"

namespace tess {

// The status line for a selected view tile: "Offset %d=0x%x" with its start offset and that
// offset's address in the document's offset mode, then " Bytes " and its byte count.
BString tileStatusText(const Tile& tile, const Document& document);

} // namespace tess
