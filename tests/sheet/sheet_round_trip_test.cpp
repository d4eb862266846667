#include "sheet_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tess {
namespace {

using test::randomBytes;
using test::readBytes;
using test::runTool;
using test::TempDir;
using test::writeBytes;

struct Layout {
    const char* bpp;
    const char* size;
    std::int32_t tileBytes;
};

constexpr Layout layouts[] = {{"1", "8x8", 8},  {"2", "8x8", 16},  {"3", "8x8", 24},
                              {"4", "8x8", 32}, {"1", "8x12", 12}, {"2", "8x12", 24}};

// Random tiles ripped to a sheet and inserted into a blank file of the same size come back byte
// for byte, in every layout and through both picture formats. The range starts after a header,
// ends with a partial row of tiles and leaves a few bytes that are no whole tile, so the padding
// and the edges are crossed too.
TEST(SheetRoundTrip, RipThenInsertGivesBackTheBytes)
{
    TempDir dir;
    for (const Layout& layout : layouts) {
        for (const char* extension : {"png", "bmp"}) {
            const std::string what =
                std::string(layout.bpp) + " bpp " + layout.size + " " + extension;
            constexpr std::int32_t offset = 40;
            constexpr std::int32_t tiles = 16 * 3 + 5;
            const auto original = randomBytes(offset + tiles * layout.tileBytes + 5,
                                              static_cast<unsigned>(layout.tileBytes));
            const std::string rom = dir.file("rom.bin");
            const std::string sheet = dir.file(std::string("sheet.") + extension);
            writeBytes(rom, original);

            const auto ripped = runTool(
                {"rip", rom, sheet, "--offset", "40", "--bpp", layout.bpp, "--size", layout.size});
            ASSERT_EQ(ripped.status, 0) << what << ": " << ripped.err;
            EXPECT_EQ(readBytes(rom), original) << what << ": rip changed the ROM";

            // The tiles go into a file whose range is blank, so every byte must come from the
            // sheet; the bytes around the range must stay as they are.
            auto blanked = original;
            std::fill(blanked.begin() + offset, blanked.begin() + offset + tiles * layout.tileBytes,
                      std::uint8_t{0});
            writeBytes(rom, blanked);
            const auto inserted =
                runTool({"insert", rom, sheet, "--offset=x28", "--bpp", layout.bpp, "--size",
                         layout.size, "--count", std::to_string(tiles)});
            ASSERT_EQ(inserted.status, 0) << what << ": " << inserted.err;
            EXPECT_EQ(readBytes(rom), original) << what;
        }
    }
}

// Rows of a chosen width, and a sheet of whole rows inserted without a count, also round-trip.
TEST(SheetRoundTrip, ChosenColumnsAndWholeRows)
{
    TempDir dir;
    const auto original = randomBytes(32 * 21, 5);
    const std::string rom = dir.file("rom.bin");
    writeBytes(rom, original);
    ASSERT_EQ(
        runTool({"rip", rom, dir.file("s.png"), "--offset", "0", "--bpp", "4", "--columns", "7"})
            .status,
        0);
    const auto image = test::readSheet(dir.file("s.png"));
    EXPECT_EQ(image.width, 7 * 8);
    EXPECT_EQ(image.height, 3 * 8);

    writeBytes(rom, std::vector<std::uint8_t>(original.size(), 0));
    const auto inserted =
        runTool({"insert", rom, dir.file("s.png"), "--offset", "0", "--bpp", "4"});
    ASSERT_EQ(inserted.status, 0) << inserted.err;
    EXPECT_EQ(readBytes(rom), original);
}

// A sheet saved by another program keeps the colours but not necessarily their order or the
// file's colour type: an indexed PNG whose palette is reversed (with an unused extra entry), an
// RGB PNG, an RGBA PNG and an interlaced PNG all insert by colour.
TEST(SheetRoundTrip, OtherProgramsSheetsInsertByColour)
{
    TempDir dir;
    const auto original = randomBytes(32 * 4, 9); // four 4 bpp tiles in one row: 32 x 8
    const std::string rom = dir.file("rom.bin");
    writeBytes(rom, original);
    ASSERT_EQ(runTool({"rip", rom, dir.file("s.png"), "--offset", "0", "--bpp", "4"}).status, 0);
    const auto ripped = test::readSheet(dir.file("s.png"));
    ASSERT_TRUE(ripped.indexed);
    ASSERT_EQ(ripped.palette, test::programColours(16));

    const auto colours = test::programColours(16);
    std::vector<std::uint8_t> reversedMap;
    for (int i = 15; i >= 0; --i) {
        const sheet::Rgba c = colours[static_cast<std::size_t>(i)];
        reversedMap.insert(reversedMap.end(),
                           {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                            static_cast<std::uint8_t>(c >> 16)});
    }
    reversedMap.insert(reversedMap.end(), {1, 2, 3}); // an entry no pixel uses
    std::vector<std::uint8_t> reversed, rgb, rgba;
    for (std::uint8_t index : ripped.indices) {
        reversed.push_back(static_cast<std::uint8_t>(15 - index));
        const sheet::Rgba c = colours[index];
        for (int k = 0; k < 3; ++k) {
            rgb.push_back(static_cast<std::uint8_t>(c >> (8 * k)));
            rgba.push_back(static_cast<std::uint8_t>(c >> (8 * k)));
        }
        rgba.push_back(0xFF);
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    const Case cases[] = {
        {"indexed, reversed palette",
         test::otherPng(32, 8, PNG_FORMAT_RGB_COLORMAP, reversed, reversedMap)},
        {"RGB", test::otherPng(32, 8, PNG_FORMAT_RGB, rgb)},
        {"RGBA", test::otherPng(32, 8, PNG_FORMAT_RGBA, rgba)},
        {"interlaced RGB", test::interlacedRgbPng(32, 8, rgb)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        const std::string sheet = dir.file("other.png");
        writeBytes(sheet, c.file);
        writeBytes(rom, std::vector<std::uint8_t>(original.size(), 0));
        const auto inserted = runTool({"insert", rom, sheet, "--offset", "0", "--bpp", "4"});
        ASSERT_EQ(inserted.status, 0) << c.name << ": " << inserted.err;
        EXPECT_EQ(readBytes(rom), original) << c.name;
    }
}

// --count writes only the first tiles of a sheet: the rest, such as the padding of a partial last
// row, is neither checked nor written, even when its pixels have no place in the palette.
TEST(SheetRoundTrip, CountLeavesTheRestOfTheSheetOut)
{
    TempDir dir;
    const auto original = randomBytes(16 * 8, 21); // eight 2 bpp tiles
    const std::string rom = dir.file("rom.bin");
    writeBytes(rom, original);
    ASSERT_EQ(
        runTool({"rip", rom, dir.file("s.png"), "--offset", "0", "--bpp", "2", "--columns", "4"})
            .status,
        0);
    const auto ripped = test::readSheet(dir.file("s.png"));
    ASSERT_EQ(ripped.width, 32);
    ASSERT_EQ(ripped.height, 16);
    std::vector<std::uint8_t> rgb;
    for (std::int32_t y = 0; y < 16; ++y) {
        for (std::int32_t x = 0; x < 32; ++x) {
            const bool lastTile = y >= 8 && x >= 24;
            const sheet::Rgba c =
                lastTile ? 0xFF123456u : test::programColours(4)[ripped.indices[ripped.at(x, y)]];
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c >> 16)});
        }
    }
    writeBytes(dir.file("edited.png"), test::otherPng(32, 16, PNG_FORMAT_RGB, rgb));

    auto blank = std::vector<std::uint8_t>(original.size(), 0xAB);
    writeBytes(rom, blank);
    const auto all =
        runTool({"insert", rom, dir.file("edited.png"), "--offset", "0", "--bpp", "2"});
    EXPECT_EQ(all.status, 2);
    EXPECT_NE(all.err.find("pixel x 24, y 8 is #563412"), std::string::npos) << all.err;

    const auto seven = runTool(
        {"insert", rom, dir.file("edited.png"), "--offset", "0", "--bpp", "2", "--count", "7"});
    ASSERT_EQ(seven.status, 0) << seven.err;
    auto expected = original;
    std::fill(expected.begin() + 7 * 16, expected.end(), std::uint8_t{0xAB});
    EXPECT_EQ(readBytes(rom), expected);
}

// SNES addresses name the same tiles as the file offsets they map to.
TEST(SheetRoundTrip, SnesAddressesNameTheirFileOffsets)
{
    TempDir dir;
    const std::string rom = dir.file("rom.bin");
    writeBytes(rom, randomBytes(2048, 3));
    struct Case {
        std::vector<std::string> addressing;
        const char* plainOffset;
    };
    const Case cases[] = {
        {{"--offset", "x8000", "--lorom"}, "512"},
        {{"--offset", "x7E00", "--lorom"}, "0"},
        {{"--offset", "x8010", "--lorom", "--header", "0"}, "16"},
        {{"--offset", "xC00000", "--hirom"}, "512"},
        {{"--offset", "xC00100", "--hirom", "--header", "256"}, "512"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> snes = {"rip",     rom, dir.file("snes.bmp"), "--bpp", "2",
                                         "--count", "8"};
        snes.insert(snes.end(), c.addressing.begin(), c.addressing.end());
        ASSERT_EQ(runTool(snes).status, 0) << c.addressing[1];
        ASSERT_EQ(runTool({"rip", rom, dir.file("plain.bmp"), "--bpp", "2", "--count", "8",
                           "--offset", c.plainOffset})
                      .status,
                  0);
        EXPECT_EQ(readBytes(dir.file("snes.bmp")), readBytes(dir.file("plain.bmp")))
            << c.addressing[1];
    }
}

} // namespace
} // namespace tess
