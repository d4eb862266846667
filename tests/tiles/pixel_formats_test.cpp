#include "tiles/tile_format.h"
#include "tiles/tile_pixels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tess {
namespace {

// One known tile of a format, worked out by hand from the layout: the rows of its picture that are
// not all index 0, and the bytes of the tile that are not 0.
struct KnownTile {
    const char* format;
    std::int32_t bytes;
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> rows; // row, its 8 indices
    std::vector<std::pair<std::int32_t, std::uint8_t>> data;              // position, value
};

// Two pictures are shared by several formats, so that the same picture shows how their layouts
// differ: index 8 at the left and 15 at the right of row 0, index 9 second in row 3.
const std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> sixteenColours = {
    {0, {8, 0, 0, 0, 0, 0, 0, 15}},
    {3, {0, 9, 0, 0, 0, 0, 0, 0}},
};
const std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> fourColours = {
    {0, {1, 2, 3, 0, 0, 0, 0, 0}},
    {7, {0, 0, 0, 0, 0, 0, 0, 3}},
};

const std::vector<KnownTile>& knownTiles()
{
    static const std::vector<KnownTile> tiles = {
        // A byte per row.
        {"snes1",
         8,
         {{0, {1, 0, 0, 0, 0, 0, 0, 1}}, {7, {0, 1, 1, 1, 1, 1, 1, 0}}},
         {{0, 0x81}, {7, 0x7E}}},
        // Row r: plane 0 at 2r, plane 1 at 2r + 1.
        {"snes2", 16, fourColours, {{0, 0xA0}, {1, 0x60}, {14, 0x01}, {15, 0x01}}},
        // Planes 0/1 interleaved, plane 2 of row r at 16 + r.
        {"snes3",
         24,
         {{0, {4, 5, 6, 7, 1, 2, 3, 0}}, {5, {0, 0, 0, 0, 0, 0, 0, 4}}},
         {{0, 0x5A}, {1, 0x36}, {16, 0xF0}, {21, 0x01}}},
        // Planes 0/1 at 2r, 2r + 1; planes 2/3 at 16 + 2r, 17 + 2r.
        {"snes4",
         32,
         sixteenColours,
         {{0, 0x01}, {1, 0x01}, {16, 0x01}, {17, 0x81}, {6, 0x40}, {23, 0x40}}},
        // Plane 0 of row r at r, plane 1 at 8 + r.
        {"nes", 16, fourColours, {{0, 0xA0}, {8, 0x60}, {7, 0x01}, {15, 0x01}}},
        // Row r at 4r: planes 0, 1, 2, 3.
        {"sms",
         32,
         sixteenColours,
         {{0, 0x01}, {1, 0x01}, {2, 0x01}, {3, 0x81}, {12, 0x40}, {15, 0x40}}},
        // Row r at 4r, two pixels a byte, the left one in the high nibble.
        {"md",
         32,
         {{0, {8, 0, 0, 0, 0, 0, 0, 15}},
          {1, {1, 2, 3, 4, 5, 6, 7, 10}},
          {3, {0, 9, 0, 0, 0, 0, 0, 0}}},
         {{0, 0x80}, {3, 0x0F}, {4, 0x12}, {5, 0x34}, {6, 0x56}, {7, 0x7A}, {12, 0x09}}},
        // The same with the left pixel in the low nibble.
        {"gba4",
         32,
         {{0, {8, 0, 0, 0, 0, 0, 0, 15}},
          {1, {1, 2, 3, 4, 5, 6, 7, 10}},
          {3, {0, 9, 0, 0, 0, 0, 0, 0}}},
         {{0, 0x08}, {3, 0xF0}, {4, 0x21}, {5, 0x43}, {6, 0x65}, {7, 0xA7}, {12, 0x90}}},
        // Plane pair k of row r at 16k + 2r, 16k + 2r + 1. Row 0: 128 is plane 7 alone, 255 every
        // plane; row 2: 0x55 is planes 0, 2, 4 and 6.
        {"snes8",
         64,
         {{0, {128, 0, 0, 0, 0, 0, 0, 255}}, {2, {0, 0, 0x55, 0, 0, 0, 0, 0}}},
         {{0, 0x01},
          {1, 0x01},
          {16, 0x01},
          {17, 0x01},
          {32, 0x01},
          {33, 0x01},
          {48, 0x01},
          {49, 0x81},
          {4, 0x20},
          {20, 0x20},
          {36, 0x20},
          {52, 0x20}}},
        // A byte a pixel, row by row.
        {"gba8",
         64,
         {{0, {128, 0, 0, 0, 0, 0, 0, 255}},
          {2, {0, 0, 0x55, 0, 0, 0, 0, 0}},
          {7, {1, 2, 3, 4, 5, 6, 7, 200}}},
         {{0, 0x80},
          {7, 0xFF},
          {18, 0x55},
          {56, 1},
          {57, 2},
          {58, 3},
          {59, 4},
          {60, 5},
          {61, 6},
          {62, 7},
          {63, 200}}},
    };
    return tiles;
}

std::vector<std::uint8_t> bytesOf(const KnownTile& tile)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(tile.bytes), 0);
    for (const auto& [at, value] : tile.data) {
        bytes[static_cast<std::size_t>(at)] = value;
    }
    return bytes;
}

std::vector<std::uint8_t> pictureOf(const KnownTile& tile)
{
    std::vector<std::uint8_t> pixels(64, 0);
    for (const auto& [row, indices] : tile.rows) {
        std::copy(indices.begin(), indices.end(), pixels.begin() + 8 * row);
    }
    return pixels;
}

TEST(PixelFormats, EveryFormatHasAKnownTile)
{
    ASSERT_EQ(knownTiles().size(), pixelFormats.size());
    for (std::size_t k = 0; k < pixelFormats.size(); ++k) {
        EXPECT_STREQ(knownTiles()[k].format, pixelFormats[k].name);
    }
}

TEST(PixelFormats, KnownTilesDecodeAndEncodeByteExact)
{
    for (const KnownTile& known : knownTiles()) {
        SCOPED_TRACE(known.format);
        const PixelFormat* format = formatNamed(known.format);
        ASSERT_NE(format, nullptr);
        const TileLayout& layout = *format->layout(0);
        ASSERT_EQ(layout.bytes, known.bytes);
        EXPECT_EQ(format->bytesPerTile(0), known.bytes);
        const std::vector<std::uint8_t> bytes = bytesOf(known);
        const std::vector<std::uint8_t> picture = pictureOf(known);

        std::vector<std::uint8_t> decoded(64, 0xEE);
        decodeTilePixels(layout, bytes.data(), decoded.data(), 8);
        for (std::int32_t r = 0; r < 8; ++r) {
            EXPECT_EQ(
                std::vector<std::uint8_t>(decoded.begin() + 8 * r, decoded.begin() + 8 * r + 8),
                std::vector<std::uint8_t>(picture.begin() + 8 * r, picture.begin() + 8 * r + 8))
                << "row " << r;
        }

        std::vector<std::uint8_t> encoded(bytes.size(), 0x5A);
        encodeTilePixels(layout, picture.data(), 8, encoded.data());
        EXPECT_EQ(encoded, bytes);
    }
}

// Random bytes decode and encode back unchanged, and random pictures within the format's colours
// encode and decode back unchanged, in every format and tile size it has.
TEST(PixelFormats, EveryFormatRoundTripsRandomTilesByteExact)
{
    std::mt19937 random(17);
    for (const PixelFormat& format : pixelFormats) {
        for (std::int32_t size = 0; size < 2; ++size) {
            const TileLayout* layout = format.layout(size);
            if (!layout) {
                continue;
            }
            SCOPED_TRACE(std::string(format.name) + (size == 1 ? " 8x12" : " 8x8"));
            const auto pixelCount = static_cast<std::size_t>(8 * layout->rows);
            for (int round = 0; round < 100; ++round) {
                std::vector<std::uint8_t> bytes(static_cast<std::size_t>(layout->bytes));
                for (auto& b : bytes) {
                    b = static_cast<std::uint8_t>(random());
                }
                std::vector<std::uint8_t> pixels(pixelCount);
                decodeTilePixels(*layout, bytes.data(), pixels.data(), 8);
                std::vector<std::uint8_t> encoded(bytes.size());
                encodeTilePixels(*layout, pixels.data(), 8, encoded.data());
                ASSERT_EQ(encoded, bytes);

                for (auto& p : pixels) {
                    p = static_cast<std::uint8_t>(random() %
                                                  static_cast<unsigned>(format.colourCount));
                }
                std::vector<std::uint8_t> decoded(pixelCount);
                encodeTilePixels(*layout, pixels.data(), 8, encoded.data());
                decodeTilePixels(*layout, encoded.data(), decoded.data(), 8);
                ASSERT_EQ(decoded, pixels);
            }
        }
    }
}

TEST(PixelFormats, NamesAliasesAndTheirColoursAndSizes)
{
    struct Case {
        const char* name;
        const char* format; // null: no such format
        std::int32_t colours;
        bool tall;
    };
    const Case cases[] = {
        {"snes1", "snes1", 2, true},    {"1bpp", "snes1", 2, true},
        {"snes2", "snes2", 4, true},    {"gb", "snes2", 4, true},
        {"snes3", "snes3", 8, false},   {"snes4", "snes4", 16, false},
        {"nes", "nes", 4, false},       {"sms", "sms", 16, false},
        {"md", "md", 16, false},        {"gba4", "gba4", 16, false},
        {"snes8", "snes8", 256, false}, {"gba8", "gba8", 256, false},
        {"mode7", "gba8", 256, false},  {"NES", nullptr, 0, false},
        {"", nullptr, 0, false},        {"snes", nullptr, 0, false},
        {"gba", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelFormat* format = formatNamed(c.name);
        if (!c.format) {
            EXPECT_EQ(format, nullptr);
            continue;
        }
        ASSERT_NE(format, nullptr);
        EXPECT_STREQ(format->name, c.format);
        EXPECT_EQ(format->colourCount, c.colours);
        EXPECT_EQ(1 << format->bitsPerPixel, c.colours);
        EXPECT_EQ(format->offeredAt(1), c.tall);
    }
    // --bpp's colour counts still find the SNES formats first.
    EXPECT_STREQ(formatFor(4)->name, "snes2");
    EXPECT_STREQ(formatFor(16)->name, "snes4");
    EXPECT_STREQ(formatFor(256)->name, "snes8");
}

} // namespace
} // namespace tess
