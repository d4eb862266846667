#include "sheet_test_support.h"

#include "tiles/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tess {
namespace {

using test::randomBytes;
using test::readBytes;
using test::runTool;
using test::TempDir;
using test::writeBytes;

using Bytes = std::vector<std::uint8_t>;

// n colours, none of them one of the program's and none equal to another.
std::vector<Colour> fileColours(int n)
{
    std::vector<Colour> colours;
    for (int i = 0; i < n; ++i) {
        colours.push_back(rgb(static_cast<std::uint8_t>(3 + i), static_cast<std::uint8_t>(200 - i),
                              static_cast<std::uint8_t>(7 * i % 256)));
    }
    return colours;
}

// Palette files written here from the formats' descriptions.
Bytes jascFile(const std::vector<Colour>& colours)
{
    std::string text = "JASC-PAL\r\n0100\r\n" + std::to_string(colours.size()) + "\r\n";
    for (const Colour c : colours) {
        text += std::to_string(redOf(c)) + " " + std::to_string(greenOf(c)) + " " +
                std::to_string(blueOf(c)) + "\r\n";
    }
    return {text.begin(), text.end()};
}

Bytes textFile(const std::string& text)
{
    return {text.begin(), text.end()};
}

Bytes gimpFile(const std::vector<Colour>& colours)
{
    std::string text = "GIMP Palette\nName: test\n#\n";
    for (const Colour c : colours) {
        text += std::to_string(redOf(c)) + " " + std::to_string(greenOf(c)) + " " +
                std::to_string(blueOf(c)) + "\tcolour\n";
    }
    return {text.begin(), text.end()};
}

Bytes rgbFile(const std::vector<Colour>& colours)
{
    Bytes out;
    for (const Colour c : colours) {
        out.insert(out.end(), {redOf(c), greenOf(c), blueOf(c)});
    }
    return out;
}

Bytes riffFile(const std::vector<Colour>& colours)
{
    const auto n = static_cast<std::uint32_t>(colours.size());
    const std::uint32_t dataSize = 4 + 4 * n;
    const std::uint32_t riffSize = 4 + 8 + dataSize;
    Bytes out = {'R', 'I', 'F', 'F'};
    for (int k = 0; k < 4; ++k) {
        out.push_back(static_cast<std::uint8_t>(riffSize >> (8 * k)));
    }
    out.insert(out.end(), {'P', 'A', 'L', ' ', 'd', 'a', 't', 'a'});
    for (int k = 0; k < 4; ++k) {
        out.push_back(static_cast<std::uint8_t>(dataSize >> (8 * k)));
    }
    out.insert(out.end(),
               {0x00, 0x03, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)});
    for (const Colour c : colours) {
        out.insert(out.end(), {redOf(c), greenOf(c), blueOf(c), 0});
    }
    return out;
}

// Little-endian BGR555 words; the colours they show are (v << 3) | (v >> 2) per channel.
Bytes cgramFile(const std::vector<std::uint16_t>& words)
{
    Bytes out;
    for (const std::uint16_t w : words) {
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return out;
}

std::vector<sheet::Rgba> asRgba(const std::vector<Colour>& colours)
{
    std::vector<sheet::Rgba> out;
    for (const Colour c : colours) {
        out.push_back(sheet::rgbaOf(c));
    }
    return out;
}

std::vector<Colour> defaults(int first, int count)
{
    std::vector<Colour> out;
    for (int i = first; i < first + count; ++i) {
        out.push_back(defaultPaletteColour(i));
    }
    return out;
}

std::vector<Colour> joined(std::vector<Colour> a, const std::vector<Colour>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Colour> slice(const std::vector<Colour>& colours, int first, int count)
{
    return {colours.begin() + first, colours.begin() + first + count};
}

// A rip with --palette (and --row) writes a PNG whose palette is the chosen entries of the file,
// the program's colours standing in for entries the file lacks; without --palette, --row picks
// a row of the program's palette.
TEST(SheetPalette, RipCarriesThePalettesColours)
{
    const std::vector<Colour> c32 = fileColours(32);
    const std::vector<Colour> c20 = fileColours(20);
    const std::vector<Colour> c256 = fileColours(256);
    struct Case {
        const char* name;
        Bytes palette; // empty: no --palette
        std::vector<std::string> options;
        std::vector<Colour> expected;
    };
    const Case cases[] = {
        {"JASC, 4 bpp, row 1", jascFile(c32), {"--bpp", "4", "--row", "1"}, slice(c32, 16, 16)},
        {"JASC, 4 bpp, row 0 by default", jascFile(c32), {"--bpp", "4"}, slice(c32, 0, 16)},
        {"GIMP, 2 bpp, row 1: the first four of the row",
         gimpFile(c32),
         {"--bpp", "2", "--row=1"},
         slice(c32, 16, 4)},
        {"RIFF, 1 bpp", riffFile(c32), {"--bpp", "1"}, slice(c32, 0, 2)},
        {"Adobe colour table, 256 colours", rgbFile(c256), {"--format", "gba8"}, c256},
        {"raw RGB of 16 colours, the kind named",
         rgbFile(slice(c32, 0, 16)),
         {"--bpp", "4", "--palette-kind", "rgb"},
         slice(c32, 0, 16)},
        {"CGRAM words, the kind named",
         cgramFile({0x0000, 0x7FFF, 0x001F, 0x83E0}),
         {"--format", "nes", "--palette-kind", "cgram"},
         {rgb(0, 0, 0), rgb(255, 255, 255), rgb(255, 0, 0), rgb(0, 255, 0)}},
        {"CGRAM of 16 words by its size",
         cgramFile(std::vector<std::uint16_t>(16, 0x0010)),
         {"--bpp", "3"},
         std::vector<Colour>(8, rgb(132, 0, 0))},
        {"20 colours, 4 bpp, row 1: four of them, then the program's",
         jascFile(c20),
         {"--bpp", "4", "--row", "1"},
         joined(slice(c20, 16, 4), defaults(20, 12))},
        {"20 colours, 256-colour format: the program's from entry 20",
         jascFile(c20),
         {"--format", "snes8"},
         joined(c20, defaults(20, 236))},
        {"no palette file, row 2", {}, {"--bpp", "2", "--row", "2"}, defaults(32, 4)},
    };
    TempDir dir;
    const std::string rom = dir.file("rom.bin");
    writeBytes(rom, randomBytes(64 * 4, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> line = {"rip", rom, dir.file("s.png"), "--offset", "0"};
        if (!c.palette.empty()) {
            writeBytes(dir.file("palette"), c.palette);
            line.insert(line.end(), {"--palette", dir.file("palette")});
        }
        line.insert(line.end(), c.options.begin(), c.options.end());
        const auto run = runTool(line);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(test::readSheet(dir.file("s.png")).palette, asRgba(c.expected));
    }
}

// A GIMP palette of more than 256 colours gives its first 256: the command succeeds and a note
// on the error stream says how many were left out. Other palette files say nothing there.
TEST(SheetPalette, ALongGimpPaletteIsTakenWithANote)
{
    std::vector<Colour> colours = fileColours(256);
    for (int i = 0; i < 192; ++i) {
        colours.push_back(rgb(1, 2, 3));
    }
    TempDir dir;
    const std::string rom = dir.file("rom.bin");
    const auto original = randomBytes(64 * 32, 5);
    writeBytes(rom, original);
    const std::string palette = dir.file("named.gpl");
    writeBytes(palette, gimpFile(colours));
    const std::string note = "tessarine-sheet: note: " + palette +
                             ": the GIMP palette holds 448 colours; the first 256 are taken and "
                             "192 left out\n";
    auto run = runTool({"rip", rom, dir.file("s.png"), "--offset", "0", "--format", "snes8",
                        "--palette", palette});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, note);
    EXPECT_EQ(test::readSheet(dir.file("s.png")).palette, asRgba(fileColours(256)));
    run = runTool({"insert", rom, dir.file("s.png"), "--offset", "0", "--format", "snes8",
                   "--palette", palette});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, note);
    EXPECT_EQ(readBytes(rom), original);

    writeBytes(palette, gimpFile(fileColours(256)));
    run = runTool({"rip", rom, dir.file("s.png"), "--offset", "0", "--format", "snes8", "--palette",
                   palette});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

// Tiles ripped with a palette file and inserted with the same one come back byte for byte,
// through an indexed PNG even when the palette has a colour several times (each index keeps its
// place), and through a BMP or an RGB PNG of distinct colours.
TEST(SheetPalette, RipThenInsertWithAPaletteGivesBackTheBytes)
{
    std::vector<Colour> repeated; // 32 entries: row 1 holds 4 colours, each 4 times
    for (int i = 0; i < 32; ++i) {
        repeated.push_back(i < 16 ? defaultPaletteColour(i) : fileColours(4)[i % 4]);
    }
    std::vector<Colour> allBlack(16, rgb(0, 0, 0));
    struct Case {
        const char* name;
        Bytes palette;
        std::vector<std::string> options;
        const char* sheet;
    };
    const Case cases[] = {
        {"indexed PNG, a colour four times",
         jascFile(repeated),
         {"--bpp", "4", "--row", "1"},
         "s.png"},
        {"indexed PNG, one colour sixteen times", jascFile(allBlack), {"--format", "md"}, "s.png"},
        {"indexed PNG, 256 colours of a 40-colour file",
         gimpFile(fileColours(40)),
         {"--format", "snes8"},
         "s.png"},
        {"BMP, row 1", riffFile(fileColours(32)), {"--format", "gba4", "--row", "1"}, "s.bmp"},
    };
    TempDir dir;
    const std::string rom = dir.file("rom.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto original = randomBytes(64 * 5 + 3, 2);
        writeBytes(rom, original);
        writeBytes(dir.file("palette"), c.palette);
        std::vector<std::string> common = {"--offset", "0", "--palette", dir.file("palette")};
        common.insert(common.end(), c.options.begin(), c.options.end());
        std::vector<std::string> rip = {"rip", rom, dir.file(c.sheet)};
        rip.insert(rip.end(), common.begin(), common.end());
        const auto ripped = runTool(rip);
        ASSERT_EQ(ripped.status, 0) << ripped.err;

        writeBytes(rom, Bytes(original.size(), 0));
        std::vector<std::string> insert = {"insert", rom, dir.file(c.sheet)};
        insert.insert(insert.end(), common.begin(), common.end());
        const auto inserted = runTool(insert);
        ASSERT_EQ(inserted.status, 0) << inserted.err;
        auto expected = original;
        std::fill(expected.end() - 3, expected.end(), std::uint8_t{0}); // no whole tile there
        EXPECT_EQ(readBytes(rom), expected);
    }
}

// An RGB sheet goes by the loaded colours: each pixel gets the index of its colour in the chosen
// row, the first of them when the row has the colour twice, and the same sheet without the
// palette is refused, its colours being none of the program's.
TEST(SheetPalette, RgbInsertMapsByTheLoadedColours)
{
    const std::vector<Colour> colours = fileColours(32);
    std::vector<Colour> withRepeat = colours;
    withRepeat[16 + 9] = colours[16 + 2]; // row 1: entries 2 and 9 of the row are one colour
    // One 4 bpp tile, 8 x 8: pixel x of row y has index (x + y) % 16 of row 1.
    const auto tileRgb = [&](const std::vector<Colour>& palette) {
        Bytes pixels;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const Colour c = palette[static_cast<std::size_t>(16 + (x + y) % 16)];
                pixels.insert(pixels.end(), {redOf(c), greenOf(c), blueOf(c)});
            }
        }
        return test::otherPng(8, 8, PNG_FORMAT_RGB, pixels);
    };
    // The SNES 4 bpp tile of those indices: planes 0/1 of row y at 2y, 2y + 1, planes 2/3 at
    // 16 + 2y, 17 + 2y; bit 7 is pixel 0.
    const auto tileBytes = [](const std::vector<int>& indexOf) {
        Bytes tile(32, 0);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int index = indexOf[static_cast<std::size_t>((x + y) % 16)];
                const int positions[4] = {2 * y, 2 * y + 1, 16 + 2 * y, 17 + 2 * y};
                for (int plane = 0; plane < 4; ++plane) {
                    if (index >> plane & 1) {
                        tile[static_cast<std::size_t>(positions[plane])] |=
                            static_cast<std::uint8_t>(0x80 >> x);
                    }
                }
            }
        }
        return tile;
    };
    std::vector<int> straight(16);
    for (int i = 0; i < 16; ++i) {
        straight[static_cast<std::size_t>(i)] = i;
    }
    std::vector<int> firstOfRepeat = straight;
    firstOfRepeat[9] = 2;

    TempDir dir;
    const std::string rom = dir.file("rom.bin");
    struct Case {
        const char* name;
        std::vector<Colour> palette;
        std::vector<int> indices;
    };
    for (const Case& c : {Case{"distinct colours", colours, straight},
                          Case{"a colour twice", withRepeat, firstOfRepeat}}) {
        SCOPED_TRACE(c.name);
        writeBytes(dir.file("tile.png"), tileRgb(c.palette));
        writeBytes(dir.file("p.gpl"), gimpFile(c.palette));
        writeBytes(rom, Bytes(32, 0xEE));
        const auto run = runTool({"insert", rom, dir.file("tile.png"), "--offset", "0", "--bpp",
                                  "4", "--palette", dir.file("p.gpl"), "--row", "1"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readBytes(rom), tileBytes(c.indices));
    }

    writeBytes(rom, Bytes(32, 0xEE));
    const auto without =
        runTool({"insert", rom, dir.file("tile.png"), "--offset", "0", "--bpp", "4"});
    EXPECT_EQ(without.status, sheet::exitBadInput);
    EXPECT_NE(without.err.find("is not one of the 16 colours of the format"), std::string::npos)
        << without.err;
    const auto wrongRow = runTool({"insert", rom, dir.file("tile.png"), "--offset", "0", "--bpp",
                                   "4", "--palette", dir.file("p.gpl")});
    EXPECT_EQ(wrongRow.status, sheet::exitBadInput) << "row 0 holds none of the sheet's colours";
    EXPECT_EQ(readBytes(rom), Bytes(32, 0xEE));
}

// A palette file that is missing, is no palette, may be two kinds, is damaged or has no colour
// at the row is refused with a message that says so, and neither the sheet nor the ROM is
// written.
TEST(SheetPalette, BadPaletteFilesAreRefused)
{
    std::string badJasc = "JASC-PAL\r\n0100\r\n16\r\n";
    for (int i = 0; i < 12; ++i) {
        badJasc += "1 2 3\r\n";
    }
    struct Case {
        const char* name;
        Bytes palette; // empty: no file
        std::vector<std::string> options;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"missing file", {}, {}, sheet::exitFailedIo, "cannot read the palette file: No such file"},
        {"larger than any palette",
         Bytes((1 << 20) + 1, ' '),
         {},
         sheet::exitBadInput,
         "palette.pal: the palette file is larger than 1 MiB"},
        {"no kind fits",
         Bytes(35, 1),
         {},
         sheet::exitBadInput,
         "not a palette file: it starts with no JASC, RIFF or GIMP palette header, and its size, "
         "35 bytes, is that of no Adobe colour table (768 or 772), raw RGB palette (a multiple "
         "of 3 up to 768) or SNES CGRAM dump (an even number from 32 to 512)\n"},
        {"two kinds fit",
         Bytes(96, 1),
         {},
         sheet::exitBadInput,
         "96 bytes may be a raw RGB palette or a SNES CGRAM dump; add --palette-kind rgb or "
         "--palette-kind cgram to say which"},
        {"damaged JASC",
         textFile(badJasc),
         {},
         sheet::exitBadInput,
         "palette.pal: The JASC palette says 16 colours but holds 12."},
        {"a channel above 255",
         textFile("JASC-PAL\r\n0100\r\n1\r\n1 256 3\r\n"),
         {},
         sheet::exitBadInput,
         "palette.pal: Line 4 of the JASC palette, \"1 256 3\", is not a colour"},
        {"the named kind does not fit",
         Bytes(33, 0),
         {"--palette-kind", "cgram"},
         sheet::exitBadInput,
         "A SNES CGRAM dump is 2 bytes a colour; this file has 33 bytes"},
        {"the row past the file's colours",
         jascFile(fileColours(16)),
         {"--row", "1"},
         sheet::exitBadInput,
         "--row 1 starts at entry 16, but the palette file "},
        {"the row past a single colour",
         jascFile(fileColours(1)),
         {"--row", "3"},
         sheet::exitBadInput,
         "has only 1 colour"},
    };
    TempDir dir;
    const std::string rom = dir.file("rom.bin");
    const auto original = randomBytes(32 * 4, 3);
    writeBytes(rom, original);
    ASSERT_EQ(runTool({"rip", rom, dir.file("good.png"), "--offset", "0", "--bpp", "4"}).status, 0);
    const auto goodSheet = readBytes(dir.file("good.png"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string palette = dir.file("palette.pal");
        std::filesystem::remove(palette);
        if (!c.palette.empty()) {
            writeBytes(palette, c.palette);
        }
        for (const char* command : {"rip", "insert"}) {
            std::vector<std::string> line = {command, rom, dir.file("good.png"), "--offset", "0",
                                             "--bpp", "4", "--palette",          palette};
            line.insert(line.end(), c.options.begin(), c.options.end());
            const auto run = runTool(line);
            EXPECT_EQ(run.status, c.status) << command << ": " << run.err;
            EXPECT_NE(run.err.find(c.message), std::string::npos)
                << command << ": " << run.err << "\nexpected: " << c.message;
            EXPECT_EQ(readBytes(dir.file("good.png")), goodSheet) << command;
            EXPECT_EQ(readBytes(rom), original) << command;
        }
    }

    // A rip does not write its sheet over the palette file it reads, by any name.
    const auto palette = textFile("JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n");
    writeBytes(dir.file("p.png"), palette);
#ifndef _WIN32
    std::filesystem::create_symlink(dir.file("p.png"), dir.file("link.png"));
#else // symbolic links need privileges on Windows; a second hard link is another name too
    std::filesystem::create_hard_link(dir.file("p.png"), dir.file("link.png"));
#endif
    const auto run = runTool({"rip", rom, dir.file("link.png"), "--offset", "0", "--bpp", "1",
                              "--palette", dir.file("p.png")});
    EXPECT_EQ(run.status, sheet::exitBadInput);
    EXPECT_NE(run.err.find("the sheet would be written over the palette"), std::string::npos)
        << run.err;
    EXPECT_EQ(readBytes(dir.file("p.png")), palette);
}

} // namespace
} // namespace tess
