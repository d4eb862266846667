#pragma once

#include "document/document.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tess::sheet {

// Reads a typed offset as the Jump dialog reads it: a leading lower-case x makes it hexadecimal
// (as sscanf's "x%x" reads it: blanks, a sign and a 0x prefix may follow the x), otherwise it is
// decimal as "%d" reads it (leading blanks and a sign; reading stops at the first character that
// does not fit, so 12ab is 12 and 0x1F is 0). Nothing when neither reads a number. Unlike the
// scanf reading, a sign alone, an empty text and a number that does not fit 32 bits are not
// numbers: the tool has no earlier value to fall back on, and a wrapped number would name the
// wrong place.
std::optional<std::int32_t> readOffsetText(std::string_view text);

// The file offset a typed number names in `mode`, computed without wrapping; nothing when it lies
// outside 0 .. fileSize (the end of the file itself is a valid offset).
std::optional<std::int32_t> offsetInFile(OffsetMode mode, std::int32_t snesHeaderSize,
                                         std::int32_t number, std::int64_t fileSize);

} // namespace tess::sheet
