#include "exchange/bmp_reader.h"
#include "exchange/bmp_writer.h"
#include "exchange/exchange_test_support.h"
#include "exchange/tile_bmp.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

using test::buildTile;
using test::TempDir;
using test::tileColours;

class TileBmp : public ::testing::Test {
  protected:
    // Palette entries 0..15 spread over a tile so every cell's colour tells where it came from.
    Colour entryAt(std::int32_t r, std::int32_t c) const { return palette[(r * 3 + c) % 16]; }

    std::string path(const std::string& name) const { return dir.file(name); }
    std::string log() const { return dir.file("errorlog.txt"); }

    // A picture file of width x height whose pixel (x, y from the bottom) is `colourOf(x, y)`.
    void writePicture(const std::string& name, std::int32_t width, std::int32_t height,
                      const std::function<Colour(std::int32_t, std::int32_t)>& colourOf) const
    {
        BmpImage image = *BmpImage::forWriting(width, height);
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                image.setPixel(x, y, colourOf(x, y));
            }
        }
        ASSERT_TRUE(writeBmp(image, path(name)));
    }

    TempDir dir;
    Palette palette = test::defaultPalette();
    Colour nearestBlack = 0x00010000; // palette entry 0
};

TEST_F(TileBmp, ExportWritesTheTileUpright)
{
    Tile tile;
    buildTile(tile, 8, 8, [&](auto r, auto c) { return entryAt(r, c); });
    tile.cell(7, 0).colour = 0x000000FF; // bottom-left: pure red
    ASSERT_TRUE(exportBmp(tile, path("t.bmp")));
    const auto bytes = test::readBytes(path("t.bmp"));
    ASSERT_EQ(bytes.size(), 246u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 54, bytes.begin() + 57),
              (std::vector<std::uint8_t>{0, 0, 255}));
    // The last pixel is the top-right cell.
    const Colour topRight = tile.cell(0, 7).colour;
    EXPECT_EQ(bytes[243], blueOf(topRight));
    EXPECT_EQ(bytes[244], greenOf(topRight));
    EXPECT_EQ(bytes[245], redOf(topRight));

    Tile tall;
    buildTile(tall, 12, 8, [&](auto r, auto c) { return entryAt(r, c); });
    ASSERT_TRUE(exportBmp(tall, path("tall.bmp")));
    EXPECT_EQ(test::readBytes(path("tall.bmp")).size(), 342u);
}

TEST_F(TileBmp, ExportThenImportReproducesTheTile)
{
    for (const int rows : {8, 12}) {
        Tile source;
        buildTile(source, rows, 8, [&](auto r, auto c) { return entryAt(r, c); });
        ASSERT_TRUE(exportBmp(source, path("t.bmp")));
        Tile target;
        buildTile(target, rows, 8, [](auto, auto) { return Colour{0x00FFFFFF}; });
        ASSERT_TRUE(importBmp(target, path("t.bmp"), 16, palette, log()));
        EXPECT_EQ(tileColours(target), tileColours(source)) << rows << " rows";
    }
}

TEST_F(TileBmp, ALargerPictureGivesItsBottomLeftPart)
{
    // 16 x 16: pixel (x, y) is entry (x + y) % 16; the tile takes x < 8, y < 8.
    writePicture("big.bmp", 16, 16, [&](auto x, auto y) { return palette[(x + y) % 16]; });
    Tile tile;
    buildTile(tile, 8, 8, [](auto, auto) { return Colour{0}; });
    ASSERT_TRUE(importBmp(tile, path("big.bmp"), 16, palette, log()));
    for (std::int32_t r = 0; r < 8; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            EXPECT_EQ(tile.cell(r, c).colour, palette[(c + (7 - r)) % 16]) << r << "," << c;
        }
    }
}

TEST_F(TileBmp, ASmallerPictureFillsTheBottomLeftAndTheRestIsNearestToBlack)
{
    writePicture("small.bmp", 4, 4, [&](auto, auto) { return palette[1]; });
    Tile tile;
    buildTile(tile, 8, 8, [&](auto, auto) { return palette[5]; });
    ASSERT_TRUE(importBmp(tile, path("small.bmp"), 16, palette, log()));
    int fromPicture = 0;
    for (std::int32_t r = 0; r < 8; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            const bool inPicture = r >= 4 && c < 4;
            EXPECT_EQ(tile.cell(r, c).colour, inPicture ? palette[1] : nearestBlack);
            fromPicture += inPicture ? 1 : 0;
        }
    }
    EXPECT_EQ(fromPicture, 16);
}

TEST_F(TileBmp, AnEightByEightPictureLandsInTheBottomRowsOfAnEightByTwelveTile)
{
    Tile source;
    buildTile(source, 8, 8, [&](auto r, auto c) { return entryAt(r, c); });
    ASSERT_TRUE(exportBmp(source, path("t.bmp")));
    Tile tall;
    buildTile(tall, 12, 8, [&](auto, auto) { return palette[9]; });
    ASSERT_TRUE(importBmp(tall, path("t.bmp"), 16, palette, log()));
    for (std::int32_t r = 0; r < 12; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            const Colour expected = r < 4 ? nearestBlack : source.cell(r - 4, c).colour;
            EXPECT_EQ(tall.cell(r, c).colour, expected) << r << "," << c;
        }
    }
}

TEST_F(TileBmp, ColoursAreReducedToTheNearestOfTheFormatsEntries)
{
    // Entry 0 is (0, 0, 1), entry 1 white. (128, 128, 127) is 382 from both: the lower entry
    // wins. (128, 128, 128) is 383 from entry 0 and 381 from white.
    struct Case {
        Colour pixel;
        int colourCount;
        Colour expected;
    };
    const Case cases[] = {
        {rgb(128, 128, 127), 2, palette[0]}, {rgb(128, 128, 128), 2, palette[1]},
        {rgb(127, 127, 127), 2, palette[0]}, {rgb(128, 128, 128), 4, palette[2]},
        {rgb(255, 0, 0), 2, palette[0]},     {rgb(255, 0, 0), 16, palette[5]},
        {rgb(0, 0, 255), 8, palette[0]},     {rgb(0, 0, 255), 16, palette[13]},
    };
    for (const Case& c : cases) {
        writePicture("p.bmp", 8, 8, [&](auto, auto) { return c.pixel; });
        Tile tile;
        buildTile(tile, 8, 8, [](auto, auto) { return Colour{0x123456}; });
        ASSERT_TRUE(importBmp(tile, path("p.bmp"), c.colourCount, palette, log()));
        EXPECT_EQ(tile.cell(3, 3).colour, c.expected)
            << std::hex << c.pixel << " with " << std::dec << c.colourCount << " colours";
    }
}

TEST_F(TileBmp, AnImportFromAnotherToolsFileKeepsItsOrientation)
{
    // ImageMagick's 3 x 2 file: top row red, green, blue over three dark greys.
    Tile tile;
    buildTile(tile, 2, 3, [](auto, auto) { return Colour{0x123456}; });
    ASSERT_TRUE(importBmp(tile, test::exchangeFixture("standard", "magick_3x2_v5.bmp"), 16, palette,
                          log()));
    EXPECT_EQ(tile.cell(0, 0).colour, palette[5]);  // red
    EXPECT_EQ(tile.cell(0, 1).colour, palette[11]); // green
    EXPECT_EQ(tile.cell(0, 2).colour, palette[13]); // blue
    EXPECT_EQ(tile.cell(1, 0).colour, palette[0]);
}

// A rejected or unreadable file used to paint the tile black (or from unset bytes); now the
// tile keeps its picture and the caller learns why.
TEST_F(TileBmp, ARejectedOrMissingFileLeavesTheTileAsItWas)
{
    struct Case {
        std::string path;
        BmpReadStatus status;
    };
    const Case cases[] = {
        {test::exchangeFixture("malformed", "depth_8.bmp"), BmpReadStatus::WrongDepth},
        {test::exchangeFixture("malformed", "huge_dimensions.bmp"), BmpReadStatus::TooLarge},
        {test::exchangeFixture("malformed", "truncated_header.bmp"),
         BmpReadStatus::TruncatedHeader},
        {path("missing.bmp"), BmpReadStatus::CannotOpen},
    };
    for (const Case& c : cases) {
        Tile tile;
        buildTile(tile, 8, 8, [&](auto r, auto col) { return entryAt(r, col); });
        const auto before = tileColours(tile);
        BmpReadStatus status = BmpReadStatus::Ok;
        EXPECT_FALSE(importBmp(tile, c.path, 16, palette, log(), &status)) << c.path;
        EXPECT_EQ(status, c.status) << c.path;
        EXPECT_EQ(tileColours(tile), before) << c.path;
    }
    // The depth rejection still leaves its header dump.
    EXPECT_NE(test::readText(log()).find("Bits per pixel: 8\n"), std::string::npos);
}

TEST_F(TileBmp, ExportToAPathThatCannotBeWrittenLeavesNothing)
{
    Tile tile;
    buildTile(tile, 8, 8, [&](auto r, auto c) { return entryAt(r, c); });
    EXPECT_FALSE(exportBmp(tile, path("no/such/folder/t.bmp")));
    EXPECT_FALSE(test::pathExists(path("no")));
}

} // namespace
} // namespace tess
