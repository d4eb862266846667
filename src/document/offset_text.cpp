/*
 * Turns typed offset text into numbers. parseOffsetText tries a hex reading after a leading "x"
 * and falls back to a decimal reading from the start. Both readings go through one converter,
 * which skips blanks, takes a sign, then reads digits until the first one that does not fit.
 * readOffsetText maps the three readings onto a value or a failure, and uses the caller's preset
 * when only blanks were found. parseBankAddress separately reads the "BB:AAAA" form after trimming
 * blanks and one optional "$".
 */
#include "document/offset_text.h"

#include <cstddef>

namespace tess {

namespace {

bool isBlank(char c)
{
    // These are the six characters isspace accepts in the C locale, tested directly so the current
    // locale plays no part.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Gives -1 for any non-hex character. digitAt also turns 10..15 into -1 when reading decimal,
    // so 'a'..'f' end a decimal number.
    return -1;
}

// Decimal values stop growing here: far beyond any 32-bit offset, far from overflowing 64 bits.
constexpr std::int64_t saturation = std::int64_t{1} << 40;

// A conversion of %x or %d from position i: EndOfInput when only blanks are left, NotRecognised
// when no digit follows the blanks and the sign.
ParsedOffset convert(std::string_view text, std::size_t i, bool hex)
{
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    if (i == text.size()) {
        return {OffsetReading::EndOfInput, 0};
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    const int base = hex ? 16 : 10;
    // %x takes an optional 0x before the digits; "0x" without digits after it reads as 0.
    if (hex && i + 1 < text.size() && text[i] == '0' &&
        (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        // "0x" is skipped only when a hex digit follows it; otherwise the '0' itself is the digit.
        // So "x0x" reads 0 and stops at the 'x'.
        if (i + 2 < text.size() && hexDigit(text[i + 2]) >= 0) {
            i += 2;
        }
    }
    const auto digitAt = [&](std::size_t at) {
        const int d = at < text.size() ? hexDigit(text[at]) : -1;
        // With base 10, "12ab" gives digits 1 and 2, then -1 at 'a', so it reads as 12.
        return d < base ? d : -1;
    };
    if (digitAt(i) < 0) {
        return {OffsetReading::NotRecognised, 0};
    }
    std::uint64_t value = 0;
    bool tooWide = false;
    for (; digitAt(i) >= 0; ++i) {
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digitAt(i));
        // Nine hex digits such as "x100000000" pass 32 bits. The value is capped and flagged, so
        // the hex reading is NotRecognised and parseOffsetText retries as decimal from 'x', which
        // also fails.
        if (hex && value > 0xFFFFFFFFu) {
            tooWide = true;
            value = 0xFFFFFFFFu;
        }
        // Capping at 2^40 keeps value * 10 + 9 below 2^44 on the next step, so the 64-bit
        // accumulator cannot overflow.
        if (!hex && value > static_cast<std::uint64_t>(saturation)) {
            value = static_cast<std::uint64_t>(saturation);
        }
    }
    if (tooWide) {
        return {OffsetReading::NotRecognised, 0};
    }
    if (hex) {
        // %x negates in unsigned arithmetic and the int keeps the 32 bits.
        std::uint32_t bits = static_cast<std::uint32_t>(value);
        if (negative) {
            // "x-1" gives bits 0xFFFFFFFF, which becomes -1 as an int32, the same value
            // "xFFFFFFFF" reads as.
            bits = 0u - bits;
        }
        return {OffsetReading::Number, static_cast<std::int32_t>(bits)};
    }
    const auto number = static_cast<std::int64_t>(value);
    // Because of the cap, a negative decimal is never below -2^40, so the negation cannot
    // overflow.
    return {OffsetReading::Number, negative ? -number : number};
}

} // namespace

ParsedOffset parseOffsetText(std::string_view text)
{
    if (text.empty()) {
        return {OffsetReading::EndOfInput, 0};
    }
    // Only a lower-case 'x' selects hex. "X10" goes straight to decimal and is not recognised.
    if (text.front() == 'x') {
        const ParsedOffset hex = convert(text, 1, true);
        // EndOfInput from the hex reading is kept, so a lone "x" or "x  " lets the preset stand
        // instead of failing as decimal.
        if (hex.reading != OffsetReading::NotRecognised) {
            return hex;
        }
    }
    return convert(text, 0, false);
}

std::optional<BankAddress> parseBankAddress(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '$') {
        text.remove_prefix(1);
    }
    // The first colon splits the text. Any further colon lands in the address field and fails
    // there, as do blanks around the colon.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    // The hex value of 1 .. maxDigits digits, nothing for anything else.
    const auto hexField = [](std::string_view digits,
                             std::size_t maxDigits) -> std::optional<std::uint32_t> {
        // The digit limits bound the values to 0xFF and 0xFFFF, so the narrowing casts below lose
        // nothing.
        if (digits.empty() || digits.size() > maxDigits) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (const char c : digits) {
            const int d = hexDigit(c);
            if (d < 0) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<std::uint32_t>(d);
        }
        return value;
    };
    const std::optional<std::uint32_t> bank = hexField(text.substr(0, colon), 2);
    const std::optional<std::uint32_t> address = hexField(text.substr(colon + 1), 4);
    if (!bank || !address) {
        return std::nullopt;
    }
    return BankAddress{static_cast<std::uint8_t>(*bank), static_cast<std::uint16_t>(*address)};
}

// On false, `number` is left untouched.
bool readOffsetText(std::string_view text, std::int64_t preset, std::int64_t& number)
{
    const ParsedOffset parsed = parseOffsetText(text);
    switch (parsed.reading) {
    case OffsetReading::Number:
        number = parsed.number;
        return true;
    case OffsetReading::EndOfInput:
        number = preset;
        return true;
    case OffsetReading::NotRecognised:
        break;
    }
    return false;
}

} // namespace tess
