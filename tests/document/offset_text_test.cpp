/*
 * Checks the offset text readers and the bank:address mapping against tables of inputs and
 * expected results. parseOffsetText reads a decimal number, or a hexadecimal one after a leading
 * lowercase x, into 64 bits, and labels the result Number, NotRecognised or EndOfInput.
 * readOffsetText uses a fallback value when the text is blank. addressToOffsetWide and
 * bankAddressToOffset turn cartridge addresses into file offsets for LoRom and HiRom, and add the
 * header length to each result.
 */
#include "document/offset_mode.h"
#include "document/offset_text.h"

#include <gtest/gtest.h>

namespace tess::test {
namespace {

using R = OffsetReading;

TEST(OffsetText, ReadsAsTheCLibraryWithoutWrappingOrUndefinedNumbers)
{
    struct Case {
        const char* text;
        R reading;
        std::int64_t number;
    };
    // After an x, "x-10" gives -16 and "xFFFFFFFF" gives -1 as a 32-bit value, while "x100000000"
    // is refused. A decimal number stops at its first non-digit, so "12ab" reads as 12 and "0x1F"
    // as 0. "2147483648" keeps its value in 64 bits, and an overlong decimal comes back as 2^40
    // rather than a wrapped number.
    const Case cases[] = {
        {"x200", R::Number, 0x200},
        {"200", R::Number, 200},
        {"X200", R::NotRecognised, 0},
        {" x200", R::NotRecognised, 0}, // no blank before the x
        {"x 20", R::Number, 0x20},      // %x skips blanks
        {"x0x1F", R::Number, 0x1F},
        {"x-10", R::Number, -16},
        {"xFFFFFFFF", R::Number, -1}, // the int %x stores
        {"x100000000", R::NotRecognised, 0},
        {"xg", R::NotRecognised, 0},
        {"x", R::EndOfInput, 0},
        {"", R::EndOfInput, 0},
        {"   ", R::EndOfInput, 0},
        {"12ab", R::Number, 12},
        {"0x1F", R::Number, 0},
        {" -5", R::Number, -5},
        {"+", R::NotRecognised, 0},
        {"2147483648", R::Number, 2147483648LL},
        {"99999999999999999999999", R::Number, std::int64_t{1} << 40},
    };
    for (const Case& c : cases) {
        const ParsedOffset parsed = parseOffsetText(c.text);
        EXPECT_EQ(parsed.reading, c.reading) << c.text;
        // Only a Number reading carries a value, so the other cases check the kind of reading
        // alone.
        if (c.reading == R::Number) {
            EXPECT_EQ(parsed.number, c.number) << c.text;
        }
    }
    std::int64_t number = 0;
    // Blank text takes the fallback of 77 and counts as read, but text that is not a number
    // returns false.
    EXPECT_TRUE(readOffsetText("", 77, number));
    EXPECT_EQ(number, 77);
    EXPECT_FALSE(readOffsetText("q", 77, number));
}

TEST(OffsetText, WideAddressArithmeticNeverWrapsIntoTheFile)
{
    // These cases fit header + address - 0x8000 for LoRom and header + address - 0xC00000 for
    // HiRom. With INT32_MAX for both, the result exceeds 32 bits.
    EXPECT_EQ(addressToOffsetWide(OffsetMode::LoRom, 512, 0x8000), 512);
    EXPECT_EQ(addressToOffsetWide(OffsetMode::HiRom, 512, 0xC00000), 512);
    EXPECT_EQ(addressToOffsetWide(OffsetMode::HiRom, INT32_MAX, INT32_MAX),
              2 * std::int64_t{INT32_MAX} - 0xC00000);
    EXPECT_EQ(addressToOffsetWide(OffsetMode::LoRom, INT32_MIN, 0),
              std::int64_t{INT32_MIN} - 0x8000);
}

TEST(OffsetText, BankAndAddressAreReadOnlyInTheirWholeForm)
{
    struct Case {
        const char* text;
        bool read;
        int bank;
        int address;
    };
    // Accepted input is an optional $, one or two hex digits of bank, a colon and one to four hex
    // digits of address, in either case, with blanks only around the whole. An inner blank, a
    // sign, an x or a third field gives no value.
    const Case cases[] = {
        {"$80:8000", true, 0x80, 0x8000},
        {"80:8000", true, 0x80, 0x8000},
        {" $c0:12aB\t", true, 0xC0, 0x12AB},
        {"0:0", true, 0, 0},
        {"$7:FFFF", true, 7, 0xFFFF},
        {"$100:8000", false, 0, 0}, // three digits of bank
        {"$80:10000", false, 0, 0}, // five of address
        {"$80:", false, 0, 0},
        {":8000", false, 0, 0},
        {"$:8000", false, 0, 0},
        {"80-8000", false, 0, 0},
        {"$80 :8000", false, 0, 0},
        {"$80:80 00", false, 0, 0},
        {"x80:8000", false, 0, 0},
        {"$$80:8000", false, 0, 0},
        {"80:8000:1", false, 0, 0},
        {"+80:8000", false, 0, 0},
        {"$g0:8000", false, 0, 0},
        {"x8000", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<BankAddress> read = parseBankAddress(c.text);
        ASSERT_EQ(read.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(read->bank, c.bank);
            EXPECT_EQ(read->address, c.address);
        }
    }
}

TEST(OffsetText, BankAndAddressMapAsTheCartridgeMapsThem)
{
    struct Case {
        OffsetMode mode;
        int bank;
        int address;
        std::optional<std::int64_t> offset; // header of 512 included
    };
    const std::optional<std::int64_t> none;
    // In LoRom these cases fit header + (bank & 0x7F) * 0x8000 + address - 0x8000, so $7D:9234
    // gives 512 + 0x3E8000 + 0x1234, and banks $7E-$7F map nothing. In HiRom, $C1:2345 and
    // $41:2345 both give 512 + 0x12345. Banks $01 and $81 map only addresses from $8000, so
    // $01:8000 gives 512 + 0x18000.
    const Case cases[] = {
        {OffsetMode::LoRom, 0x00, 0x8000, 512},
        {OffsetMode::LoRom, 0x00, 0xFFFF, 512 + 0x7FFF},
        {OffsetMode::LoRom, 0x01, 0x8000, 512 + 0x8000},
        {OffsetMode::LoRom, 0x81, 0x8000, 512 + 0x8000}, // the fast mirror
        {OffsetMode::LoRom, 0x7D, 0x9234, 512 + 0x7D * 0x8000 + 0x1234},
        {OffsetMode::LoRom, 0xFF, 0xFFFF, 512 + 0x3FFFFF},
        {OffsetMode::LoRom, 0x00, 0x7FFF, none}, // work RAM and I/O below $8000
        {OffsetMode::LoRom, 0x40, 0x0000, none},
        {OffsetMode::LoRom, 0x7E, 0x8000, none}, // work RAM banks
        {OffsetMode::LoRom, 0x7F, 0xFFFF, none},
        {OffsetMode::HiRom, 0xC0, 0x0000, 512},
        {OffsetMode::HiRom, 0xC1, 0x2345, 512 + 0x12345},
        {OffsetMode::HiRom, 0xFF, 0xFFFF, 512 + 0x3FFFFF},
        {OffsetMode::HiRom, 0x41, 0x2345, 512 + 0x12345},
        {OffsetMode::HiRom, 0x01, 0x8000, 512 + 0x18000}, // the upper half, mirrored low
        {OffsetMode::HiRom, 0x81, 0xFFFF, 512 + 0x1FFFF},
        {OffsetMode::HiRom, 0x01, 0x7FFF, none},
        {OffsetMode::HiRom, 0xBF, 0x0000, none},
        {OffsetMode::HiRom, 0x7E, 0x8000, none},
        {OffsetMode::StandardHex, 0x00, 0x8000, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.mode) << " " << std::hex << c.bank << ":" << c.address);
        EXPECT_EQ(bankAddressToOffset(
                      c.mode, 512,
                      {static_cast<std::uint8_t>(c.bank), static_cast<std::uint16_t>(c.address)}),
                  c.offset);
    }
    // The header moves every offset alike, a negative one too.
    EXPECT_EQ(bankAddressToOffset(OffsetMode::HiRom, -0x200, {0xC0, 0x0100}), -0x100);
}

} // namespace
} // namespace tess::test
