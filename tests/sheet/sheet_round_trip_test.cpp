#include "sheet_test_support.h"

#include "tiles/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tess {
namespace {

using test::randomBytes;
using test::readBytes;
using test::runTool;
using test::TempDir;
using test::writeBytes;

struct Layout {
    const char* option; // --bpp or --format
    const char* value;
    const char* size;
    std::int32_t tileBytes;
};

constexpr Layout layouts[] = {
    {"--bpp", "1", "8x8", 8},          {"--bpp", "2", "8x8", 16},
    {"--bpp", "3", "8x8", 24},         {"--bpp", "4", "8x8", 32},
    {"--bpp", "1", "8x12", 12},        {"--bpp", "2", "8x12", 24},
    {"--format", "snes1", "8x8", 8},   {"--format", "gb", "8x8", 16},
    {"--format", "snes2", "8x12", 24}, {"--format", "snes3", "8x8", 24},
    {"--format", "snes4", "8x8", 32},  {"--format", "nes", "8x8", 16},
    {"--format", "sms", "8x8", 32},    {"--format", "md", "8x8", 32},
    {"--format", "gba4", "8x8", 32},   {"--format", "snes8", "8x8", 64},
    {"--format", "gba8", "8x8", 64},   {"--format", "mode7", "8x8", 64},
};

// Random tiles ripped to a sheet and inserted into a blank file of the same size come back byte
// for byte, in every format and tile size and through both picture formats. The range starts
// after a header, ends with a partial row of tiles and leaves a few bytes that are no whole tile,
// so the padding and the edges are crossed too.
TEST(SheetRoundTrip, RipThenInsertGivesBackTheBytes)
{
    TempDir dir;
    for (const Layout& layout : layouts) {
        for (const char* extension : {"png", "bmp"}) {
            const std::string what = std::string(layout.option) + " " + layout.value + " " +
                                     layout.size + " " + extension;
            constexpr std::int32_t offset = 40;
            constexpr std::int32_t tiles = 16 * 3 + 5;
            const auto original = randomBytes(offset + tiles * layout.tileBytes + 5,
                                              static_cast<unsigned>(layout.tileBytes));
            const std::string rom = dir.file("rom.bin");
            const std::string sheet = dir.file(std::string("sheet.") + extension);
            writeBytes(rom, original);

            const auto ripped = runTool({"rip", rom, sheet, "--offset", "40", layout.option,
                                         layout.value, "--size", layout.size});
            ASSERT_EQ(ripped.status, 0) << what << ": " << ripped.err;
            EXPECT_EQ(readBytes(rom), original) << what << ": rip changed the ROM";

            // The tiles go into a file whose range is blank, so every byte must come from the
            // sheet; the bytes around the range must stay as they are.
            auto blanked = original;
            std::fill(blanked.begin() + offset, blanked.begin() + offset + tiles * layout.tileBytes,
                      std::uint8_t{0});
            writeBytes(rom, blanked);
            const auto inserted =
                runTool({"insert", rom, sheet, "--offset=x28", layout.option, layout.value,
                         "--size", layout.size, "--count", std::to_string(tiles)});
            ASSERT_EQ(inserted.status, 0) << what << ": " << inserted.err;
            EXPECT_EQ(readBytes(rom), original) << what;
        }
    }
}

// One known tile per format, its bytes worked out by hand from the layout: index 1 at the left
// of row 0, index 2 second, and the format's last index (3, 15 or 255) at the right of row 7.
// The rip's PNG holds exactly those indices with a palette of 2^bits entries, the program's
// first colours, and inserting it writes the bytes back.
TEST(SheetRoundTrip, KnownTilesRipToTheirIndicesInEveryFormat)
{
    struct Known {
        const char* format;
        std::size_t paletteEntries;
        std::uint8_t last;
        std::vector<std::pair<std::size_t, std::uint8_t>> data; // position, value; the rest 0
    };
    const Known cases[] = {
        // Row r: planes 0/1 at 2r, 2r + 1.
        {"snes2", 4, 3, {{0, 0x80}, {1, 0x40}, {14, 0x01}, {15, 0x01}}},
        // Plane 0 of row r at r, plane 1 at 8 + r.
        {"nes", 4, 3, {{0, 0x80}, {8, 0x40}, {7, 0x01}, {15, 0x01}}},
        // Planes 0/1 at 2r, 2r + 1, planes 2/3 at 16 + 2r, 17 + 2r.
        {"snes4", 16, 15, {{0, 0x80}, {1, 0x40}, {14, 0x01}, {15, 0x01}, {30, 0x01}, {31, 0x01}}},
        // Row r at 4r, a byte for each of planes 0-3.
        {"sms", 16, 15, {{0, 0x80}, {1, 0x40}, {28, 0x01}, {29, 0x01}, {30, 0x01}, {31, 0x01}}},
        // Row r at 4r, the left pixel in the high nibble.
        {"md", 16, 15, {{0, 0x12}, {31, 0x0F}}},
        // ... or in the low one.
        {"gba4", 16, 15, {{0, 0x21}, {31, 0xF0}}},
        // Plane pair k of row r at 16k + 2r, 16k + 2r + 1: 255 sets bit 0 of all eight planes of
        // row 7.
        {"snes8",
         256,
         255,
         {{0, 0x80},
          {1, 0x40},
          {14, 0x01},
          {15, 0x01},
          {30, 0x01},
          {31, 0x01},
          {46, 0x01},
          {47, 0x01},
          {62, 0x01},
          {63, 0x01}}},
        // A byte a pixel.
        {"gba8", 256, 255, {{0, 1}, {1, 2}, {63, 255}}},
    };
    TempDir dir;
    for (const Known& c : cases) {
        SCOPED_TRACE(c.format);
        std::size_t size = 0;
        for (const auto& [at, value] : c.data) {
            size = std::max(size, at + 1);
        }
        size = size <= 16 ? 16 : size <= 32 ? 32 : 64;
        std::vector<std::uint8_t> original(size, 0);
        for (const auto& [at, value] : c.data) {
            original[at] = value;
        }
        const std::string rom = dir.file("rom.bin");
        const std::string sheet = dir.file("tile.png");
        writeBytes(rom, original);
        ASSERT_EQ(runTool({"rip", rom, sheet, "--offset", "0", "--format", c.format}).status, 0);

        const auto image = test::readSheet(sheet);
        ASSERT_TRUE(image.indexed);
        ASSERT_EQ(image.width, 8);
        ASSERT_EQ(image.height, 8);
        std::vector<std::uint8_t> expected(64, 0);
        expected[0] = 1;
        expected[1] = 2;
        expected[63] = c.last;
        EXPECT_EQ(image.indices, expected);
        ASSERT_EQ(image.palette.size(), c.paletteEntries);
        for (std::size_t i = 0; i < c.paletteEntries; ++i) {
            EXPECT_EQ(image.palette[i], sheet::rgbaOf(defaultPaletteColour(static_cast<int>(i))))
                << "entry " << i;
        }

        writeBytes(rom, std::vector<std::uint8_t>(size, 0xA5));
        const auto inserted =
            runTool({"insert", rom, sheet, "--offset", "0", "--format", c.format});
        ASSERT_EQ(inserted.status, 0) << inserted.err;
        EXPECT_EQ(readBytes(rom), original);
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
