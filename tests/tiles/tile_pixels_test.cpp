#include "tile_fixtures.h"

#include "tiles/codec.h"
#include "tiles/tile_pixels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tess {
namespace {

using test::defaultPalette;
using test::documentWith;

struct Shape {
    std::int32_t rows;
    std::int32_t colourCount;
};

constexpr Shape shapes[] = {{8, 2}, {8, 4}, {8, 8}, {8, 16}, {12, 2}, {12, 4}};

// The index codec must agree with the tile codec the editor uses, bit for bit, in every layout:
// random tiles decode to the indices of the tile's cell colours, written with a row stride wider
// than the tile, and encode back to the same bytes.
TEST(TilePixels, AgreeWithTheTileCodecInEveryLayout)
{
    const Palette palette = defaultPalette();
    std::mt19937 random(7);
    for (const Shape& shape : shapes) {
        const TileLayout& layout = *tileLayoutFor(shape.rows, 8, shape.colourCount);
        for (int round = 0; round < 200; ++round) {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(layout.bytes));
            for (auto& b : bytes) {
                b = static_cast<std::uint8_t>(random());
            }
            const Document document = documentWith(bytes);
            Tile tile;
            tile.build(shape.rows, 8, 0, 0, 1.0, 1, 0x00010000);
            ASSERT_TRUE(decodeTile(tile, 0, shape.colourCount, document, palette));

            constexpr std::ptrdiff_t stride = 21;
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride * shape.rows), 0xEE);
            decodeTilePixels(layout, bytes.data(), pixels.data() + 3, stride);
            for (std::int32_t r = 0; r < shape.rows; ++r) {
                for (std::int32_t c = 0; c < 8; ++c) {
                    ASSERT_EQ(pixels[static_cast<std::size_t>(r * stride + 3 + c)],
                              paletteIndexOf(palette, tile.cell(r, c).colour))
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

// Index bits above the format's depth are dropped, as the tile encoder drops them: index 5 in
// 1 bpp is a set bit, index 6 a clear one.
TEST(TilePixels, EncodingDropsIndexBitsAboveTheDepth)
{
    const TileLayout& layout = *tileLayoutFor(8, 8, 2);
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

} // namespace
} // namespace tess
