#include "sheet/offset_text.h"

#include "document/offset_mode.h"
#include "document/offset_text.h"

namespace tess::sheet {

std::optional<std::int32_t> readOffsetText(std::string_view text)
{
    // The program's own reading, without its fallbacks: no earlier value stands in for an empty
    // text, and a number outside 32 bits names no place.
    const ParsedOffset parsed = parseOffsetText(text);
    if (parsed.reading != OffsetReading::Number || parsed.number < INT32_MIN ||
        parsed.number > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(parsed.number);
}

std::optional<std::int32_t> offsetInFile(OffsetMode mode, std::int32_t snesHeaderSize,
                                         std::int32_t number, std::int64_t fileSize)
{
    const std::int64_t offset = addressToOffsetWide(mode, snesHeaderSize, number);
    if (offset < 0 || offset > fileSize) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(offset);
}

} // namespace tess::sheet
