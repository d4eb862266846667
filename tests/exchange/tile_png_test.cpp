/*
 * Tests the PNG exchange of tile pictures. encodeTilePng writes a picture as an indexed PNG of the
 * format's colours. pictureFromPng and importPng read a PNG back into a tile of a given size,
 * either keeping the stored indices or mapping each colour to the nearest palette entry. Most
 * tests build the PNG bytes in memory with test::pngOf, from a PngLayout changed by layoutWith,
 * and check either the picture or the exact refusal sentence under both PngIndices modes. Fixture
 * files under png/ cover pictures from other programs and malformed files, and the table of
 * malformed files is checked against that directory.
 */
#include "exchange/bmp_writer.h"
#include "exchange/exchange_test_support.h"
#include "exchange/png_image.h"
#include "exchange/png_test_support.h"
#include "exchange/tile_bmp.h"
#include "exchange/tile_png.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tess {
namespace {

// The palette every test uses unless it builds its own. Pictures hold indices into it, and
// nearestPaletteIndex searches its first `count` entries.
const Palette palette = test::defaultPalette();

std::string pngFixture(const std::string& name)
{
    // Resolves a fixture under the png/ directory of the exchange fixtures, including names such
    // as "malformed/empty.png".
    return test::exchangeFixture("png", name);
}

// The picture every fixture of png/ shows: pixel x, y has entry (x + 2y) % 16.
Picture fixturePattern(std::int32_t rows)
{
    // Example: row 2, column 3 gives (3 + 4) % 16 = 7. Row 8 starts again at entry 0, so a 12-row
    // picture repeats the pattern.
    return test::pictureOf(rows, 8, [](auto r, auto c) { return (c + 2 * r) % 16; });
}

// A layout changed from the defaults (8x8, 8-bit RGB) by `change`.
test::PngLayout layoutWith(const std::function<void(test::PngLayout&)>& change)
{
    test::PngLayout out;
    change(out);
    return out;
}

png_color pngColour(Colour colour)
{
    // Converts a Colour to libpng's three-byte entry through the program's channel accessors, so
    // the PNG palettes written here match `palette` exactly.
    return {redOf(colour), greenOf(colour), blueOf(colour)};
}

std::vector<png_color> pngPalette(int count)
{
    // These are the first `count` entries of the shared palette, as a PLTE chunk would hold them
    // for files whose palette is ours.
    std::vector<png_color> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(pngColour(palette[i]));
    }
    return out;
}

TEST(TilePng, ExportWritesAnIndexedPngOfTheFormatsColoursAndTheTilesSize)
{
    // The counts run from 2 to 256, and the 12-row case checks that the height follows the picture
    // rather than a fixed 8.
    for (const int count : {2, 4, 8, 16, 256}) {
        for (const std::int32_t rows : {8, 12}) {
            SCOPED_TRACE(std::to_string(count) + " colours, 8x" + std::to_string(rows));
            const Picture picture =
                test::pictureOf(rows, 8, [&](auto r, auto c) { return (7 * r + 5 * c) % count; });
            const auto bytes = encodeTilePng(picture, palette, count);
            ASSERT_TRUE(bytes.has_value());
            std::string error;
            const auto image = readPngBytes(*bytes, error);
            ASSERT_TRUE(image.has_value()) << error;
            EXPECT_TRUE(image->indexed);
            EXPECT_EQ(image->width, 8);
            EXPECT_EQ(image->height, rows);
            // The written palette holds exactly `count` entries, not a padded 256.
            ASSERT_EQ(image->palette.size(), static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(image->palette[static_cast<std::size_t>(i)], rgbaOf(palette[i])) << i;
            }
            // The stored indices equal the picture's own data read row after row, 8 to a row.
            EXPECT_EQ(image->indices,
                      std::vector<std::uint8_t>(picture.data(), picture.data() + 8 * rows));
            // And back: the very picture.
            const TakenPicture back =
                pictureFromPng(*bytes, rows, 8, count, palette, PngIndices::AsStored);
            ASSERT_TRUE(back.picture.has_value()) << back.error;
            EXPECT_EQ(*back.picture, picture);
        }
    }
}

// A palette row whose entries repeat a colour: only the indices tell the pixels apart.
TEST(TilePng, ImportKeepsAnIndexedFilesIndicesEvenWhenItsColoursRepeat)
{
    // There are 8 entries of one colour and then 8 of white, so no colour tells indices 0 to 7
    // apart.
    Palette repeating;
    for (int i = 0; i < 16; ++i) {
        repeating.append(i < 8 ? Colour{0x00336699} : Colour{0x00FFFFFF});
    }
    const Picture picture = test::pictureOf(8, 8, [](auto r, auto c) { return (r + c) % 16; });
    const auto bytes = encodeTilePng(picture, repeating, 16);
    ASSERT_TRUE(bytes.has_value());
    const TakenPicture kept = pictureFromPng(*bytes, 8, 8, 16, repeating, PngIndices::AsStored);
    ASSERT_TRUE(kept.picture.has_value()) << kept.error;
    EXPECT_EQ(*kept.picture, picture);
    // By colour, the first of the equal entries stands for all of them.
    const TakenPicture byColour = pictureFromPng(*bytes, 8, 8, 16, repeating, PngIndices::ByColour);
    ASSERT_TRUE(byColour.picture.has_value()) << byColour.error;
    EXPECT_EQ(*byColour.picture,
              test::pictureOf(8, 8, [](auto r, auto c) { return (r + c) % 16 < 8 ? 0 : 8; }));
}

TEST(TilePng, AnIndexAboveTheFormatsColoursIsExportedAsTheNearestColour)
{
    const Picture picture(8, 8, 13); // blue (0xFF0000 in the program's byte order)
    // The format has 4 colours, so index 13 cannot be written as stored.
    const auto bytes = encodeTilePng(picture, palette, 4);
    ASSERT_TRUE(bytes.has_value());
    const TakenPicture back = pictureFromPng(*bytes, 8, 8, 4, palette, PngIndices::AsStored);
    ASSERT_TRUE(back.picture.has_value()) << back.error;
    // Reading back as stored shows the exporter replaced 13 with the nearest of the first 4
    // entries, not a clipped or wrapped index.
    EXPECT_EQ(back.picture->at(0, 0), nearestPaletteIndex(palette, palette[13], 4));
}

// Pictures of other kinds, as paint programs write them: every pixel takes the nearest of the
// format's colours, as a BMP's does, whatever the depth, interlacing or gamma.
TEST(TilePng, OtherKindsOfPictureMapByColourAsABmpDoes)
{
    // Colours a little off the palette's, so the nearest search has work to do.
    const auto colourAt = [](std::uint32_t x, std::uint32_t y) {
        // The base colour follows the fixture pattern, so each pixel starts from one palette
        // entry.
        const Colour c = palette[static_cast<int>((x + 2 * y) % 16)];
        const auto off = [](std::uint8_t v) {
            // Each channel moves 8 toward the middle without wrapping. For example, 200 becomes
            // 192 and 3 becomes 11.
            return static_cast<unsigned>(v > 8 ? v - 8 : v + 8);
        };
        return std::vector<unsigned>{off(redOf(c)), off(greenOf(c)), off(blueOf(c))};
    };
    const auto widened = [&](std::uint32_t x, std::uint32_t y) {
        std::vector<unsigned> s = colourAt(x, y);
        for (unsigned& v : s) {
            // Multiplying by 257 repeats the byte, so 0x12 becomes 0x1212, and the high byte is
            // still the 8-bit value.
            v = v * 257; // the same colour in 16 bits
        }
        return s;
    };
    struct Case {
        const char* name;
        test::PngLayout layout;
    };
    // Each case changes the default layout only as its name says. Every case samples the same
    // off-palette colours, so all must give one picture.
    std::vector<Case> cases = {
        {"rgb", layoutWith([&](test::PngLayout& s) { s.samples = colourAt; })},
        {"rgb, 16 bits", layoutWith([&](test::PngLayout& s) {
             s.bitDepth = 16;
             s.samples = widened;
         })},
        {"rgb, interlaced", layoutWith([&](test::PngLayout& s) {
             s.interlaced = true;
             s.samples = colourAt;
         })},
        {"rgb, 16 bits, interlaced, gamma 1.0", layoutWith([&](test::PngLayout& s) {
             s.bitDepth = 16;
             s.interlaced = true;
             s.gamma = 1.0;
             s.samples = widened;
         })},
        {"rgba, opaque", layoutWith([&](test::PngLayout& s) {
             s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
             s.samples = [&](auto x, auto y) {
                 auto samples = colourAt(x, y);
                 samples.push_back(255);
                 return samples;
             };
         })},
        {"rgb with a colour key no pixel has", layoutWith([&](test::PngLayout& s) {
             // The key is red 1, green 2, blue 3. Since it matches no pixel, it must make nothing
             // transparent and cause no refusal.
             s.colourKey = png_color_16{0, 1, 2, 3, 0};
             s.samples = colourAt;
         })},
    };
    // The expected picture is the nearest of all 16 entries to each 8-bit colour. The 16-bit,
    // alpha and gamma cases must therefore reduce to exactly those 8-bit values.
    const int count = 16;
    Picture expected(8, 8);
    for (std::int32_t y = 0; y < 8; ++y) {
        for (std::int32_t x = 0; x < 8; ++x) {
            const auto s = colourAt(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            const Colour colour =
                rgb(static_cast<std::uint8_t>(s[0]), static_cast<std::uint8_t>(s[1]),
                    static_cast<std::uint8_t>(s[2]));
            expected.set(y, x, nearestPaletteIndex(palette, colour, count));
        }
    }
    // The BMP of the same colours gives the same picture.
    test::TempDir dir;
    auto bmp = BmpImage::forWriting(8, 8);
    for (std::int32_t y = 0; y < 8; ++y) {
        for (std::int32_t x = 0; x < 8; ++x) {
            const auto s = colourAt(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            // Picture row y is written at the writer's row 7 - y, so the BMP reads back in the
            // picture's own row order.
            bmp->setPixel(x, 7 - y,
                          rgb(static_cast<std::uint8_t>(s[0]), static_cast<std::uint8_t>(s[1]),
                              static_cast<std::uint8_t>(s[2])));
        }
    }
    ASSERT_TRUE(writeBmp(*bmp, dir.file("same.bmp")));
    EXPECT_EQ(importBmp(dir.file("same.bmp"), 8, 8, count, palette, ""), expected);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = test::pngOf(c.layout);
        ASSERT_FALSE(bytes.empty());
        // Both modes must give the same result, because a file without a palette has no stored
        // indices to keep.
        for (const PngIndices mode : {PngIndices::AsStored, PngIndices::ByColour}) {
            const TakenPicture taken = pictureFromPng(bytes, 8, 8, count, palette, mode);
            ASSERT_TRUE(taken.picture.has_value()) << taken.error;
            EXPECT_EQ(*taken.picture, expected);
        }
    }
}

TEST(TilePng, GreyPicturesOfAnyDepthMapByTheirGreyLevel)
{
    for (const int depth : {1, 2, 4, 8, 16}) {
        SCOPED_TRACE(depth);
        // This is the brightest grey the depth can hold: 1 at depth 1, and 65535 at depth 16.
        const unsigned top = (1u << depth) - 1u;
        test::PngLayout grey = layoutWith([&](test::PngLayout& s) {
            s.colourType = PNG_COLOR_TYPE_GRAY;
            s.bitDepth = depth;
            // Odd columns are the brightest grey and even columns black, so with 2 colours they
            // must become entries 1 and 0.
            s.samples = [top](auto x, auto) { return std::vector<unsigned>{x % 2 ? top : 0u}; };
        });
        const TakenPicture taken =
            pictureFromPng(test::pngOf(grey), 8, 8, 2, palette, PngIndices::AsStored);
        ASSERT_TRUE(taken.picture.has_value()) << taken.error;
        // Entry 0 is the program's black, entry 1 white.
        EXPECT_EQ(*taken.picture, test::pictureOf(8, 8, [](auto, auto c) { return c % 2; }));
    }
}

TEST(TilePng, TranslucentPixelsAreRefusedNamingTheFirst)
{
    // Every pixel is opaque #0A141E (10, 20, 30) except the one at ax, ay, which takes the given
    // alpha.
    const auto opaqueRgba = [](unsigned alpha, std::uint32_t ax, std::uint32_t ay) {
        return [=](std::uint32_t x, std::uint32_t y) {
            return std::vector<unsigned>{10, 20, 30, x == ax && y == ay ? alpha : 255u};
        };
    };
    struct Case {
        const char* name;
        test::PngLayout layout;
        const char* error;
    };
    const Case cases[] = {
        {"rgba half transparent", layoutWith([&](test::PngLayout& s) {
             s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
             s.samples = opaqueRgba(128, 3, 2);
         }),
         "Pixel x 3, y 2 is #0A141E with alpha 128; a tile's pixels are opaque, so the picture "
         "is not taken."},
        {"rgba fully transparent, 16 bits", layoutWith([&](test::PngLayout& s) {
             s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
             s.bitDepth = 16;
             s.samples = [](auto x, auto y) {
                 // In 16 bits, 65535 is opaque. Only the last pixel is fully transparent.
                 return std::vector<unsigned>{0, 0, 0, x == 7 && y == 7 ? 0u : 65535u};
             };
         }),
         "Pixel x 7, y 7 is #000000 with alpha 0"},
        {"grey and alpha", layoutWith([&](test::PngLayout& s) {
             s.colourType = PNG_COLOR_TYPE_GA;
             s.samples = [](auto x, auto y) {
                 // The pixels at (1, 0) and (0, 1) are both translucent. The error names x 1, y 0,
                 // which shows that pixels are scanned row by row and the first found is reported.
                 return std::vector<unsigned>{9, x + y == 1 ? 1u : 255u};
             };
         }),
         "Pixel x 1, y 0 is #090909 with alpha 1"},
        {"palette entry with alpha", layoutWith([&](test::PngLayout& s) {
             s.colourType = PNG_COLOR_TYPE_PALETTE;
             s.palette = pngPalette(4);
             // Alphas are given for entries 0 to 2 only. Entry 2 is translucent, and entry 3 has
             // no alpha and counts as opaque.
             s.paletteAlpha = {255, 255, 64};
             s.samples = [](auto x, auto y) {
                 // Column 6 uses entry 2 from row 4 down, so the first translucent pixel in row
                 // order is x 6, y 4.
                 return std::vector<unsigned>{x == 6 && y >= 4 ? 2u : 1u};
             };
         }),
         "Pixel x 6, y 4 is #808080 with alpha 64"},
        {"rgb colour key", layoutWith([&](test::PngLayout& s) {
             // A pixel equal to the colour key counts as alpha 0, even though the file has no
             // alpha channel.
             s.colourKey = png_color_16{0, 1, 2, 3, 0};
             s.samples = [](auto x, auto y) {
                 return x == 5 && y == 1 ? std::vector<unsigned>{1, 2, 3}
                                         : std::vector<unsigned>{4, 5, 6};
             };
         }),
         "Pixel x 5, y 1 is #010203 with alpha 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = test::pngOf(c.layout);
        ASSERT_FALSE(bytes.empty());
        for (const PngIndices mode : {PngIndices::AsStored, PngIndices::ByColour}) {
            const TakenPicture taken = pictureFromPng(bytes, 8, 8, 16, palette, mode);
            EXPECT_FALSE(taken.picture.has_value());
            // rfind from position 0 succeeds only when the error starts with the expected text.
            EXPECT_EQ(taken.error.rfind(c.error, 0), 0u) << taken.error;
        }
    }
    // A translucent entry that no pixel uses is no reason to refuse.
    test::PngLayout unused = layoutWith([&](test::PngLayout& s) {
        s.colourType = PNG_COLOR_TYPE_PALETTE;
        s.palette = pngPalette(4);
        // Entry 2 is fully transparent, but the samples use only entries 0 and 1.
        s.paletteAlpha = {255, 255, 0};
        s.samples = [](auto x, auto) { return std::vector<unsigned>{x % 2}; };
    });
    EXPECT_TRUE(pictureFromPng(test::pngOf(unused), 8, 8, 4, palette, PngIndices::AsStored)
                    .picture.has_value());
}

TEST(TilePng, AnIndexTheFormatOrTheFileLacksIsRefused)
{
    const auto indexAt = [](unsigned index, std::uint32_t ax, std::uint32_t ay) {
        return [=](std::uint32_t x, std::uint32_t y) {
            // Every pixel uses index 1 except the one at ax, ay, which uses `index`.
            return std::vector<unsigned>{x == ax && y == ay ? index : 1u};
        };
    };
    const test::PngLayout sixteen = layoutWith([&](test::PngLayout& s) {
        s.colourType = PNG_COLOR_TYPE_PALETTE;
        s.bitDepth = 4;
        s.palette = pngPalette(16);
        // Index 4 sits at x 2, y 5. The 4-bit depth lets the file use all 16 of its palette
        // entries.
        s.samples = indexAt(4, 2, 5);
    });
    // Index 4 is a colour of the 16-colour format but not of the 4-colour one.
    EXPECT_TRUE(pictureFromPng(test::pngOf(sixteen), 8, 8, 16, palette, PngIndices::AsStored)
                    .picture.has_value());
    const TakenPicture tooHigh =
        pictureFromPng(test::pngOf(sixteen), 8, 8, 4, palette, PngIndices::AsStored);
    EXPECT_FALSE(tooHigh.picture.has_value());
    EXPECT_EQ(tooHigh.error, "Pixel x 2, y 5 uses palette index 4, but the format has only 4 "
                             "colours.");
    // By colour the same picture is taken: index 4's colour becomes the nearest of four.
    const TakenPicture byColour =
        pictureFromPng(test::pngOf(sixteen), 8, 8, 4, palette, PngIndices::ByColour);
    ASSERT_TRUE(byColour.picture.has_value()) << byColour.error;
    // at takes row then column, so (5, 2) is pixel x 2, y 5.
    EXPECT_EQ(byColour.picture->at(5, 2), nearestPaletteIndex(palette, palette[4], 4));

    // Index 3 of a palette of three entries has no colour at all.
    const test::PngLayout three = layoutWith([&](test::PngLayout& s) {
        s.colourType = PNG_COLOR_TYPE_PALETTE;
        s.bitDepth = 2;
        s.palette = pngPalette(3);
        // A depth of 2 can store index 3, while the palette stops at entry 2.
        s.samples = indexAt(3, 0, 7);
    });
    for (const PngIndices mode : {PngIndices::AsStored, PngIndices::ByColour}) {
        // Both modes refuse, because an index with no palette entry has no colour to map.
        const TakenPicture missing = pictureFromPng(test::pngOf(three), 8, 8, 16, palette, mode);
        EXPECT_FALSE(missing.picture.has_value());
        EXPECT_EQ(missing.error,
                  "Pixel x 0, y 7 uses palette index 3, which the PNG's palette does not have.");
    }
}

TEST(TilePng, OnlyAPictureOfTheTilesOwnSizeIsTaken)
{
    const Picture twelve = fixturePattern(12);
    // The picture is 12 rows by 8 columns. The refusals give width first, so it is "8 x 12", and
    // the tile is given as columns by rows.
    const auto bytes = encodeTilePng(twelve, palette, 16);
    ASSERT_TRUE(bytes.has_value());
    struct Case {
        std::int32_t rows;
        std::int32_t columns;
        const char* error; // empty: taken
    };
    const Case cases[] = {
        {12, 8, ""},
        {8, 8, "The picture is 8 x 12 pixels; the tile is 8 x 8."},
        {16, 8, "The picture is 8 x 12 pixels; the tile is 8 x 16."},
        {12, 12, "The picture is 8 x 12 pixels; the tile is 12 x 12."},
    };
    for (const Case& c : cases) {
        const TakenPicture taken =
            pictureFromPng(*bytes, c.rows, c.columns, 16, palette, PngIndices::AsStored);
        EXPECT_EQ(taken.error, c.error) << c.rows << "x" << c.columns;
        // A picture is returned exactly when there is no error, never both and never neither.
        EXPECT_EQ(taken.picture.has_value(), std::string(c.error).empty());
    }
}

// Pictures written by ImageMagick and by hand beside this test, and what each must give in an
// 8-wide tile of 16 colours.
TEST(TilePng, PicturesOfOtherProgramsAreTaken)
{
    struct Case {
        const char* name;
        std::int32_t rows;
        int colourCount;
        Picture expected;
    };
    // The grey case uses 2 colours, so black and white fall on entries 0 and 1.
    const Case cases[] = {
        // 16 bits a channel, interlaced, with a gamma chunk.
        {"magick_8x8_rgb48_interlaced.png", 8, 16, fixturePattern(8)},
        // Colours with an alpha channel, all opaque.
        {"magick_8x12_rgba.png", 12, 16, fixturePattern(12)},
        // One-bit grey: black and white columns.
        {"magick_8x8_grey.png", 8, 2, test::pictureOf(8, 8, [](auto, auto c) { return c % 2; })},
        // A gamma of 1.0 that must not change a colour.
        {"crafted_8x8_rgb_gamma.png", 8, 16, fixturePattern(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // importPng takes no PngIndices mode. The next test shows how it chooses between stored
        // indices and colours.
        const TakenPicture taken = importPng(pngFixture(c.name), c.rows, 8, c.colourCount, palette);
        ASSERT_TRUE(taken.picture.has_value()) << taken.error;
        EXPECT_EQ(*taken.picture, c.expected);
    }
    // ImageMagick's own indexed file keeps the colours in the order it met them, ours here.
    EXPECT_EQ(importPng(pngFixture("magick_8x8_palette.png"), 8, 8, 16, palette).picture,
              fixturePattern(8));
    // A 16-colour export of entries 9, 5 and 0 in which ImageMagick painted pixel x 3, y 5 in
    // entry 11's green: it wrote back only the colours used, in an order of its own.
    const std::string edited = pngFixture("magick_8x8_edited_trimmed.png");
    std::string error;
    const auto image = readPngFile(edited, error);
    ASSERT_TRUE(image.has_value()) << error;
    ASSERT_TRUE(image->indexed);
    // The palette has fewer than 16 entries, which confirms the file was trimmed. Its indices
    // therefore cannot be ours.
    ASSERT_LT(image->palette.size(), 16u);
    Picture expected = test::pictureOf(8, 8, [](auto r, auto c) {
        const int entries[] = {9, 5, 0};
        return entries[(r + c) % 3];
    });
    // The picture takes row then column, so this is pixel x 3, y 5.
    expected.set(5, 3, 11);
    EXPECT_EQ(importPng(edited, 8, 8, 16, palette).picture, expected);
}

// Import keeps the indices of a palette that is ours at every index used, and goes by colour
// when a program has sorted or trimmed the palette (as ImageMagick does when it saves a changed
// picture with fewer colours).
TEST(TilePng, AnIndexedFileWhosePaletteWasRewrittenIsTakenByColour)
{
    const auto indexAt = [](std::uint32_t x, std::uint32_t y) {
        // The samples use only indices 0, 1 and 2, so entries past 2 are never used.
        return std::vector<unsigned>{(x + y) % 3};
    };
    struct Case {
        const char* name;
        std::vector<int> entries; // the file's palette: our colours of these entries
        std::vector<int> meaning; // what the file's indices 0, 1, 2 become
    };
    // In "sorted", file index 0 holds our entry 2's colour, so it becomes 2. In "ours", every used
    // index already holds our colour and is kept.
    const Case cases[] = {
        {"ours", {0, 1, 2, 3}, {0, 1, 2}},
        {"ours, cut after the last used", {0, 1, 2}, {0, 1, 2}},
        {"trimmed and sorted", {5, 9, 0}, {5, 9, 0}},
        {"sorted", {2, 0, 1, 3}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<png_color> entries;
        for (const int e : c.entries) {
            entries.push_back(pngColour(palette[e]));
        }
        const auto bytes = test::pngOf(layoutWith([&](test::PngLayout& s) {
            s.colourType = PNG_COLOR_TYPE_PALETTE;
            s.palette = entries;
            s.samples = indexAt;
        }));
        // Even in AsStored mode, indices whose colours differ from ours at the same index are
        // mapped by colour.
        const TakenPicture taken = pictureFromPng(bytes, 8, 8, 16, palette, PngIndices::AsStored);
        ASSERT_TRUE(taken.picture.has_value()) << taken.error;
        EXPECT_EQ(*taken.picture, test::pictureOf(8, 8, [&](auto r, auto col) {
            return c.meaning[(r + col) % 3];
        }));
    }
    // A palette of our colours in another row of ours (the same colours twice): the indices are
    // what the file says, even though their colours are found earlier too.
    Palette twice;
    // There are 32 entries: entries 16 to 31 repeat entries 0 to 15.
    for (int i = 0; i < 32; ++i) {
        twice.append(palette[i % 16]);
    }
    const Picture upper = test::pictureOf(8, 8, [](auto r, auto c) { return 16 + (r + c) % 16; });
    const auto bytes = encodeTilePng(upper, twice, 32);
    ASSERT_TRUE(bytes.has_value());
    // The file's palette equals `twice` at indices 16 to 31, so those indices are kept, although a
    // colour search would find entries 0 to 15 first.
    EXPECT_EQ(pictureFromPng(*bytes, 8, 8, 256, twice, PngIndices::AsStored).picture, upper);
}

// What each file of png/malformed/ gives when imported into an 8x8 tile of 16 colours: never a
// picture, always a sentence that starts as given.
struct MalformedPng {
    const char* name;
    const char* error;
};

// Entries ending in "(" or ";" are prefixes, because the full sentence carries detail that is not
// checked here.
const MalformedPng malformedPngs[] = {
    {"empty.png", "The picture is not a PNG image."},
    {"signature_only.png", "The PNG file is cut short."},
    {"truncated_header.png", "The PNG file is cut short."},
    {"truncated_pixels.png", "The PNG file is cut short."},
    {"no_end.png", "The PNG file is cut short."},
    {"bad_header_crc.png", "The PNG file is damaged (IHDR: CRC error)."},
    {"bad_pixel_data.png", "The PNG file is damaged ("},
    {"zero_width.png", "The picture is 0 x 8 pixels; the tile is 8 x 8."},
    {"huge_claim.png", "The picture is 100000 x 100000 pixels; the tile is 8 x 8."},
    {"bit_depth_3.png", "The PNG file is damaged ("},
    {"palette_missing.png", "The PNG file is damaged ("},
    {"index_past_palette.png",
     "Pixel x 5, y 2 uses palette index 3, which the PNG's palette does not have."},
    {"index_past_format.png",
     "Pixel x 2, y 1 uses palette index 200, but the format has only 16 colours."},
    {"translucent_palette.png", "Pixel x 5, y 0 is #FF0000 with alpha 128;"},
    {"transparent_colour_key.png", "Pixel x 0, y 0 is #000001 with alpha 0;"},
    {"huge_chunk.png", "The PNG file is "},
};

TEST(TilePngMalformed, EveryFixtureIsRefusedWithItsSentence)
{
    for (const MalformedPng& c : malformedPngs) {
        SCOPED_TRACE(c.name);
        const std::string path = pngFixture("malformed/" + std::string(c.name));
        // A fixture missing from the directory fails here under its own name rather than as a
        // mismatched sentence.
        ASSERT_TRUE(test::pathExists(path));
        const TakenPicture taken = importPng(path, 8, 8, 16, palette);
        EXPECT_FALSE(taken.picture.has_value());
        EXPECT_EQ(taken.error.rfind(c.error, 0), 0u) << taken.error;
        // Every refusal is a full sentence ending in a full stop, even where the table gives only
        // its start.
        EXPECT_EQ(taken.error.back(), '.') << taken.error;
    }
}

TEST(TilePngMalformed, EveryFixtureIsInTheTable)
{
    // This is the other direction from the test above: any file added to malformed/ must also get
    // a row in the table.
    for (const auto& entry : std::filesystem::directory_iterator(pngFixture("malformed"))) {
        const std::string name = entry.path().filename().string();
        bool listed = false;
        for (const MalformedPng& c : malformedPngs) {
            listed = listed || name == c.name;
        }
        EXPECT_TRUE(listed) << name;
    }
}

TEST(TilePng, AFileThatCannotBeReadOrIsTooLargeIsRefused)
{
    test::TempDir dir;
    EXPECT_EQ(importPng(dir.file("missing.png"), 8, 8, 16, palette).error,
              "The file could not be opened.");
    // A directory cannot be opened as a file, so it gets the same sentence as a missing path.
    EXPECT_EQ(importPng(dir.path(), 8, 8, 16, palette).error, "The file could not be opened.");
    // A PNG signature, then more bytes than any tile's picture needs.
    std::vector<std::uint8_t> large(maxTilePngFileSize + 1, 0);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::copy(std::begin(signature), std::end(signature), large.begin());
    test::writeBytes(dir.file("large.png"), large);
    // The file still counts as a PNG, because its signature is right.
    EXPECT_TRUE(isPngFile(dir.file("large.png")));
    EXPECT_EQ(importPng(dir.file("large.png"), 8, 8, 16, palette).error,
              "The PNG file is too large to be a tile's picture.");
}

TEST(TilePng, ExportWritesTheFileWholeOrNotAtAll)
{
    test::TempDir dir;
    const Picture picture = fixturePattern(8);
    ASSERT_TRUE(exportPng(picture, palette, 16, dir.file("tile.png")));
    EXPECT_TRUE(isPngFile(dir.file("tile.png")));
    EXPECT_EQ(importPng(dir.file("tile.png"), 8, 8, 16, palette).picture, picture);
    // When the parent directory is missing, the export fails and leaves no file behind.
    EXPECT_FALSE(exportPng(picture, palette, 16, dir.file("missing/tile.png")));
    EXPECT_FALSE(test::pathExists(dir.file("missing/tile.png")));
#ifndef _WIN32
    // A full disk half-way (a file size limit, which only POSIX has): the old file stays as it
    // was.
    const auto before = test::readBytes(dir.file("tile.png"));
    {
        // The limit is too small for the whole PNG. It holds only inside this block and is lifted
        // before the old file is read back.
        test::FileSizeLimit limit(40);
        EXPECT_FALSE(exportPng(Picture(8, 8, 3), palette, 16, dir.file("tile.png")));
    }
    EXPECT_EQ(test::readBytes(dir.file("tile.png")), before);
#endif
}

TEST(TilePng, TheExtensionAndTheSignatureTellAPng)
{
    // The extension test ignores case, accepts a bare ".png", and looks only at the last
    // extension.
    const std::pair<const char*, bool> names[] = {
        {"tile.png", true}, {"tile.PNG", true},  {"tile.pNg", true},      {".png", true},
        {"png", false},     {"tile.bmp", false}, {"tile.png.bmp", false}, {"tile.pn", false},
    };
    for (const auto& [name, png] : names) {
        EXPECT_EQ(hasPngExtension(name), png) << name;
    }
    test::TempDir dir;
    // Four bytes, the start of the signature, are not enough to count as a PNG.
    test::writeBytes(dir.file("short"), {0x89, 'P', 'N', 'G'});
    EXPECT_FALSE(isPngFile(dir.file("short")));
    EXPECT_FALSE(isPngFile(test::exchangeFixture("standard", "magick_3x2_bmp3.bmp")));
    EXPECT_TRUE(isPngFile(pngFixture("magick_8x8_palette.png")));
}

} // namespace
} // namespace tess
