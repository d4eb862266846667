/*
 * Tests the tile codec, which turns planar pixel bytes read from a Document into the palette
 * indices of a Tile or Picture and back again. It also tests the format tables that pick a
 * PixelFormat and a TileLayout from a colour count and a tile size. layouts() states, for six
 * layouts, which byte holds plane p of row r. The single-bit decode and encode tests then check
 * each plane, row and column against that independent statement. Within a byte, bit 0x80 is the
 * leftmost pixel. Round-trip, refusal and boundary tests check that decoding then encoding gives
 * the file's bytes back, and that a refused offset or shape changes nothing.
 */
#include "tile_fixtures.h"

#include "tiles/codec.h"
#include "tiles/tile_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tess {
namespace {

using test::documentWith;

// The six file layouts, with where plane p of row r lives written out as the file format
// defines it.
struct Layout {
    // Used in SCOPED_TRACE so that a failure names its layout.
    const char* name;
    std::int32_t colourCount;
    std::int32_t rows;
    std::int32_t bytes;
    std::int32_t planes;
    // Gives the byte offset inside the tile that holds plane `plane` of row `row`. Only its
    // low-order bit positions (0x80 >> column) are shared by all layouts.
    std::function<std::int32_t(std::int32_t plane, std::int32_t row)> byteOf;
};

const std::vector<Layout>& layouts()
{
    // 2bpp 8x8 puts the two planes of a row side by side, so row 3 plane 1 is byte 7. 3bpp adds
    // plane 2 as one byte per row from byte 16. 4bpp interleaves planes 2 and 3 from byte 16, so
    // row 7 plane 3 is 16 + 14 + 1 = 31. 2bpp 8x12 stores all twelve plane-0 rows first, then
    // plane 1 from byte 12.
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

const PixelFormat& formatOf(std::int32_t colourCount)
{
    // As a precondition, the colour count must be one that formatFor knows, because the pointer is
    // dereferenced directly.
    return *formatFor(colourCount);
}

const TileLayout& layoutOf(std::int32_t colourCount, std::int32_t rows)
{
    // Tiles are always eight columns wide here; the row count picks 8x8 or 8x12.
    return *tileLayoutFor(rows, 8, formatOf(colourCount));
}

// Tiles live on the heap, as the view's do.
std::unique_ptr<Tile> viewTile(std::int32_t rows)
{
    auto tile = std::make_unique<Tile>();
    tile->build(rows, 8, 7, 7, rows == 8 ? 1.04 : 1.0, 3);
    return tile;
}

std::vector<int> rowIndices(const Tile& tile, std::int32_t r)
{
    std::vector<int> indices;
    for (std::int32_t c = 0; c < 8; ++c) {
        // Returns the eight indices of row r, from left to right.
        indices.push_back(tile.index(r, c));
    }
    return indices;
}

// The bytes a picture is stored as; fails the test when the codec refuses it.
std::vector<std::uint8_t> encoded(const Picture& picture, const TileLayout& layout)
{
    const std::optional<std::vector<std::uint8_t>> bytes = encodePicture(picture, layout);
    // EXPECT rather than ASSERT lets the caller go on with an empty vector, which then fails its
    // own comparison too.
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<std::uint8_t>());
}

TEST(FormatTables, TheFormatTableHoldsTheFormatsAndSizesInComboOrder)
{
    std::vector<std::int32_t> counts;
    for (const PixelFormat& format : pixelFormats) {
        counts.push_back(format.colourCount);
    }
    // The order of the formats is the order of the format combo.
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 4, 8, 16, 4, 16, 16, 16, 256, 256}));

    ASSERT_EQ(tileSizeDimensionValues.size(), 2u);
    EXPECT_EQ(tileSizeDimensionValues[0], (TileDimensions{8, 8}));
    EXPECT_EQ(tileSizeDimensionValues[1], (TileDimensions{12, 8}));
    EXPECT_STREQ(pixelFormats[3].comboText, " 16 colors, 4 bit");
    EXPECT_STREQ(tileSizeItemTexts[1], "8x12");
    // The default format is the table's first entry itself, not a copy of it.
    EXPECT_EQ(&defaultPixelFormat, &pixelFormats[0]);
    // Any size index but 1 is 8x8.
    EXPECT_EQ(tileShapeFor(1), (TileDimensions{12, 8}));
    EXPECT_EQ(tileShapeFor(0), (TileDimensions{8, 8}));
    EXPECT_EQ(tileShapeFor(-1), (TileDimensions{8, 8}));
    EXPECT_EQ(tileShapeFor(2), (TileDimensions{8, 8}));
}

// The format combo at each tile size offers the formats that have tiles of that size.
TEST(FormatTables, TheComboOffersTheFormatsWithTilesOfTheSize)
{
    struct Case {
        std::int32_t sizeIndex, comboIndex;
        const PixelFormat* expected;
    };
    // Size 0 offers all ten entries (items 0..9). Size 1 offers only two. Any other size, or any
    // item out of range, gives null.
    const Case cases[] = {
        {0, 0, &pixelFormats[0]}, {0, 3, &pixelFormats[3]}, {0, 4, &pixelFormats[4]},
        {0, 9, &pixelFormats[9]}, {0, 10, nullptr},         {0, -1, nullptr},
        {1, 0, &pixelFormats[0]}, {1, 1, &pixelFormats[1]}, {1, 2, nullptr},
        {2, 0, nullptr},          {-1, 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offeredFormat(c.sizeIndex, c.comboIndex), c.expected)
            << "size " << c.sizeIndex << ", item " << c.comboIndex;
    }
    EXPECT_TRUE(formatOf(4).offeredAt(1));
    EXPECT_FALSE(formatOf(8).offeredAt(1));
    EXPECT_FALSE(formatOf(16).offeredAt(1));
    EXPECT_FALSE(formatOf(2).offeredAt(2));
}

TEST(FormatTables, BytesPerTileByColourCountAndSize)
{
    struct Case {
        std::int32_t colours, sizeIndex, bytes;
    };
    // A size the format has no tiles of takes a byte per row.
    for (const Case& c :
         {Case{2, 0, 8}, Case{4, 0, 16}, Case{8, 0, 24}, Case{16, 0, 32}, Case{256, 0, 64},
          Case{2, 1, 12}, Case{4, 1, 24}, Case{8, 1, 12}, Case{16, 1, 12}, Case{256, 1, 12}}) {
        // At 8x8 each format takes one byte per bit of depth per row: 256 colours gives 8 * 8 =
        // 64. At 8x12 the 1bpp and 2bpp formats give 12 and 24 bytes.
        EXPECT_EQ(formatOf(c.colours).bytesPerTile(c.sizeIndex), c.bytes)
            << c.colours << " colours, size " << c.sizeIndex;
    }
    // Colour counts no format has.
    for (const std::int32_t colours : {3, 0, 32, 5, -2}) {
        EXPECT_EQ(formatFor(colours), nullptr) << colours;
    }
}

TEST(Decode, TwoBitWorkedExampleAndEncodeBack)
{
    const Palette palette = test::defaultPalette();
    std::vector<std::uint8_t> bytes(16, 0);
    bytes[0] = 0x3C;
    // 0x3C is 00111100 in plane 0 and 0x66 is 01100110 in plane 1. Each pixel is plane0 + 2 *
    // plane1, so column 1 is 0 + 2 = 2 and column 2 is 1 + 2 = 3, giving 0,2,3,1,1,3,2,0.
    bytes[1] = 0x66;
    const Document document = documentWith(bytes);
    auto tile = viewTile(8);
    ASSERT_TRUE(decodeTile(*tile, 0, formatOf(4), document));
    EXPECT_EQ(rowIndices(*tile, 0), (std::vector<int>{0, 2, 3, 1, 1, 3, 2, 0}));
    EXPECT_EQ(tile->colourAt(0, 2, palette), palette[3]);
    EXPECT_EQ(tile->startOffset, 0);
    EXPECT_EQ(tile->endOffset, 16);
    // Decoding only reads the document and never marks it modified.
    EXPECT_FALSE(document.fileModified);

    EXPECT_EQ(encoded(tile->picture(), layoutOf(4, 8)), bytes);
}

TEST(Decode, OnePlaneBitLightsExactlyItsPixelAndPlane)
{
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        for (std::int32_t r = 0; r < layout.rows; ++r) {
            for (std::int32_t p = 0; p < layout.planes; ++p) {
                for (std::int32_t c = 0; c < 8; ++c) {
                    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(layout.bytes), 0);
                    // For example, in 4bpp, plane 3 of row 7, column 0 puts 0x80 in byte 31. That
                    // must decode to index 8 at (7, 0) and to 0 at every other pixel.
                    bytes[static_cast<std::size_t>(layout.byteOf(p, r))] =
                        static_cast<std::uint8_t>(0x80 >> c);
                    const Document document = documentWith(bytes);
                    auto tile = viewTile(layout.rows);
                    ASSERT_TRUE(decodeTile(*tile, 0, formatOf(layout.colourCount), document));
                    for (std::int32_t rr = 0; rr < layout.rows; ++rr) {
                        for (std::int32_t cc = 0; cc < 8; ++cc) {
                            const int want = rr == r && cc == c ? 1 << p : 0;
                            ASSERT_EQ(tile->index(rr, cc), want)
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
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        for (std::int32_t r = 0; r < layout.rows; ++r) {
            for (std::int32_t p = 0; p < layout.planes; ++p) {
                for (std::int32_t c = 0; c < 8; ++c) {
                    Picture picture(layout.rows, 8);
                    // This is the reverse of the decode test above: index 1 << p at one pixel must
                    // set exactly one bit in the encoded bytes.
                    picture.set(r, c, static_cast<std::uint8_t>(1 << p));
                    std::vector<std::uint8_t> want(static_cast<std::size_t>(layout.bytes), 0);
                    want[static_cast<std::size_t>(layout.byteOf(p, r))] =
                        static_cast<std::uint8_t>(0x80 >> c);
                    ASSERT_EQ(encoded(picture, layoutOf(layout.colourCount, layout.rows)), want)
                        << "row " << r << " column " << c << " plane " << p;
                }
            }
        }
    }
}

TEST(Decode, LayoutLandmarks)
{
    // The bytes whose position is easiest to get wrong, each alone in its tile.
    struct Case {
        const char* name;
        std::int32_t colours, rows, byte;
        std::uint8_t value;
        std::int32_t row, column, index;
    };
    // For example, in 3bpp, byte 23 is plane 2 of row 7, and 0x01 there is column 7, so that pixel
    // is index 4.
    const Case cases[] = {
        {"1bpp 0x80 is the leftmost pixel", 2, 8, 0, 0x80, 0, 0, 1},
        {"1bpp 0x01 is the rightmost pixel", 2, 8, 0, 0x01, 0, 7, 1},
        {"3bpp plane 2 of row 7 is the last byte", 8, 8, 23, 0x01, 7, 7, 4},
        {"4bpp plane 3 of row 7 is the last byte", 16, 8, 31, 0x80, 7, 0, 8},
        {"2bpp 8x12 plane 1 of row 0 is byte 12", 4, 12, 12, 0x80, 0, 0, 2},
        {"2bpp 8x12 byte 1 is plane 0 of row 1", 4, 12, 1, 0x80, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 32 bytes hold the largest tile tested here, 4bpp 8x8.
        std::vector<std::uint8_t> bytes(32, 0);
        bytes[static_cast<std::size_t>(c.byte)] = c.value;
        const Document document = documentWith(bytes);
        auto tile = viewTile(c.rows);
        ASSERT_TRUE(decodeTile(*tile, 0, formatOf(c.colours), document));
        EXPECT_EQ(tile->index(c.row, c.column), c.index);
    }
}

TEST(Codec, DecodeThenEncodeReproducesRandomBytesInEveryLayout)
{
    // A fixed seed makes any failure come back with the same bytes.
    std::mt19937 random(20240611);
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        constexpr int tiles = 40;
        const std::int32_t start = 3; // not aligned to the tile size
        // The 3 bytes before the tiles and the 5 after them must come through untouched.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(start + tiles * layout.bytes + 5));
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        const Document source = documentWith(bytes);
        std::vector<std::uint8_t> copy = bytes;
        // The tiles' range is zeroed so that each byte there matches only if the re-encoding
        // actually wrote it back.
        std::fill(copy.begin() + start, copy.begin() + start + tiles * layout.bytes, 0);
        for (int t = 0; t < tiles; ++t) {
            const std::int32_t offset = start + t * layout.bytes;
            auto tile = viewTile(layout.rows);
            ASSERT_TRUE(decodeTile(*tile, offset, formatOf(layout.colourCount), source));
            EXPECT_EQ(tile->startOffset, offset);
            // The offsets mark the half-open byte range [offset, offset + bytes) that the tile
            // came from.
            EXPECT_EQ(tile->endOffset, offset + layout.bytes);
            const std::vector<std::uint8_t> tileBytes =
                encoded(tile->picture(), layoutOf(layout.colourCount, layout.rows));
            ASSERT_EQ(tileBytes.size(), static_cast<std::size_t>(layout.bytes));
            std::copy(tileBytes.begin(), tileBytes.end(), copy.begin() + offset);
        }
        EXPECT_EQ(copy, bytes);
    }
}

// Pictures hold indices of any value; what a format cannot hold is dropped bit by bit, whatever
// the palette has at that index.
TEST(Encode, IndicesAboveTheFormatsDepthKeepOnlyTheirLowBits)
{
    struct Case {
        const char* name;
        std::int32_t colours;
        std::uint8_t index;
        std::uint8_t expectedRow0Plane0;
    };
    // Row 0, pixel 0 gets the index; all other pixels are index 1 (plane 0 set).
    const Case cases[] = {
        {"index 5 in 1bpp keeps only bit 0", 2, 5, 0xFF},
        {"index 3 in 1bpp keeps only bit 0", 2, 3, 0xFF},
        {"index 2 in 1bpp drops to 0", 2, 2, 0x7F},
        {"index 17, past the default palette, in 1bpp is odd", 2, 17, 0xFF},
        {"index 16 in 1bpp is even", 2, 16, 0x7F},
        {"index 16 in 4bpp drops to 0", 16, 16, 0x7F},
        {"index 0 in 4bpp", 16, 0, 0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture(8, 8, 1);
        picture.set(0, 0, c.index);
        const std::vector<std::uint8_t> bytes = encoded(picture, layoutOf(c.colours, 8));
        ASSERT_GE(bytes.size(), 1u);
        EXPECT_EQ(bytes[0], c.expectedRow0Plane0);
        if (c.colours == 16) {
            // In 4bpp, bytes 1, 16 and 17 hold planes 1, 2 and 3 of row 0. Index 16 is 10000 in
            // binary and has none of the low four bits set.
            EXPECT_EQ(bytes[1] & 0x80, 0); // no other plane bit for that pixel
            EXPECT_EQ(bytes[16] & 0x80, 0);
            EXPECT_EQ(bytes[17] & 0x80, 0);
        }
    }
}

// The encoder writes the tile's bytes, every one of them, and nothing around them.
TEST(Encode, WritesOnlyTheTileBytes)
{
    const TileLayout& layout = layoutOf(8, 8);
    // A 3bpp 8x8 tile is 24 bytes, and a blank picture encodes to all zeros.
    EXPECT_EQ(encoded(Picture(8, 8), layout), std::vector<std::uint8_t>(24, 0));

    // The 0xEE bytes around the target range show any write outside bytes 40..63.
    std::vector<std::uint8_t> memory(100, 0xEE);
    const Picture blank(8, 8);
    encodeTilePixels(layout, blank.data(), 8, memory.data() + 40);
    for (std::size_t i = 0; i < memory.size(); ++i) {
        EXPECT_EQ(memory[i], i >= 40 && i < 64 ? 0x00 : 0xEE) << "byte " << i;
    }
}

// A refused tile changes nothing: not the picture, not the offsets, not the file.
TEST(Codec, DecodeRefusesOffsetsAndShapesWithoutChangingAnything)
{
    struct Case {
        const char* name;
        std::int32_t rows, columns, offset, colours;
        bool built;
    };
    // The file is 64 bytes; a 4bpp 8x8 tile takes 32.
    const Case cases[] = {
        {"negative offset", 8, 8, -1, 16, true},
        {"tile runs one byte past the end", 8, 8, 33, 16, true},
        {"offset at the end of the file", 8, 8, 64, 16, true},
        {"offset far past the end", 8, 8, INT_MAX, 16, true},
        {"lowest offset", 8, 8, INT_MIN, 2, true},
        {"seven columns", 8, 7, 0, 16, true},
        {"nine columns", 8, 9, 0, 2, true},
        {"ten rows", 10, 8, 0, 2, true},
        {"8x12 in 8 colours", 12, 8, 0, 8, true},
        {"8x12 in 16 colours", 12, 8, 0, 16, true},
        {"unbuilt tile", 8, 8, 0, 2, false},
    };
    std::vector<std::uint8_t> bytes(64);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The patterned contents make any write into the document show up in the final comparison.
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 1);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tile tile;
        if (c.built) {
            tile.build(c.rows, c.columns, 0, 0, 1.0, 3);
            // Filling with 9 makes a partial decode into the picture visible.
            ASSERT_TRUE(tile.setPicture(Picture(c.rows, c.columns, 9)));
        }
        const Picture before = tile.picture();
        // These sentinel offsets must survive every refused decode.
        tile.startOffset = 111;
        tile.endOffset = 222;
        const Document document = documentWith(bytes);
        EXPECT_FALSE(decodeTile(tile, c.offset, formatOf(c.colours), document));
        EXPECT_EQ(tile.startOffset, 111);
        EXPECT_EQ(tile.endOffset, 222);
        EXPECT_EQ(tile.picture(), before);
        EXPECT_EQ(test::bytesOf(document), bytes);
    }
}

// A picture of another shape than the layout's has no bytes; decoding a picture outside the file
// leaves it as it was.
TEST(Codec, PicturesOfTheWrongShapeOrOutsideTheFileAreRefused)
{
    struct Case {
        const char* name;
        std::int32_t rows, columns, colours, layoutRows;
    };
    const Case cases[] = {
        {"seven columns", 8, 7, 16, 8},          {"nine columns", 8, 9, 2, 8},
        {"twelve rows into eight", 12, 8, 4, 8}, {"eight rows into twelve", 8, 8, 4, 12},
        {"empty picture", 0, 0, 2, 8},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(encodePicture(Picture(c.rows, c.columns, 1), layoutOf(c.colours, c.layoutRows))
                         .has_value())
            << c.name;
    }

    const Document document = documentWith(std::vector<std::uint8_t>(20, 0xFF));
    Picture picture(3, 5, 7);
    EXPECT_FALSE(decodePicture(picture, 13, layoutOf(2, 8), document)); // 13 + 8 > 20
    EXPECT_FALSE(decodePicture(picture, -1, layoutOf(2, 8), document));
    // The refused decodes leave the 3x5 picture with its 7s unchanged.
    EXPECT_EQ(picture, Picture(3, 5, 7));
    // A picture of another shape is reshaped to the layout's.
    ASSERT_TRUE(decodePicture(picture, 12, layoutOf(2, 8), document));
    // Bytes 12..19 are all 0xFF, so every pixel of the 1bpp 8x8 tile is index 1.
    EXPECT_EQ(picture, Picture(8, 8, 1));
}

TEST(Codec, TheLastWholeTileOfTheFileIsAccepted)
{
    const Document document = documentWith(std::vector<std::uint8_t>(44, 0xFF));
    const TileLayout& layout = layoutOf(4, 12);
    auto tile = viewTile(12);
    // A 2bpp 8x12 tile is 24 bytes, so offset 20 ends exactly at the 44-byte end.
    ASSERT_TRUE(decodeTile(*tile, 20, formatOf(4), document)); // 20 + 24 = 44
    EXPECT_EQ(tile->endOffset, 44);
    // All bits are 0xFF, so both planes are set and the last pixel is index 3.
    EXPECT_EQ(tile->index(11, 7), 3);
    EXPECT_TRUE(tileInFile(layout, 20, document));
    // 21 + 24 = 45, one byte past the end of the file.
    EXPECT_FALSE(tileInFile(layout, 21, document));
    EXPECT_FALSE(decodeTile(*tile, 21, formatOf(4), document));
    const Document emptyFile = documentWith({});
    // An empty file holds no tile at any offset, not even at 0.
    EXPECT_FALSE(decodeTile(*tile, 0, formatOf(2), emptyFile));
    EXPECT_FALSE(tileInFile(layoutOf(2, 8), 0, emptyFile));
}

} // namespace
} // namespace tess
