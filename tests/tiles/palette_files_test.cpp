/*
 * Checks reading, writing and recognising palette files of each PaletteKind, and the 15-bit colour
 * conversions behind the Cgram kind. Helpers build the test files: text from literals, and RIFF
 * files chunk by chunk with sizes and counts that can be set to disagree with their contents.
 * paletteKindsOf guesses kinds from a file's first bytes or its size alone. readPalette reads
 * bytes as one given kind and returns either colours or an error. writePalette writes the kinds
 * that writablePaletteKinds lists. expectRoundTrips joins the three by writing each kind,
 * recognising it and reading it back.
 */
#include "tiles/palette_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tess {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::string_view_literals;

Bytes textBytes(std::string_view text)
{
    // A string_view built from an sv literal keeps any zero bytes inside it, so binary headers can
    // be written as text.
    return {text.begin(), text.end()};
}

void put16le(Bytes& out, std::uint32_t v)
{
    // Only the low 16 bits are written, low byte first; any higher bits of v are dropped.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32le(Bytes& out, std::uint32_t v)
{
    // The low half goes first, so the 32-bit value is little-endian as well.
    put16le(out, v & 0xFFFF);
    put16le(out, v >> 16);
}

// A RIFF palette put together chunk by chunk: the form "PAL ", then `chunks` as given.
struct Chunk {
    std::string id;
    Bytes body;
    std::int64_t claimedSize = -1; // the size its header gives; -1: the body's
};

// claimedRiffSize does for the outer header what claimedSize does for a chunk. By default, the
// size counts every byte after the size field, from the form name on.
Bytes riffFile(const std::vector<Chunk>& chunks, std::int64_t claimedRiffSize = -1)
{
    Bytes inner = textBytes("PAL ");
    for (const Chunk& c : chunks) {
        inner.insert(inner.end(), c.id.begin(), c.id.end());
        put32le(inner, static_cast<std::uint32_t>(
                           c.claimedSize >= 0 ? c.claimedSize : std::int64_t(c.body.size())));
        inner.insert(inner.end(), c.body.begin(), c.body.end());
        // An odd body gets one zero byte that its size does not count, so the next chunk starts at
        // an even offset as RIFF requires.
        if (c.body.size() % 2 != 0) {
            inner.push_back(0);
        }
    }
    // For one data chunk of three colours, the body is 4 + 3 x 4 = 16 bytes, the chunk 8 + 16 =
    // 24, the inner part 4 + 24 = 28 and the file 8 + 28 = 36.
    Bytes out = textBytes("RIFF");
    put32le(out, static_cast<std::uint32_t>(claimedRiffSize >= 0 ? claimedRiffSize
                                                                 : std::int64_t(inner.size())));
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

// A "data" chunk: version, count, then red, green, blue and a flags byte per entry.
Bytes riffData(const std::vector<Colour>& colours, std::uint32_t version = 0x0300,
               std::int64_t claimedCount = -1)
{
    Bytes body;
    put16le(body, version);
    // claimedCount lets the count disagree with the entries that follow, for the malformed cases.
    put16le(body, static_cast<std::uint32_t>(claimedCount >= 0 ? claimedCount
                                                               : std::int64_t(colours.size())));
    for (const Colour c : colours) {
        body.insert(body.end(), {redOf(c), greenOf(c), blueOf(c), 0});
    }
    return body;
}

// Three bytes a colour and no header, the form of both the raw kind and the 768-byte table.
Bytes rgbTriples(const std::vector<Colour>& colours)
{
    Bytes out;
    for (const Colour c : colours) {
        out.insert(out.end(), {redOf(c), greenOf(c), blueOf(c)});
    }
    return out;
}

// n colours, none equal, each channel a multiple of 8 plus its top bits again, so that the
// 15-bit round trip keeps them.
std::vector<Colour> exactColours(int n)
{
    std::vector<Colour> colours;
    for (int i = 0; i < n; ++i) {
        colours.push_back(colourFromBgr555(static_cast<std::uint16_t>(i * 1021 + 7)));
    }
    return colours;
}

// Not every channel here is a multiple of 8 with its top bits repeated, so the Cgram kind cannot
// keep all of them.
const std::vector<Colour> threeColours = {rgb(255, 0, 0), rgb(0, 128, 64), rgb(1, 2, 3)};

std::string kindsText(const std::vector<PaletteKind>& kinds)
{
    std::string text;
    for (const PaletteKind k : kinds) {
        // Kind names are joined with commas for failure messages, and "none" is printed when no
        // kind fits.
        text += std::string(text.empty() ? "" : ", ") + std::string(paletteKindName(k));
    }
    return text.empty() ? "none" : text;
}

// Writing the colours in each kind that can be written and reading that file gives them back;
// CGRAM keeps 15 bits a colour, so it gives back what colourFromBgr555 makes of them.
void expectRoundTrips(const std::vector<Colour>& colours)
{
    // writablePaletteKinds lists only the kinds that writePalette produces bytes for.
    for (const PaletteKind kind : writablePaletteKinds()) {
        SCOPED_TRACE(std::string("written as ") + std::string(paletteKindName(kind)) + ", " +
                     std::to_string(colours.size()) + " colours");
        const Bytes file = writePalette(colours, kind);
        const auto kinds = paletteKindsOf(file);
        // Size detection only counts Cgram files of at least 32 bytes, so a file written from
        // fewer than 16 colours at 2 bytes each need not be recognised. Three colours make a
        // 6-byte file.
        if (kind != PaletteKind::Cgram || file.size() >= 32) {
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kindsText(kinds);
        }
        const PaletteRead read = readPalette(file, kind);
        // ASSERT_TRUE returns from this helper on failure, so the kinds after a failing one go
        // unchecked.
        ASSERT_TRUE(read.ok()) << read.error;
        std::vector<Colour> expected = colours;
        if (kind == PaletteKind::Cgram) {
            for (Colour& c : expected) {
                // Narrowing to 15 bits and widening again gives the colour a Cgram file can
                // actually hold.
                c = colourFromBgr555(bgr555Of(c));
            }
        }
        EXPECT_EQ(read.colours, expected);
    }
}

// Files of every kind written by hand from the formats' descriptions, each with the quirks its
// writers leave: they are known as their kind and read as the colours they hold.
TEST(PaletteFiles, ReadsEveryKindFromHandWrittenFiles)
{
    Bytes act772 = rgbTriples(exactColours(256));
    act772.insert(act772.end(), {0x00, 0x03, 0xFF, 0xFF}); // 3 colours used, no transparency
    std::vector<Colour> actFirstThree = exactColours(3);
    Bytes actCountZero = rgbTriples(exactColours(256));
    // A count of 0 in the trailer is read as all 256 colours.
    actCountZero.insert(actCountZero.end(), {0x00, 0x00, 0x00, 0x00});
    Bytes actCountHuge = rgbTriples(exactColours(256));
    actCountHuge.insert(actCountHuge.end(), {0x01, 0x01, 0x00, 0x00}); // 257: all of them

    Bytes cgram;
    // Sixteen words are written little-endian; the colours expected from them are listed below,
    // not worked out here.
    for (const std::uint16_t word :
         {0x0000, 0x7FFF, 0x001F, 0x83E0, 0x7C00, 0x0421, 0x4210, 0x1234, 0x0000, 0x0000, 0x0000,
          0x0000, 0x0000, 0x0000, 0x0000, 0x0000}) {
        put16le(cgram, word);
    }
    std::vector<Colour> cgramColours = {rgb(0, 0, 0),       rgb(255, 255, 255), rgb(255, 0, 0),
                                        rgb(0, 255, 0),     rgb(0, 0, 255),     rgb(8, 8, 8),
                                        rgb(132, 132, 132), rgb(165, 140, 33)};
    // resize fills the list to 16 entries, one per word written, using rgb(0, 0, 0) for the rest.
    cgramColours.resize(16, rgb(0, 0, 0));

    struct Case {
        const char* name;
        Bytes bytes;
        PaletteKind kind;
        std::vector<Colour> colours;
    };
    // The text kinds must accept a byte order mark, blank lines, extra spaces or tabs and a
    // missing last line end. RIFF reading must skip chunks other than data, including an odd-sized
    // one padded by riffFile.
    const Case cases[] = {
        {"JASC, CR LF", textBytes("JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n0 128 64\r\n1 2 3\r\n"),
         PaletteKind::Jasc, threeColours},
        {"JASC, LF, byte order mark, no last line end, blank lines",
         textBytes("\xEF\xBB\xBFJASC-PAL\n0100\n3\n255 0 0\n\n0  128\t64 \n1 2 3"),
         PaletteKind::Jasc, threeColours},
        {"GIMP with header, comments, names and aligned numbers",
         textBytes("GIMP Palette\nName: Test\nColumns: 4\n#\n# a comment\n255   0   0\tRed\n"
                   "  0 128  64\tSea green, darker\n\n  1   2   3\n"),
         PaletteKind::Gimp, threeColours},
        {"GIMP, CR LF, no header lines", textBytes("GIMP Palette\r\n255 0 0\r\n0 128 64\r\n1 2 3"),
         PaletteKind::Gimp, threeColours},
        {"RIFF", riffFile({{"data", riffData(threeColours)}}), PaletteKind::Riff, threeColours},
        {"RIFF with other chunks around, one of odd length",
         riffFile({{"LIST", textBytes("abc")},
                   {"data", riffData(threeColours)},
                   {"offl", textBytes("xy")}}),
         PaletteKind::Riff, threeColours},
        {"Adobe colour table, 768 bytes", rgbTriples(exactColours(256)), PaletteKind::Act,
         exactColours(256)},
        {"Adobe colour table with a count of 3", act772, PaletteKind::Act, actFirstThree},
        {"Adobe colour table with a count of 0", actCountZero, PaletteKind::Act, exactColours(256)},
        {"Adobe colour table with a count above 256", actCountHuge, PaletteKind::Act,
         exactColours(256)},
        {"raw RGB, one colour", rgbTriples({rgb(9, 8, 7)}), PaletteKind::RawRgb, {rgb(9, 8, 7)}},
        {"raw RGB, 16 colours", rgbTriples(exactColours(16)), PaletteKind::RawRgb,
         exactColours(16)},
        {"raw RGB, 64 NES colours", rgbTriples(exactColours(64)), PaletteKind::RawRgb,
         exactColours(64)},
        {"CGRAM, 16 words, bit 15 of one set", cgram, PaletteKind::Cgram, cgramColours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto kinds = paletteKindsOf(c.bytes);
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), c.kind), kinds.end()) << kindsText(kinds);
        const PaletteRead read = readPalette(c.bytes, c.kind);
        EXPECT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.colours, c.colours);
        // Writing what was read in every kind and reading it back checks the writers with colours
        // that came from the hand-written files.
        expectRoundTrips(read.colours);
    }
}

// Palettes of every size a file may hold, and of repeated colours, survive each written kind.
TEST(PaletteFiles, WrittenPalettesReadBackTheSameColours)
{
    const std::vector<std::vector<Colour>> palettes = {
        threeColours,
        exactColours(1),
        exactColours(16),
        exactColours(256),
        {rgb(0, 0, 0), rgb(0, 0, 0), rgb(255, 255, 255), rgb(0, 0, 0)}, // repeated colours
    };
    for (const auto& colours : palettes) {
        expectRoundTrips(colours);
    }
    // threeColours are not all 15-bit colours: CGRAM keeps the top 5 bits of each channel.
    const PaletteRead cgram =
        readPalette(writePalette(threeColours, PaletteKind::Cgram), PaletteKind::Cgram);
    // Each channel keeps its top 5 bits and widens again: 128 becomes 132 and 64 becomes 66, while
    // 1, 2 and 3 fall to 0.
    EXPECT_EQ(cgram.colours, (std::vector<Colour>{rgb(255, 0, 0), rgb(0, 132, 66), rgb(0, 0, 0)}));
}

// The written files, byte for byte: the text kinds as their own programs write them.
TEST(PaletteFiles, WritesEachKindInItsOwnForm)
{
    const std::vector<Colour> two = {rgb(255, 0, 7), rgb(16, 32, 48)};
    // One text kind ends lines with CR LF. The other uses LF, right-aligns each channel to three
    // places and puts a tab before an index name.
    EXPECT_EQ(writePalette(two, PaletteKind::Jasc),
              textBytes("JASC-PAL\r\n0100\r\n2\r\n255 0 7\r\n16 32 48\r\n"));
    EXPECT_EQ(writePalette(two, PaletteKind::Gimp),
              textBytes("GIMP Palette\nName: Tessarine\nColumns: 16\n#\n"
                        "255   0   7\tIndex 0\n 16  32  48\tIndex 1\n"));
    // Red 31, green 0, blue 0: 0x001F; red 2, green 4, blue 6: 0x1882.
    EXPECT_EQ(writePalette(two, PaletteKind::Cgram), (Bytes{0x1F, 0x00, 0x82, 0x18}));
    for (const PaletteKind kind : {PaletteKind::Riff, PaletteKind::Act, PaletteKind::RawRgb}) {
        // These kinds are only read; writePalette returns no bytes for them.
        EXPECT_TRUE(writePalette(two, kind).empty()) << paletteKindName(kind);
    }
    // No file says more than 256 colours, which no reader would take.
    const std::vector<Colour> many(300, rgb(1, 2, 3));
    for (const PaletteKind kind : writablePaletteKinds()) {
        const PaletteRead read = readPalette(writePalette(many, kind), kind);
        ASSERT_TRUE(read.ok()) << paletteKindName(kind) << ": " << read.error;
        EXPECT_EQ(read.colours.size(), 256u) << paletteKindName(kind);
    }
}

// What a file may be from its first bytes or its size alone; sizes that two kinds share give
// both, and a file no kind fits gives none.
TEST(PaletteFiles, KindsByHeaderAndSize)
{
    using K = PaletteKind;
    // The sv literal keeps the zero bytes of the size field, which a C string would end at.
    // Padding to 48 bytes gives a size that fits both the raw and the Cgram kinds.
    Bytes riffWave = textBytes("RIFF\x28\x00\x00\x00WAVE"sv);
    riffWave.resize(48, 0);
    // A header naming the PAL form still marks the file as Riff, even with no chunks after it.
    Bytes riffShort = textBytes("RIFF\x04\x00\x00\x00PAL "sv);
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<K> kinds;
    };
    // By size alone, raw RGB is whole 3-byte colours up to 256, except 768, which is taken as the
    // table. Cgram is any even size from 32 to 512, and the table is exactly 768 or 772 bytes. So
    // 510 fits two kinds, 35, 514, 767, 771 and 1024 fit none, and a recognised header overrides
    // size.
    const Case cases[] = {
        {"empty", {}, {}},
        {"JASC header", textBytes("JASC-PAL\r\n0100\r\n1\r\n0 0 0\r\n"), {K::Jasc}},
        {"JASC header after a byte order mark", textBytes("\xEF\xBB\xBFJASC-PAL\n"), {K::Jasc}},
        {"JASC header of 45 bytes, which size alone would make raw RGB",
         textBytes("JASC-PAL\r\n0100\r\n2\r\n255 255 255\r\n000 000 000\r\n"),
         {K::Jasc}},
        {"GIMP header", textBytes("GIMP Palette\n"), {K::Gimp}},
        {"RIFF header with form PAL", riffFile({{"data", riffData(threeColours)}}), {K::Riff}},
        {"RIFF header with form PAL, cut short", riffShort, {K::Riff}},
        {"RIFF of another form goes by its size", riffWave, {K::RawRgb, K::Cgram}},
        {"3 bytes", Bytes(3), {K::RawRgb}},
        {"30 bytes: too small for a CGRAM row", Bytes(30), {K::RawRgb}},
        {"32 bytes", Bytes(32), {K::Cgram}},
        {"33 bytes", Bytes(33), {K::RawRgb}},
        {"35 bytes", Bytes(35), {}},
        {"48 bytes", Bytes(48), {K::RawRgb, K::Cgram}},
        {"96 bytes", Bytes(96), {K::RawRgb, K::Cgram}},
        {"192 bytes", Bytes(192), {K::RawRgb, K::Cgram}},
        {"510 bytes", Bytes(510), {K::RawRgb, K::Cgram}},
        {"512 bytes", Bytes(512), {K::Cgram}},
        {"514 bytes", Bytes(514), {}},
        {"600 bytes", Bytes(600), {K::RawRgb}},
        {"767 bytes", Bytes(767), {}},
        {"768 bytes", Bytes(768), {K::Act}},
        {"771 bytes", Bytes(771), {}},
        {"772 bytes", Bytes(772), {K::Act}},
        {"1024 bytes", Bytes(1024), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paletteKindsOf(c.bytes), c.kinds)
            << c.name << ": " << kindsText(paletteKindsOf(c.bytes));
    }
}

// Every way a file breaks its kind's rules is an error that says how, and no colours.
TEST(PaletteFiles, MalformedFilesAreRefusedWithAReason)
{
    using K = PaletteKind;
    // jascMany holds 257 lines that match its count of 257, yet it is still refused for the count
    // alone. A count with more digits than any number is reported with its leading zeros dropped,
    // cut to its first 20 digits and followed by "...".
    std::string jascMany = "JASC-PAL\r\n0100\r\n257\r\n";
    for (int i = 0; i < 257; ++i) {
        jascMany += "1 2 3\r\n";
    }
    Bytes riffTwoColours = riffData({rgb(1, 2, 3), rgb(4, 5, 6)});
    struct Case {
        const char* name;
        K kind;
        Bytes bytes;
        const char* error;
    };
    // The 108 in the cut-short RIFF case is the claimed 100 plus the 8 bytes of the RIFF id and
    // size, against a 36-byte file. Byte 12 is where the 3-byte id "abc" starts, after those 8
    // bytes and the 4-byte form name, leaving 7 bytes where a chunk header needs 8. Three colours
    // at 4 bytes each need 12 bytes where 8 are held.
    const Case cases[] = {
        {"empty JASC", K::Jasc, {}, "The file is empty, so it is no JASC palette."},
        {"empty CGRAM", K::Cgram, {}, "The file is empty"},
        {"JASC with fewer lines than said", K::Jasc,
         textBytes("JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n4 5 6\r\n"),
         "The JASC palette says 3 colours but holds 2."},
        {"JASC with more lines than said", K::Jasc,
         textBytes("JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n4 5 6\r\n"),
         "The JASC palette says 1 colour but holds 2."},
        {"JASC of 0 colours", K::Jasc, textBytes("JASC-PAL\r\n0100\r\n0\r\n"),
         "The JASC palette says it holds no colours."},
        {"JASC of 257 colours", K::Jasc, textBytes(jascMany),
         "The JASC palette says 257 colours; a palette has at most 256."},
        {"JASC count not a number", K::Jasc, textBytes("JASC-PAL\r\n0100\r\n16x\r\n"),
         "colour count \"16x\" is not a whole number"},
        {"JASC count past 32 bits, told as written", K::Jasc,
         textBytes("JASC-PAL\r\n0100\r\n4294967296\r\n1 2 3\r\n"),
         "The JASC palette says 4294967296 colours; a palette has at most 256."},
        {"JASC count of more digits than any number", K::Jasc,
         textBytes("JASC-PAL\r\n0100\r\n000123456789012345678901234567890\r\n"),
         "The JASC palette says 12345678901234567890... colours; a palette has at most 256."},
        {"JASC count below zero", K::Jasc, textBytes("JASC-PAL\r\n0100\r\n-16\r\n1 2 3\r\n"),
         "The JASC palette's colour count \"-16\" is below zero; a palette has 1 to 256 colours."},
        {"JASC without a count", K::Jasc, textBytes("JASC-PAL\r\n0100\r\n"),
         "ends before its colour count"},
        {"JASC of another version", K::Jasc, textBytes("JASC-PAL\r\n0200\r\n1\r\n1 2 3\r\n"),
         "version is \"0200\"; only 0100 is known"},
        {"JASC header not alone on its line", K::Jasc, textBytes("JASC-PALETTE\r\n0100\r\n"),
         "The first line of the file is not \"JASC-PAL\""},
        {"JASC channel above 255", K::Jasc, textBytes("JASC-PAL\r\n0100\r\n1\r\n256 0 0\r\n"),
         "Line 4 of the JASC palette, \"256 0 0\", is not a colour"},
        {"JASC negative channel", K::Jasc, textBytes("JASC-PAL\r\n0100\r\n1\r\n-1 0 0\r\n"),
         "Line 4 of the JASC palette"},
        {"JASC two channels", K::Jasc, textBytes("JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n1 2\r\n"),
         "Line 5 of the JASC palette, \"1 2\""},
        {"JASC four numbers", K::Jasc, textBytes("JASC-PAL\r\n0100\r\n1\r\n1 2 3 4\r\n"),
         "Line 4 of the JASC palette"},
        {"JASC huge number", K::Jasc,
         textBytes("JASC-PAL\r\n0100\r\n1\r\n99999999999999999999 0 0\r\n"), "is not a colour"},
        {"GIMP without colours", K::Gimp, textBytes("GIMP Palette\nName: x\n# nothing\n"),
         "The GIMP palette holds no colours."},
        {"GIMP channel above 255", K::Gimp, textBytes("GIMP Palette\n0 0 0\n1 300 0 Name\n"),
         "Line 3 of the GIMP palette, \"1 300 0 Name\", is not a colour"},
        {"GIMP name glued to a channel", K::Gimp, textBytes("GIMP Palette\n0 0 0x\n"),
         "Line 2 of the GIMP palette"},
        {"GIMP header line after a colour", K::Gimp, textBytes("GIMP Palette\n0 0 0\nName: late\n"),
         "Line 3 of the GIMP palette"},
        {"GIMP header misspelt", K::Gimp, textBytes("GIMP palette\n0 0 0\n"),
         "The first line of the file is not \"GIMP Palette\""},
        {"RIFF shorter than its header says", K::Riff,
         riffFile({{"data", riffData(threeColours)}}, 100),
         "The RIFF palette is cut short: its header says 108 bytes but the file has 36."},
        {"RIFF chunk running past the end", K::Riff,
         riffFile({{"data", riffData(threeColours), 40}}),
         "The RIFF palette's \"data\" chunk says 40 bytes but only 16 follow."},
        {"RIFF cut inside a chunk header", K::Riff, riffFile({{"abc", {}}}),
         "cut short inside a chunk header at byte 12"},
        {"RIFF without a data chunk", K::Riff, riffFile({{"LIST", textBytes("abcd")}}),
         "The RIFF palette has no \"data\" chunk"},
        {"RIFF data chunk too short", K::Riff, riffFile({{"data", {0x00, 0x03}}}),
         "too short for its version and colour count"},
        {"RIFF of another version", K::Riff, riffFile({{"data", riffData(threeColours, 0x0200)}}),
         "The RIFF palette's version is 0x0200; only 0x0300 is known."},
        {"RIFF of 0 colours", K::Riff, riffFile({{"data", riffData({})}}),
         "The RIFF palette says it holds no colours."},
        {"RIFF of 257 colours", K::Riff,
         riffFile({{"data", riffData(std::vector<Colour>(257, 0))}}),
         "The RIFF palette says 257 colours; a palette has at most 256."},
        {"RIFF saying more colours than it holds", K::Riff,
         riffFile({{"data", riffData({rgb(1, 2, 3), rgb(4, 5, 6)}, 0x0300, 3)}}),
         "The RIFF palette says 3 colours (12 bytes) but its data chunk holds 8 bytes of "
         "colours."},
        {"RIFF saying fewer colours than it holds", K::Riff,
         riffFile({{"data", riffData({rgb(1, 2, 3), rgb(4, 5, 6)}, 0x0300, 1)}}),
         "says 1 colour (4 bytes) but its data chunk holds 8 bytes"},
        {"RIFF header of another form", K::Riff, textBytes("RIFF\x04\x00\x00\x00WAVE"sv),
         "no RIFF palette"},
        {"Adobe colour table of 767 bytes", K::Act, Bytes(767),
         "An Adobe colour table is 768 or 772 bytes long; this file has 767."},
        {"raw RGB not whole colours", K::RawRgb, Bytes(100),
         "A raw RGB palette is 3 bytes a colour and at most 256 colours (768 bytes); this file "
         "has 100 bytes."},
        {"raw RGB of 257 colours", K::RawRgb, Bytes(771), "this file has 771 bytes"},
        {"CGRAM of odd size", K::Cgram, Bytes(33),
         "A SNES CGRAM dump is 2 bytes a colour; this file has 33 bytes, an odd number."},
        {"CGRAM of 257 colours", K::Cgram, Bytes(514),
         "A SNES CGRAM dump holds at most 256 colours (512 bytes); this file has 514 bytes."},
    };
    for (const Case& c : cases) {
        const PaletteRead read = readPalette(c.bytes, c.kind);
        // Many cases give only part of the message, so each error is matched with find rather than
        // compared whole.
        EXPECT_NE(read.error.find(c.error), std::string::npos)
            << c.name << ": the error is \"" << read.error << "\"";
        // A refused file gives no colours at all, even when its first lines read well.
        EXPECT_TRUE(read.colours.empty()) << c.name;
        EXPECT_FALSE(read.ok()) << c.name;
    }
}

// A GIMP palette of more than 256 colours (GIMP's own "Named Colors" has 448) gives its first
// 256 and says how many more it holds; every other kind that says more is refused.
TEST(PaletteFiles, ALongGimpPaletteGivesItsFirst256Colours)
{
    for (const int count : {256, 257, 448}) {
        SCOPED_TRACE(count);
        std::string text = "GIMP Palette\nName: Named Colors\nColumns: 16\n#\n";
        for (int i = 0; i < count; ++i) {
            // Colour i has red i % 256, green i / 256 and blue 7. Entry 255 is therefore rgb(255,
            // 0, 7), and any colour past 256 would differ in green.
            text += std::to_string(i % 256) + " " + std::to_string(i / 256) + " 7\tColour " +
                    std::to_string(i) + "\n";
        }
        const PaletteRead read = readPalette(textBytes(text), PaletteKind::Gimp);
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_EQ(read.colours.size(), 256u);
        EXPECT_EQ(read.colours[0], rgb(0, 0, 7));
        EXPECT_EQ(read.colours[255], rgb(255, 0, 7));
        // leftOut counts the colours past the 256th: 0, 1 and 192 for these counts.
        EXPECT_EQ(read.leftOut, count - 256);
    }
    // A damaged line past the 256th still refuses the file: nothing of it is trusted.
    std::string damaged = "GIMP Palette\n";
    for (int i = 0; i < 300; ++i) {
        damaged += "1 2 3\n";
    }
    damaged += "1 2\n";
    EXPECT_NE(readPalette(textBytes(damaged), PaletteKind::Gimp).error.find("Line 302"),
              std::string::npos);
}

// The table of kinds: one row per kind in the enum's order, and what is built from it.
TEST(PaletteFiles, TheKindsTableGivesTheFiltersListsAndSaveChoices)
{
    ASSERT_EQ(paletteKindRows.size(), paletteKinds.size());
    for (std::size_t i = 0; i < paletteKinds.size(); ++i) {
        const PaletteKindRow& row = paletteKindRows[i];
        EXPECT_EQ(row.kind, paletteKinds[i]) << i;
        // paletteKindRow returns the table's own row, so the same address comes back.
        EXPECT_EQ(&paletteKindRow(row.kind), &row);
        EXPECT_EQ(paletteKindFromKey(row.key), row.kind) << row.key;
        EXPECT_FALSE(row.extensions[0].empty()) << row.key;
    }
    EXPECT_EQ(paletteKindFromKey("gimp"), std::nullopt);
    EXPECT_EQ(writablePaletteKinds(),
              (std::vector<PaletteKind>{PaletteKind::Jasc, PaletteKind::Gimp, PaletteKind::Cgram}));
    EXPECT_EQ(paletteFilePatterns(), "*.pal;*.gpl;*.act;*.bin;*.cgr;*.cgram");
    EXPECT_EQ(paletteKindList(), "JASC, RIFF, GIMP, Adobe colour table, raw RGB (3 bytes a "
                                 "colour) or SNES CGRAM (2 bytes a colour, 32 to 512 bytes)");
    struct Case {
        const char* name;
        PaletteKind kind;
    };
    // The extension is matched regardless of case, and only the last one counts. A file of a kind
    // that cannot be written, or with no known extension, is saved as Jasc.
    const Case cases[] = {
        {"/a/b.pal", PaletteKind::Jasc},    {"/a/b.GPL", PaletteKind::Gimp},
        {"/a/b.bin", PaletteKind::Cgram},   {"/a/b.cgr", PaletteKind::Cgram},
        {"/a/b.cgram", PaletteKind::Cgram}, {"/a/b.act", PaletteKind::Jasc}, // not written
        {"/a/b", PaletteKind::Jasc},        {"/a/b.gpl.txt", PaletteKind::Jasc},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paletteKindForSaving(c.name), c.kind) << c.name;
    }
}

// 15-bit colours widen as emulators show them, and narrow back to the same word.
TEST(PaletteFiles, Bgr555Colours)
{
    struct Case {
        std::uint16_t word;
        Colour colour;
    };
    // Bit 15 is ignored: 0x8000 reads as black, 0xFFFF as white, and bgr555Of gives the word back
    // without that bit.
    const Case cases[] = {
        {0x0000, rgb(0, 0, 0)},   {0x7FFF, rgb(255, 255, 255)}, {0x001F, rgb(255, 0, 0)},
        {0x03E0, rgb(0, 255, 0)}, {0x7C00, rgb(0, 0, 255)},     {0x0001, rgb(8, 0, 0)},
        {0x0010, rgb(132, 0, 0)}, {0x0200, rgb(0, 132, 0)},     {0x4000, rgb(0, 0, 132)},
        {0x8000, rgb(0, 0, 0)},   {0xFFFF, rgb(255, 255, 255)}, {0x1234, rgb(165, 140, 33)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colourFromBgr555(c.word), c.colour) << std::hex << c.word;
        EXPECT_EQ(bgr555Of(c.colour), c.word & 0x7FFF) << std::hex << c.word;
    }
    // All 32768 15-bit words survive widening and narrowing unchanged.
    for (std::uint32_t word = 0; word < 0x8000; ++word) {
        ASSERT_EQ(bgr555Of(colourFromBgr555(static_cast<std::uint16_t>(word))), word);
    }
    // The low 3 bits of each channel are dropped.
    EXPECT_EQ(bgr555Of(rgb(7, 15, 255)), 0x7C20);

    // Little-endian words, an odd last byte left out, any number of them.
    EXPECT_EQ(coloursFromCgram(Bytes{0x1F, 0x00, 0x00, 0x7C, 0xFF}),
              (std::vector<Colour>{rgb(255, 0, 0), rgb(0, 0, 255)}));
    // A single byte is no whole word and gives no colours.
    EXPECT_TRUE(coloursFromCgram(Bytes{0x1F}).empty());
    // 600 bytes give 300 colours: this converter sets no limit of 256.
    EXPECT_EQ(coloursFromCgram(Bytes(2 * 300, 0)).size(), 300u);
}

} // namespace
} // namespace tess
