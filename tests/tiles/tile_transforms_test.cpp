/*
 * Checks the picture transforms (four shifts, a vertical flip and a horizontal mirror) on 8-row
 * and 12-row pictures in which every pixel has a distinct index, so any misplaced pixel shows.
 * Each transform returns a new picture and leaves its argument as it was, and a shift fills the
 * line it vacates with index 0. A Tile given the result through setPicture must draw each cell in
 * the palette colour of its index. Empty pictures and an unbuilt tile are covered last.
 */
#include "tile_fixtures.h"

#include "tiles/picture.h"
#include "tiles/tile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tess {
namespace {

using test::DrawFixture;

// What a shifted-out line leaves behind: index 0, the index of a fresh tile.
constexpr std::uint8_t vacated = 0;

// Every pixel gets its own index: (row + 1) * 16 + column + 1, so a row reads 1 .. 8 in its low
// nibble.
std::uint8_t initial(std::int32_t r, std::int32_t c)
{
    // Row 0 holds 17..24 and row 11 holds 193..200, all below 256, so the cast loses nothing at
    // the heights used here.
    return static_cast<std::uint8_t>((r + 1) * 16 + c + 1);
}

// An 8-column picture whose pixels come from initial.
Picture initialPicture(std::int32_t rows)
{
    return test::pictureOf(rows, 8, initial);
}

// Copies row r out as ints, so it compares directly with brace lists of int literals.
std::vector<int> row(const Picture& picture, std::int32_t r)
{
    std::vector<int> indices;
    for (std::int32_t c = 0; c < picture.columns(); ++c) {
        indices.push_back(picture.at(r, c));
    }
    return indices;
}

TEST(PictureTransforms, ShiftsMoveRowsAlongAndFillTheVacatedLine)
{
    // Row 0 is 17..24. Shifting left drops 17, moves 18..24 into columns 0..6 and leaves column 7
    // vacated. Shifting right drops 24 instead.
    const int V = vacated;
    EXPECT_EQ(row(shiftedLeft(initialPicture(8)), 0),
              (std::vector<int>{18, 19, 20, 21, 22, 23, 24, V}));
    EXPECT_EQ(row(shiftedRight(initialPicture(8)), 0),
              (std::vector<int>{V, 17, 18, 19, 20, 21, 22, 23}));
}

// Each transform, on both tile heights: every index afterwards, the source left as it was, and
// the pixels a tile holding the result draws.
TEST(PictureTransforms, EveryTransformMovesIndicesOnlyAndATileDrawsWhatItHolds)
{
    using Expect = std::function<std::uint8_t(std::int32_t r, std::int32_t c, std::int32_t rows)>;
    // expected gives the index at (r, c) after the transform on a picture of that many rows,
    // written in terms of initial so each case says which source pixel lands there.
    struct Case {
        const char* name;
        Picture (*transform)(const Picture&);
        Expect expected;
    };
    const std::vector<Case> cases = {
        {"shiftedLeft", &shiftedLeft,
         [](auto r, auto c, auto) { return c < 7 ? initial(r, c + 1) : vacated; }},
        {"shiftedRight", &shiftedRight,
         [](auto r, auto c, auto) { return c > 0 ? initial(r, c - 1) : vacated; }},
        {"shiftedUp", &shiftedUp,
         [](auto r, auto c, auto rows) { return r < rows - 1 ? initial(r + 1, c) : vacated; }},
        {"shiftedDown", &shiftedDown,
         [](auto r, auto c, auto) { return r > 0 ? initial(r - 1, c) : vacated; }},
        {"flipped", &flipped, [](auto r, auto c, auto rows) { return initial(rows - 1 - r, c); }},
        {"mirrored", &mirrored, [](auto r, auto c, auto) { return initial(r, 7 - c); }},
    };
    // Twelve rows as well as eight checks that the row-wise transforms follow the picture's own
    // height, which shiftedUp and flipped read through rows.
    for (std::int32_t rows : {8, 12}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + " on " + std::to_string(rows) + " rows");
            const Picture source = initialPicture(rows);
            const Picture result = k.transform(source);
            // The source must still equal a freshly built picture, so a transform that wrote into
            // its argument fails here.
            EXPECT_EQ(source, initialPicture(rows));
            ASSERT_EQ(result.rows(), rows);
            ASSERT_EQ(result.columns(), 8);

            DrawFixture f;
            // f.palette is indexed by every expected value, up to 200 on 12 rows.
            f.palette = test::wholePalette();
            Tile tile;
            tile.build(rows, 8, 7, 7, 1.04, 3);
            // setPicture reports whether the tile took the picture; a tile built to the same rows
            // and 8 columns must take it.
            ASSERT_TRUE(tile.setPicture(result));
            tile.draw(f.target());
            for (std::int32_t r = 0; r < rows; ++r) {
                for (std::int32_t c = 0; c < 8; ++c) {
                    const std::uint8_t want = k.expected(r, c, rows);
                    ASSERT_EQ(result.at(r, c), want) << "pixel " << r << "," << c;
                    const CellBounds& cell = tile.cell(r, c);
                    // Both the cell's top-left pixel and the one just inside its bottom-right are
                    // checked, since right and bottom are one past the cell.
                    ASSERT_EQ(f.surface.colourAt(cell.left, cell.top), f.palette[want]);
                    ASSERT_EQ(f.surface.colourAt(cell.right - 1, cell.bottom - 1), f.palette[want]);
                }
            }
        }
    }
}

// Flip and mirror undo themselves. The (0,0) check stops a transform that does nothing from
// passing: flipped puts row rows-1 there and mirrored column 7.
TEST(PictureTransforms, FlipAndMirrorTwiceRestoreThePicture)
{
    for (std::int32_t rows : {8, 12}) {
        for (Picture (*transform)(const Picture&) : {&flipped, &mirrored}) {
            const Picture once = transform(initialPicture(rows));
            EXPECT_NE(once.at(0, 0), initial(0, 0));
            EXPECT_EQ(transform(once), initialPicture(rows));
        }
    }
}

TEST(PictureTransforms, FlipOnTwelveRowsExchangesOuterRowsAndMiddleRows)
{
    // On 12 rows, row r goes to 11 - r: the outer rows 0 and 11 swap, and so do the middle rows 5
    // and 6.
    const Picture f = flipped(initialPicture(12));
    EXPECT_EQ(f.at(0, 0), initial(11, 0));
    EXPECT_EQ(f.at(11, 0), initial(0, 0));
    EXPECT_EQ(f.at(5, 0), initial(6, 0));
    EXPECT_EQ(f.at(6, 0), initial(5, 0));
}

// A cleared picture is all index 0, drawn in entry 0 of the palette the tile is drawn with now,
// whatever the picture held before.
TEST(PictureTransforms, AClearedPictureAfterAShiftDrawsPaletteEntryZeroEverywhere)
{
    DrawFixture f;
    f.palette[0] = 0x00336699; // entry 0 is read at draw time
    Tile tile;
    tile.build(8, 8, 7, 7, 1.04, 3);
    const Picture shifted = shiftedDown(initialPicture(8));
    ASSERT_TRUE(tile.setPicture(shifted));
    // A fresh picture of the same size replaces the shifted one, and the tile must show it rather
    // than anything left from before.
    ASSERT_TRUE(tile.setPicture(Picture(shifted.rows(), shifted.columns())));
    tile.draw(f.target());
    for (std::int32_t r = 0; r < 8; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            const CellBounds& cell = tile.cell(r, c);
            EXPECT_EQ(tile.index(r, c), 0);
            // Sampled one pixel inside the cell's top-left corner.
            EXPECT_EQ(f.surface.colourAt(cell.left + 1, cell.top + 1), 0x00336699u);
        }
    }
}

TEST(PictureTransforms, TransformsOfAnEmptyPictureAreEmptyAndAnUnbuiltTileDrawsNothing)
{
    for (Picture (*transform)(const Picture&) :
         {&shiftedLeft, &shiftedRight, &shiftedUp, &shiftedDown, &flipped, &mirrored}) {
        // Each of the six transforms maps an empty picture to an empty one.
        EXPECT_TRUE(transform(Picture()).empty());
    }
    Tile tile;
    DrawFixture f;
    // An unbuilt tile refuses even an empty picture. It then keeps no cell grid, leaves the
    // surface at its background colour and raises no message box.
    EXPECT_FALSE(tile.setPicture(flipped(Picture())));
    tile.draw(f.target());
    EXPECT_EQ(tile.cellGrid(), nullptr);
    EXPECT_EQ(f.surface.colourAt(0, 0), DrawFixture::background);
    EXPECT_TRUE(f.platform.messageBoxes.empty());
}

} // namespace
} // namespace tess
