#include "tiles/tile_status.h"

#include "document/offset_mode.h"

#include <charconv>
#include <iterator>
#include <string>

namespace tess {

BString tileStatusText(const Tile& tile, const Document& document)
{
    // Written at every cursor key and page step, so without a formatter's parsing.
    std::string text;
    text.reserve(64);
    const auto append = [&text](auto value, int base) {
        char digits[24];
        text.append(digits, std::to_chars(std::begin(digits), std::end(digits), value, base).ptr);
    };
    text += "Offset ";
    append(tile.startOffset, 10);
    text += "=0x";
    append(static_cast<unsigned>(offsetToAddress(document, tile.startOffset)), 16);
    text += " Bytes ";
    append(static_cast<long>(tile.endOffset) - static_cast<long>(tile.startOffset), 10);
    return BString(text);
}

} // namespace tess
