#include "sheet/offset_text.h"

#include "document/offset_mode.h"

#include <cstddef>

namespace tess::sheet {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// One number as scanf's integer conversions read it: blanks, a sign, (in base 16) an optional
// 0x prefix, then digits up to the first character that is none. Nothing when no digit comes.
// Magnitudes are kept up to just above 32 bits so an overflow can be told from a fit.
struct Scanned {
    bool negative = false;
    std::uint64_t magnitude = 0;
    bool overflow = false;
};

std::optional<Scanned> scanNumber(std::string_view text, int base)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    Scanned out;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        out.negative = text[i] == '-';
        ++i;
    }
    // "0x" counts as the prefix only when a hex digit follows; "0xg" reads as the number 0.
    if (base == 16 && i + 2 < text.size() && text[i] == '0' &&
        (text[i + 1] == 'x' || text[i + 1] == 'X') && digitValue(text[i + 2], 16) >= 0) {
        i += 2;
    }
    const std::size_t first = i;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0) {
            break;
        }
        if (!out.overflow) {
            out.magnitude =
                out.magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            out.overflow = out.magnitude > 0xFFFFFFFFull;
        }
    }
    if (i == first) {
        return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<std::int32_t> readOffsetText(std::string_view text)
{
    if (!text.empty() && text[0] == 'x') {
        if (const auto hex = scanNumber(text.substr(1), 16)) {
            if (hex->overflow) {
                return std::nullopt;
            }
            // %x stores into an unsigned int, negated when a minus sign came; the program then
            // uses it as a signed 32-bit number.
            const auto bits = static_cast<std::uint32_t>(hex->magnitude);
            return static_cast<std::int32_t>(hex->negative ? 0u - bits : bits);
        }
    }
    const auto decimal = scanNumber(text, 10);
    if (!decimal || decimal->overflow) {
        return std::nullopt;
    }
    const std::int64_t value = decimal->negative ? -static_cast<std::int64_t>(decimal->magnitude)
                                                 : static_cast<std::int64_t>(decimal->magnitude);
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> offsetInFile(OffsetMode mode, std::int32_t snesHeaderSize,
                                         std::int32_t number, std::int64_t fileSize)
{
    std::int64_t offset = number;
    if (mode == OffsetMode::LoRom) {
        offset += std::int64_t{snesHeaderSize} - loRomBase;
    } else if (mode == OffsetMode::HiRom) {
        offset += std::int64_t{snesHeaderSize} - hiRomBase;
    }
    if (offset < 0 || offset > fileSize) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(offset);
}

} // namespace tess::sheet
