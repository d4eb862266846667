#include "tiles/tile_status.h"

#include "document/offset_mode.h"

#include <cstdio>

namespace tess {

BString tileStatusText(const Tile& tile, const Document& document)
{
    char text[64];
    std::snprintf(text, sizeof text, "Offset %d=0x%x", tile.startOffset,
                  static_cast<unsigned>(offsetToAddress(document, tile.startOffset)));
    BString status(text);
    status += " Bytes ";
    std::snprintf(text, sizeof text, "%ld",
                  static_cast<long>(tile.endOffset) - static_cast<long>(tile.startOffset));
    status += text;
    return status;
}

} // namespace tess
