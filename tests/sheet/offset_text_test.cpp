#include "sheet/offset_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace tess::sheet {
namespace {

// Typed offsets read as the Jump dialog reads them, with the tool's stricter edges.
TEST(OffsetText, ReadsAsTheJumpDialogDoes)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> number;
    };
    const Case cases[] = {
        {"x200", 512},
        {"200", 200},
        {"X200", std::nullopt}, // only a lower-case x means hexadecimal
        {"12ab", 12},           // decimal reading stops at the first letter
        {"0x1F", 0},            // not hex without a leading x: decimal 0
        {"  42", 42},
        {"-5", -5},
        {"+7", 7},
        {"x1f", 31},
        {"x 1f", 31},  // %x skips blanks
        {"x0x1F", 31}, // and takes a 0x prefix
        {"x-1", -1},   // %x negates into an unsigned number
        {"xFFFFFFFF", -1},
        {"x80000000", INT32_MIN},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"x", std::nullopt},
        {"xg", std::nullopt},
        {"abc", std::nullopt},
        // Where scanf reads nothing or overflows, the tool does not guess.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"x-", std::nullopt},
        {"x100000000", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readOffsetText(c.text), c.number) << '"' << c.text << '"';
    }
}

// The modes shift the number onto the file; the result must lie within 0 .. file size, with no
// 32-bit wrapping on the way.
TEST(OffsetText, OffsetsMustLieInTheFile)
{
    struct Case {
        OffsetMode mode;
        std::int32_t header;
        std::int32_t number;
        std::int64_t fileSize;
        std::optional<std::int32_t> offset;
    };
    const Case cases[] = {
        {OffsetMode::StandardHex, 512, 200, 1000, 200},
        {OffsetMode::StandardHex, 512, 1000, 1000, 1000}, // the end of the file itself
        {OffsetMode::StandardHex, 512, 1001, 1000, std::nullopt},
        {OffsetMode::StandardHex, 512, -1, 1000, std::nullopt},
        {OffsetMode::LoRom, 512, 0x8000, 1000, 512},
        {OffsetMode::LoRom, 512, 0x7E00, 1000, 0},
        {OffsetMode::LoRom, 512, 0x7DFF, 1000, std::nullopt},
        {OffsetMode::HiRom, 512, 0xC00000, 1000, 512},
        {OffsetMode::HiRom, 0, 0xC00000 + 999, 1000, 999},
        // The extremes of number and header size stay outside the largest file.
        {OffsetMode::LoRom, INT32_MAX, INT32_MAX, INT32_MAX, std::nullopt},
        {OffsetMode::HiRom, INT32_MAX, INT32_MIN, INT32_MAX, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offsetInFile(c.mode, c.header, c.number, c.fileSize), c.offset)
            << static_cast<int>(c.mode) << " " << c.header << " " << c.number;
    }
}

} // namespace
} // namespace tess::sheet
