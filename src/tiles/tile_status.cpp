#include "tiles/tile_status.h"

#include "document/offset_mode.h"

#include <charconv>
#include <iterator>

namespace tess {

BString tileStatusText(const Tile& tile, const Document& document)
{
    // Written at every cursor key and page step, so without a formatter's parsing.
    char text[64] = "Offset ";
    char* end = text + 7;
    end = std::to_chars(end, std::end(text), tile.startOffset).ptr;
    *end++ = '=';
    *end++ = '0';
    *end++ = 'x';
    end = std::to_chars(end, std::end(text),
                        static_cast<unsigned>(offsetToAddress(document, tile.startOffset)), 16)
              .ptr;
    constexpr std::string_view bytes = " Bytes ";
    end = std::copy(bytes.begin(), bytes.end(), end);
    end = std::to_chars(end, std::end(text),
                        static_cast<long>(tile.endOffset) - static_cast<long>(tile.startOffset))
              .ptr;
    return BString(std::string_view(text, static_cast<std::size_t>(end - text)));
}

} // namespace tess
