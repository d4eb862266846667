#include "exchange/bmp_reader.h"
#include "exchange/bmp_writer.h"
#include "exchange/exchange_test_support.h"
#include "exchange/tile_bmp.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

using test::pictureOf;
using test::TempDir;

class TileBmp : public ::testing::Test {
  protected:
    // Palette entries 0..15 spread over a picture so every pixel's index tells where it came
    // from.
    static int entryAt(std::int32_t r, std::int32_t c) { return (r * 3 + c) % 16; }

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

    // The picture of a file, rows x columns in `colourCount` colours; empty when refused.
    Picture imported(const std::string& name, std::int32_t rows, std::int32_t columns,
                     int colourCount = 16) const
    {
        const std::optional<Picture> picture =
            importBmp(name, rows, columns, colourCount, palette, log());
        EXPECT_TRUE(picture.has_value()) << name;
        return picture.value_or(Picture());
    }

    TempDir dir;
    Palette palette = test::defaultPalette();
    static constexpr int nearestBlack = 0; // palette entry 0, (0, 0, 1)
};

TEST_F(TileBmp, ExportWritesThePictureUpright)
{
    // A palette of the default sixteen and a pure red as index 16.
    palette.release();
    for (int i = 0; i < 16; ++i) {
        palette.append(defaultPaletteColour(i));
    }
    palette.append(0x000000FF);
    Picture picture = pictureOf(8, 8, entryAt);
    picture.set(7, 0, 16); // bottom-left
    picture.set(7, 1, 40); // an index the palette has no entry for is written black
    ASSERT_TRUE(exportBmp(picture, palette, path("t.bmp")));
    const auto bytes = test::readBytes(path("t.bmp"));
    ASSERT_EQ(bytes.size(), 246u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 54, bytes.begin() + 60),
              (std::vector<std::uint8_t>{0, 0, 255, 0, 0, 0}));
    // The last pixel is the top-right one.
    const Colour topRight = palette[picture.at(0, 7)];
    EXPECT_EQ(bytes[243], blueOf(topRight));
    EXPECT_EQ(bytes[244], greenOf(topRight));
    EXPECT_EQ(bytes[245], redOf(topRight));

    ASSERT_TRUE(exportBmp(pictureOf(12, 8, entryAt), palette, path("tall.bmp")));
    EXPECT_EQ(test::readBytes(path("tall.bmp")).size(), 342u);
}

TEST_F(TileBmp, ExportThenImportReproducesThePicture)
{
    for (const int rows : {8, 12}) {
        const Picture source = pictureOf(rows, 8, entryAt);
        ASSERT_TRUE(exportBmp(source, palette, path("t.bmp")));
        EXPECT_EQ(imported(path("t.bmp"), rows, 8), source) << rows << " rows";
    }
}

TEST_F(TileBmp, ALargerPictureGivesItsBottomLeftPart)
{
    // 16 x 16: pixel (x, y) is entry (x + y) % 16; the tile takes x < 8, y < 8.
    writePicture("big.bmp", 16, 16, [&](auto x, auto y) { return palette[(x + y) % 16]; });
    EXPECT_EQ(imported(path("big.bmp"), 8, 8),
              pictureOf(8, 8, [](auto r, auto c) { return (c + (7 - r)) % 16; }));
}

TEST_F(TileBmp, ASmallerPictureFillsTheBottomLeftAndTheRestIsNearestToBlack)
{
    writePicture("small.bmp", 4, 4, [&](auto, auto) { return palette[1]; });
    const Picture picture = imported(path("small.bmp"), 8, 8);
    int fromPicture = 0;
    for (std::int32_t r = 0; r < 8; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            const bool inPicture = r >= 4 && c < 4;
            EXPECT_EQ(picture.at(r, c), inPicture ? 1 : nearestBlack);
            fromPicture += inPicture ? 1 : 0;
        }
    }
    EXPECT_EQ(fromPicture, 16);
}

TEST_F(TileBmp, AnEightByEightPictureLandsInTheBottomRowsOfAnEightByTwelveTile)
{
    const Picture source = pictureOf(8, 8, entryAt);
    ASSERT_TRUE(exportBmp(source, palette, path("t.bmp")));
    const Picture tall = imported(path("t.bmp"), 12, 8);
    for (std::int32_t r = 0; r < 12; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            const int expected = r < 4 ? nearestBlack : source.at(r - 4, c);
            EXPECT_EQ(tall.at(r, c), expected) << r << "," << c;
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
        int expected;
    };
    const Case cases[] = {
        {rgb(128, 128, 127), 2, 0}, {rgb(128, 128, 128), 2, 1}, {rgb(127, 127, 127), 2, 0},
        {rgb(128, 128, 128), 4, 2}, {rgb(255, 0, 0), 2, 0},     {rgb(255, 0, 0), 16, 5},
        {rgb(0, 0, 255), 8, 0},     {rgb(0, 0, 255), 16, 13},
    };
    for (const Case& c : cases) {
        writePicture("p.bmp", 8, 8, [&](auto, auto) { return c.pixel; });
        EXPECT_EQ(imported(path("p.bmp"), 8, 8, c.colourCount).at(3, 3), c.expected)
            << std::hex << c.pixel << " with " << std::dec << c.colourCount << " colours";
    }
}

// Where the palette repeats a colour, a pixel of that colour takes the first entry of it.
TEST_F(TileBmp, ARepeatedPaletteColourImportsAsItsFirstEntry)
{
    palette[6] = palette[1];
    ASSERT_TRUE(exportBmp(Picture(8, 8, 6), palette, path("t.bmp")));
    EXPECT_EQ(imported(path("t.bmp"), 8, 8), Picture(8, 8, 1));
}

TEST_F(TileBmp, AnImportFromAnotherToolsFileKeepsItsOrientation)
{
    // ImageMagick's 3 x 2 file: top row red, green, blue over three dark greys.
    const Picture picture = imported(test::exchangeFixture("standard", "magick_3x2_v5.bmp"), 2, 3);
    EXPECT_EQ(picture.at(0, 0), 5);  // red
    EXPECT_EQ(picture.at(0, 1), 11); // green
    EXPECT_EQ(picture.at(0, 2), 13); // blue
    EXPECT_EQ(picture.at(1, 0), 0);
}

// A rejected or unreadable file used to paint the tile black (or from unset bytes); now nothing
// comes back and the caller learns why.
TEST_F(TileBmp, ARejectedOrMissingFileGivesNoPicture)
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
        BmpReadStatus status = BmpReadStatus::Ok;
        EXPECT_FALSE(importBmp(c.path, 8, 8, 16, palette, log(), &status).has_value()) << c.path;
        EXPECT_EQ(status, c.status) << c.path;
    }
    // The depth rejection still leaves its header dump.
    EXPECT_NE(test::readText(log()).find("Bits per pixel: 8\n"), std::string::npos);
}

TEST_F(TileBmp, ExportToAPathThatCannotBeWrittenLeavesNothing)
{
    EXPECT_FALSE(exportBmp(pictureOf(8, 8, entryAt), palette, path("no/such/folder/t.bmp")));
    EXPECT_FALSE(test::pathExists(path("no")));
}

} // namespace
} // namespace tess
