#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tess {

// How a typed offset read.
enum class OffsetReading {
    Number,       // a number was read
    EndOfInput,   // nothing but blanks (or a lone "x"): the caller's preset value stands
    NotRecognised // neither a hex nor a decimal number
};

struct ParsedOffset {
    OffsetReading reading = OffsetReading::NotRecognised;
    std::int64_t number = 0;
};

// Reads a typed offset as the C library's sscanf reads "x%x", then "%d": a lower-case "x" right
// at the start means hexadecimal (blanks, a sign and a "0x" may follow it, as %x allows), anything
// else a decimal number after optional blanks and a sign; reading stops at the first character
// that does not fit, so "12ab" is 12 and "0x1F" is 0. A hex number is a 32-bit value as %x stores
// it in an int ("xFFFFFFFF" is -1); one of more than 32 bits is not recognised rather than cut
// short. Decimal numbers are read whole (saturating far beyond any file size), so a number too
// large for 32 bits stays too large instead of wrapping round to some other offset.
ParsedOffset parseOffsetText(std::string_view text);

// The number the text names when it was read; `preset` when only the end of input was met; nothing
// when not recognised.
bool readOffsetText(std::string_view text, std::int64_t preset, std::int64_t& number);

// A SNES address as emulators and assemblers print it, bank apart from the address in the bank.
struct BankAddress {
    std::uint8_t bank = 0;
    std::uint16_t address = 0;
};

// "$BB:AAAA" or "BB:AAAA": one or two hex digits of bank, a colon, one to four hex digits of
// address, with blanks around the whole allowed. Nothing for any other text, which is then read
// as a plain offset.
std::optional<BankAddress> parseBankAddress(std::string_view text);

} // namespace tess
