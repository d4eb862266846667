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
        if (c.reading == R::Number) {
            EXPECT_EQ(parsed.number, c.number) << c.text;
        }
    }
    std::int64_t number = 0;
    EXPECT_TRUE(readOffsetText("", 77, number));
    EXPECT_EQ(number, 77);
    EXPECT_FALSE(readOffsetText("q", 77, number));
}

TEST(OffsetText, WideAddressArithmeticNeverWrapsIntoTheFile)
{
    EXPECT_EQ(addressToOffsetWide(OffsetMode::LoRom, 512, 0x8000), 512);
    EXPECT_EQ(addressToOffsetWide(OffsetMode::HiRom, 512, 0xC00000), 512);
    EXPECT_EQ(addressToOffsetWide(OffsetMode::HiRom, INT32_MAX, INT32_MAX),
              2 * std::int64_t{INT32_MAX} - 0xC00000);
    EXPECT_EQ(addressToOffsetWide(OffsetMode::LoRom, INT32_MIN, 0),
              std::int64_t{INT32_MIN} - 0x8000);
}

} // namespace
} // namespace tess::test
