#include "tile_fixtures.h"

#include "tiles/codec.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tess {
namespace {

using test::bytesOf;
using test::defaultPalette;
using test::documentWith;

// The six file layouts, with where plane p of row r lives written out as the file format
// defines it.
struct Layout {
    const char* name;
    std::int32_t colourCount;
    std::int32_t rows;
    std::int32_t bytes;
    std::int32_t planes;
    std::function<std::int32_t(std::int32_t plane, std::int32_t row)> byteOf;
};

const std::vector<Layout>& layouts()
{
    static const std::vector<Layout> all = {
        {"1bpp 8x8", 2, 8, 8, 1, [](auto, auto r) { return r; }},
        {"2bpp 8x8", 4, 8, 16, 2, [](auto p, auto r) { return 2 * r + p; }},
        {"3bpp 8x8", 8, 8, 24, 3, [](auto p, auto r) { return p < 2 ? 2 * r + p : 16 + r; }},
        {"4bpp 8x8", 16, 8, 32, 4,
         [](auto p, auto r) { return p < 2 ? 2 * r + p : 16 + 2 * r + (p - 2); }},
        {"1bpp 8x12", 2, 12, 12, 1, [](auto, auto r) { return r; }},
        {"2bpp 8x12", 4, 12, 24, 2, [](auto p, auto r) { return 12 * p + r; }},
    };
    return all;
}

// Tiles live on the heap, as the view's do.
std::unique_ptr<Tile> viewTile(std::int32_t rows)
{
    auto tile = std::make_unique<Tile>();
    tile->build(rows, 8, 7, 7, rows == 8 ? 1.04 : 1.0, 3, 0x00010000);
    return tile;
}

std::vector<int> rowIndices(const Tile& tile, const Palette& palette, std::int32_t r)
{
    std::vector<int> indices;
    for (std::int32_t c = 0; c < 8; ++c) {
        indices.push_back(paletteIndexOf(palette, tile.cell(r, c).colour));
    }
    return indices;
}

TEST(FormatTables, MainWindowTablesHoldTheFormatsAndSizes)
{
    SharedArray<std::int32_t> counts;
    counts.append(99); // a refill replaces what was there
    fillFormatColourCounts(counts);
    EXPECT_EQ(std::vector<std::int32_t>(counts.begin(), counts.end()),
              (std::vector<std::int32_t>{2, 4, 8, 16}));

    SharedArray<TileDimensions> sizes;
    fillTileSizeDimensions(sizes);
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0], (TileDimensions{8, 8}));
    EXPECT_EQ(sizes[1], (TileDimensions{12, 8}));
    EXPECT_STREQ(formatItemTexts[3], " 16 colors, 4 bit");
    EXPECT_STREQ(tileSizeItemTexts[1], "8x12");
}

TEST(FormatTables, BytesPerTileByColourCountAndSize)
{
    struct Case {
        std::int32_t colours, sizeIndex, bytes;
    };
    for (const Case& c : {Case{2, 0, 8}, Case{4, 0, 16}, Case{8, 0, 24}, Case{16, 0, 32},
                          Case{3, 0, 8}, Case{0, 0, 8}, Case{32, 0, 8}, Case{2, 1, 12},
                          Case{4, 1, 24}, Case{8, 1, 12}, Case{16, 1, 12}, Case{5, 1, 12}}) {
        EXPECT_EQ(bytesPerTile(c.colours, c.sizeIndex), c.bytes)
            << c.colours << " colours, size " << c.sizeIndex;
    }
}

TEST(Decode, TwoBitWorkedExampleAndEncodeBack)
{
    const Palette palette = defaultPalette();
    std::vector<std::uint8_t> bytes(16, 0);
    bytes[0] = 0x3C;
    bytes[1] = 0x66;
    Document document = documentWith(bytes);
    auto tile = viewTile(8);
    ASSERT_TRUE(decodeTile(*tile, 0, 4, document, palette));
    EXPECT_EQ(rowIndices(*tile, palette, 0), (std::vector<int>{0, 2, 3, 1, 1, 3, 2, 0}));
    EXPECT_EQ(tile->cell(0, 2).colour, palette[3]);
    EXPECT_EQ(tile->startOffset, 0);
    EXPECT_EQ(tile->endOffset, 16);
    EXPECT_FALSE(document.fileModified);

    Document blank = documentWith(std::vector<std::uint8_t>(16, 0xFF));
    ASSERT_TRUE(encodeTile(*tile, 0, 4, blank, palette));
    EXPECT_EQ(bytesOf(blank), bytes);
    EXPECT_TRUE(blank.fileModified);
}

TEST(Decode, OnePlaneBitLightsExactlyItsPixelAndPlane)
{
    const Palette palette = defaultPalette();
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        for (std::int32_t r = 0; r < layout.rows; ++r) {
            for (std::int32_t p = 0; p < layout.planes; ++p) {
                for (std::int32_t c = 0; c < 8; ++c) {
                    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(layout.bytes), 0);
                    bytes[static_cast<std::size_t>(layout.byteOf(p, r))] =
                        static_cast<std::uint8_t>(0x80 >> c);
                    const Document document = documentWith(bytes);
                    auto tile = viewTile(layout.rows);
                    ASSERT_TRUE(decodeTile(*tile, 0, layout.colourCount, document, palette));
                    for (std::int32_t rr = 0; rr < layout.rows; ++rr) {
                        for (std::int32_t cc = 0; cc < 8; ++cc) {
                            const int want = rr == r && cc == c ? 1 << p : 0;
                            ASSERT_EQ(paletteIndexOf(palette, tile->cell(rr, cc).colour), want)
                                << "bit for row " << r << " column " << c << " plane " << p
                                << " showed at " << rr << "," << cc;
                        }
                    }
                }
            }
        }
    }
}

TEST(Encode, OnePixelOfOnePlaneSetsExactlyItsBit)
{
    const Palette palette = defaultPalette();
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        for (std::int32_t r = 0; r < layout.rows; ++r) {
            for (std::int32_t p = 0; p < layout.planes; ++p) {
                for (std::int32_t c = 0; c < 8; ++c) {
                    Document document = documentWith(std::vector<std::uint8_t>(layout.bytes, 0xA5));
                    auto tile = viewTile(layout.rows);
                    tile->cell(r, c).colour = palette[1 << p];
                    ASSERT_TRUE(encodeTile(*tile, 0, layout.colourCount, document, palette));
                    std::vector<std::uint8_t> want(static_cast<std::size_t>(layout.bytes), 0);
                    want[static_cast<std::size_t>(layout.byteOf(p, r))] =
                        static_cast<std::uint8_t>(0x80 >> c);
                    ASSERT_EQ(bytesOf(document), want)
                        << "row " << r << " column " << c << " plane " << p;
                }
            }
        }
    }
}

TEST(Decode, LayoutLandmarks)
{
    // The bytes whose position is easiest to get wrong, each alone in its tile->
    struct Case {
        const char* name;
        std::int32_t colours, rows, byte;
        std::uint8_t value;
        std::int32_t row, column, index;
    };
    const Case cases[] = {
        {"1bpp 0x80 is the leftmost pixel", 2, 8, 0, 0x80, 0, 0, 1},
        {"1bpp 0x01 is the rightmost pixel", 2, 8, 0, 0x01, 0, 7, 1},
        {"3bpp plane 2 of row 7 is the last byte", 8, 8, 23, 0x01, 7, 7, 4},
        {"4bpp plane 3 of row 7 is the last byte", 16, 8, 31, 0x80, 7, 0, 8},
        {"2bpp 8x12 plane 1 of row 0 is byte 12", 4, 12, 12, 0x80, 0, 0, 2},
        {"2bpp 8x12 byte 1 is plane 0 of row 1", 4, 12, 1, 0x80, 1, 0, 1},
    };
    const Palette palette = defaultPalette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes(32, 0);
        bytes[static_cast<std::size_t>(c.byte)] = c.value;
        const Document document = documentWith(bytes);
        auto tile = viewTile(c.rows);
        ASSERT_TRUE(decodeTile(*tile, 0, c.colours, document, palette));
        EXPECT_EQ(paletteIndexOf(palette, tile->cell(c.row, c.column).colour), c.index);
    }
}

TEST(Codec, DecodeThenEncodeReproducesRandomBytesInEveryLayout)
{
    const Palette palette = defaultPalette();
    std::mt19937 random(20240611);
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        constexpr int tiles = 40;
        const std::int32_t start = 3; // not aligned to the tile size
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(start + tiles * layout.bytes + 5));
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        const Document source = documentWith(bytes);
        std::vector<std::uint8_t> zeroed = bytes;
        std::fill(zeroed.begin() + start, zeroed.begin() + start + tiles * layout.bytes, 0);
        Document copy = documentWith(zeroed);
        for (int t = 0; t < tiles; ++t) {
            const std::int32_t offset = start + t * layout.bytes;
            auto tile = viewTile(layout.rows);
            ASSERT_TRUE(decodeTile(*tile, offset, layout.colourCount, source, palette));
            ASSERT_TRUE(encodeTile(*tile, offset, layout.colourCount, copy, palette));
            EXPECT_EQ(tile->startOffset, offset); // encoding keeps the decoded offsets
            EXPECT_EQ(tile->endOffset, offset + layout.bytes);
        }
        EXPECT_EQ(bytesOf(copy), bytes);
    }
}

TEST(Encode, ColoursOutsideThePaletteOrTheFormatMapAsTheIndexLookupSays)
{
    const Palette palette = defaultPalette();
    struct Case {
        const char* name;
        std::int32_t colours;
        Colour colour;
        std::uint8_t expectedRow0Plane0;
    };
    // Row 0, pixel 0 gets the colour; all other pixels are entry 1 (plane 0 set).
    const Case cases[] = {
        {"entry 5 in 1bpp keeps only bit 0", 2, palette[5], 0xFF},
        {"entry 3 in 1bpp keeps only bit 0", 2, palette[3], 0xFF},
        {"entry 2 in 1bpp drops to 0", 2, palette[2], 0x7F},
        {"a colour in no entry writes index 0", 16, 0x00123456, 0x7F},
        {"the all-zero colour is no entry either", 16, 0x00000000, 0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = documentWith(std::vector<std::uint8_t>(32, 0));
        auto tile = viewTile(8);
        for (PixelCell& cell : tile->cells->cells()) {
            cell.colour = palette[1];
        }
        tile->cell(0, 0).colour = c.colour;
        ASSERT_TRUE(encodeTile(*tile, 0, c.colours, document, palette));
        EXPECT_EQ(document.rom[0], c.expectedRow0Plane0);
        if (c.colours == 16) {
            EXPECT_EQ(document.rom[1] & 0x80, 0); // no other plane bit for that pixel
            EXPECT_EQ(document.rom[16] & 0x80, 0);
            EXPECT_EQ(document.rom[17] & 0x80, 0);
        }
    }
}

TEST(Encode, APaletteLongerThanSixteenEntriesIsSearchedWhole)
{
    Palette palette = defaultPalette();
    palette.append(0x00123456); // entry 16
    palette.append(0x00654321); // entry 17: odd, so a 1 bpp pixel of it writes 1
    Document document = documentWith(std::vector<std::uint8_t>(8, 0));
    auto tile = viewTile(8);
    tile->cell(0, 0).colour = 0x00654321;
    tile->cell(0, 1).colour = 0x00123456;
    ASSERT_TRUE(encodeTile(*tile, 0, 2, document, palette));
    EXPECT_EQ(document.rom[0], 0x80);
}

TEST(Encode, WritesOnlyTheTileBytes)
{
    const Palette palette = defaultPalette();
    Document document = documentWith(std::vector<std::uint8_t>(100, 0xEE));
    auto tile = viewTile(8);
    tile->startOffset = 7;
    tile->endOffset = 9;
    ASSERT_TRUE(encodeTile(*tile, 40, 8, document, palette));
    const std::vector<std::uint8_t> bytes = bytesOf(document);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(bytes[i], i >= 40 && i < 64 ? 0x00 : 0xEE) << "byte " << i;
    }
    EXPECT_EQ(tile->startOffset, 7);
    EXPECT_EQ(tile->endOffset, 9);
    EXPECT_EQ(document.rom.size(), 100);
}

// A refused tile changes nothing: not the cells, not the offsets, not the file, not the flag.
TEST(Codec, RefusesOffsetsShapesAndCountsWithoutChangingAnything)
{
    const Palette full = defaultPalette();
    const Palette empty;
    struct Case {
        const char* name;
        std::int32_t rows, columns, offset, colours;
        bool built;
        const Palette& palette;
    };
    // The file is 64 bytes; a 4bpp 8x8 tile takes 32.
    const Case cases[] = {
        {"negative offset", 8, 8, -1, 16, true, full},
        {"tile runs one byte past the end", 8, 8, 33, 16, true, full},
        {"offset at the end of the file", 8, 8, 64, 16, true, full},
        {"offset far past the end", 8, 8, INT_MAX, 16, true, full},
        {"lowest offset", 8, 8, INT_MIN, 2, true, full},
        {"seven columns", 8, 7, 0, 16, true, full},
        {"nine columns", 8, 9, 0, 2, true, full},
        {"ten rows", 10, 8, 0, 2, true, full},
        {"8x12 in 8 colours", 12, 8, 0, 8, true, full},
        {"8x12 in 16 colours", 12, 8, 0, 16, true, full},
        {"three colours", 8, 8, 0, 3, true, full},
        {"zero colours", 8, 8, 0, 0, true, full},
        {"unbuilt tile", 8, 8, 0, 2, false, full},
        {"palette without entries", 8, 8, 0, 2, true, empty},
    };
    std::vector<std::uint8_t> bytes(64);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 1);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tile tile;
        if (c.built) {
            tile.build(c.rows, c.columns, 0, 0, 1.0, 3, 0x00404040);
        }
        tile.startOffset = 111;
        tile.endOffset = 222;
        Document document = documentWith(bytes);
        EXPECT_FALSE(decodeTile(tile, c.offset, c.colours, document, c.palette));
        EXPECT_FALSE(encodeTile(tile, c.offset, c.colours, document, c.palette));
        EXPECT_EQ(tile.startOffset, 111);
        EXPECT_EQ(tile.endOffset, 222);
        if (tile.cells) {
            for (const PixelCell& cell : tile.cells->cells()) {
                EXPECT_EQ(cell.colour, 0x00404040u);
            }
        }
        EXPECT_EQ(bytesOf(document), bytes);
        EXPECT_FALSE(document.fileModified);
    }
}

TEST(Codec, TheLastWholeTileOfTheFileIsAccepted)
{
    const Palette palette = defaultPalette();
    Document document = documentWith(std::vector<std::uint8_t>(44, 0xFF));
    auto tile = viewTile(12);
    ASSERT_TRUE(decodeTile(*tile, 20, 4, document, palette)); // 20 + 24 = 44
    EXPECT_EQ(tile->endOffset, 44);
    EXPECT_EQ(tile->cell(11, 7).colour, palette[3]);
    EXPECT_TRUE(encodeTile(*tile, 20, 4, document, palette));
    EXPECT_FALSE(decodeTile(*tile, 21, 4, document, palette));
    Document emptyFile = documentWith({});
    EXPECT_FALSE(decodeTile(*tile, 0, 2, emptyFile, palette));
    EXPECT_FALSE(encodeTile(*tile, 0, 2, emptyFile, palette));
}

} // namespace
} // namespace tess
