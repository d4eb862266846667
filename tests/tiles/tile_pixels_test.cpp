#include "tile_fixtures.h"

#include "tiles/codec.h"
#include "tiles/tile_pixels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tess {
namespace {

using test::documentWith;

struct Shape {
    std::int32_t rows;
    std::int32_t colourCount;
};

constexpr Shape shapes[] = {{8, 2}, {8, 4}, {8, 8}, {8, 16}, {12, 2}, {12, 4}};

// The index codec must agree with the tile codec the view uses, bit for bit, in every layout:
// random tiles decode to the indices of the tile's picture, written with a row stride wider
// than the tile, and encode back to the same bytes.
TEST(TilePixels, AgreeWithTheTileCodecInEveryLayout)
{
    std::mt19937 random(7);
    for (const Shape& shape : shapes) {
        const PixelFormat& format = *formatFor(shape.colourCount);
        const TileLayout& layout = *tileLayoutFor(shape.rows, 8, format);
        for (int round = 0; round < 200; ++round) {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(layout.bytes));
            for (auto& b : bytes) {
                b = static_cast<std::uint8_t>(random());
            }
            const Document document = documentWith(bytes);
            Tile tile;
            tile.build(shape.rows, 8, 0, 0, 1.0, 1);
            ASSERT_TRUE(decodeTile(tile, 0, format, document));

            constexpr std::ptrdiff_t stride = 21;
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride * shape.rows), 0xEE);
            decodeTilePixels(layout, bytes.data(), pixels.data() + 3, stride);
            for (std::int32_t r = 0; r < shape.rows; ++r) {
                for (std::int32_t c = 0; c < 8; ++c) {
                    ASSERT_EQ(pixels[static_cast<std::size_t>(r * stride + 3 + c)],
                              tile.index(r, c))
                        << layout.bitsPerPixel << " bpp, " << shape.rows << " rows, r " << r
                        << " c " << c;
                }
                // Nothing outside the tile's 8 columns is touched.
                EXPECT_EQ(pixels[static_cast<std::size_t>(r * stride + 2)], 0xEE);
                EXPECT_EQ(pixels[static_cast<std::size_t>(r * stride + 11)], 0xEE);
            }

            std::vector<std::uint8_t> encoded(bytes.size(), 0x5A);
            encodeTilePixels(layout, pixels.data() + 3, stride, encoded.data());
            ASSERT_EQ(encoded, bytes) << layout.bitsPerPixel << " bpp, " << shape.rows << " rows";
        }
    }
}

// Index bits above the format's depth are dropped: index 5 in 1 bpp is a set bit, index 6 a
// clear one.
TEST(TilePixels, EncodingDropsIndexBitsAboveTheDepth)
{
    const TileLayout& layout = *tileLayoutFor(8, 8, *formatFor(2));
    std::vector<std::uint8_t> pixels(64, 6);
    pixels[0] = 5;
    pixels[1] = 15;
    std::vector<std::uint8_t> bytes(8, 0xFF);
    encodeTilePixels(layout, pixels.data(), 8, bytes.data());
    EXPECT_EQ(bytes[0], 0xC0);
    for (std::size_t r = 1; r < 8; ++r) {
        EXPECT_EQ(bytes[r], 0x00) << r;
    }
}

// Layouts no file format of the combo uses yet: the packed ones, both nibble orders, and eight
// planes. Row 1 of each tile holds known bytes (every other byte 0); the indices of that row are
// worked out by hand.
constexpr TileLayout packed4High = packedLayout(8, 4, false);
constexpr TileLayout packed4Low = packedLayout(8, 4, true);
constexpr TileLayout packed8 = packedLayout(8, 8, false);
// Plane pairs interleaved row by row, four pairs of 16 bytes.
constexpr TileLayout planar8 =
    planarLayout(8, 8, 64, {0, 1, 16, 17, 32, 33, 48, 49}, {2, 2, 2, 2, 2, 2, 2, 2});

TEST(TilePixels, PackedAndEightPlaneLayoutsDecodeKnownBytesAndEncodeThemBack)
{
    struct Case {
        const char* name;
        const TileLayout& layout;
        std::int32_t bytes;
        std::vector<std::pair<std::int32_t, std::uint8_t>> row1Bytes; // position, value
        std::vector<std::uint8_t> row1Indices;
    };
    const Case cases[] = {
        {"4 bit, high nibble first",
         packed4High,
         32,
         {{4, 0x12}, {5, 0x34}, {6, 0xF0}, {7, 0x0E}},
         {1, 2, 3, 4, 15, 0, 0, 14}},
        {"4 bit, low nibble first",
         packed4Low,
         32,
         {{4, 0x12}, {5, 0x34}, {6, 0xF0}, {7, 0x0E}},
         {2, 1, 4, 3, 0, 15, 14, 0}},
        {"8 bit, a byte a pixel",
         packed8,
         64,
         {{8, 0x01}, {9, 0x80}, {10, 0xFF}, {15, 0x7E}},
         {1, 128, 255, 0, 0, 0, 0, 126}},
        // Row 1's planes: 0 at byte 2, 1 at 3, 2 at 18, 3 at 19, 4 at 34, 5 at 35, 6 at 50,
        // 7 at 51. Pixel 0 has planes 0 and 7 (129), pixel 1 plane 1 (2), pixel 7 planes 2..6
        // (124), pixel 3 every plane (255).
        {"8 planes",
         planar8,
         64,
         {{2, 0x90},
          {3, 0x50},
          {18, 0x11},
          {19, 0x11},
          {34, 0x11},
          {35, 0x11},
          {50, 0x11},
          {51, 0x90}},
         {129, 2, 0, 255, 0, 0, 0, 124}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.layout.bytes, c.bytes);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(c.bytes), 0);
        for (const auto& [at, value] : c.row1Bytes) {
            bytes[static_cast<std::size_t>(at)] = value;
        }
        std::vector<std::uint8_t> pixels(64, 0xEE);
        decodeTilePixels(c.layout, bytes.data(), pixels.data(), 8);
        for (std::int32_t r = 0; r < 8; ++r) {
            const std::vector<std::uint8_t> row(pixels.begin() + 8 * r, pixels.begin() + 8 * r + 8);
            EXPECT_EQ(row, r == 1 ? c.row1Indices : std::vector<std::uint8_t>(8, 0)) << "row " << r;
        }

        std::vector<std::uint8_t> encoded(bytes.size(), 0x5A);
        encodeTilePixels(c.layout, pixels.data(), 8, encoded.data());
        EXPECT_EQ(encoded, bytes);
    }
}

// Random tiles in those layouts, and random pictures back: the two directions are inverses.
TEST(TilePixels, PackedAndEightPlaneLayoutsRoundTripRandomTiles)
{
    std::mt19937 random(11);
    for (const TileLayout* layout : {&packed4High, &packed4Low, &packed8, &planar8}) {
        SCOPED_TRACE(layout->bitsPerPixel);
        for (int round = 0; round < 50; ++round) {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(layout->bytes));
            for (auto& b : bytes) {
                b = static_cast<std::uint8_t>(random());
            }
            std::vector<std::uint8_t> pixels(64);
            decodeTilePixels(*layout, bytes.data(), pixels.data(), 8);
            std::vector<std::uint8_t> encoded(bytes.size());
            encodeTilePixels(*layout, pixels.data(), 8, encoded.data());
            ASSERT_EQ(encoded, bytes);

            const std::uint8_t mask = layout->bitsPerPixel == 8 ? 0xFF : 0x0F;
            for (auto& p : pixels) {
                p = static_cast<std::uint8_t>(random() & mask);
            }
            std::vector<std::uint8_t> decoded(64);
            encodeTilePixels(*layout, pixels.data(), 8, encoded.data());
            decodeTilePixels(*layout, encoded.data(), decoded.data(), 8);
            ASSERT_EQ(decoded, pixels);
        }
    }
}

} // namespace
} // namespace tess
