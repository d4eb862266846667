#include "tile_fixtures.h"

#include "tiles/tile.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tess {
namespace {

using test::DrawFixture;

constexpr Colour fillColour = 0x00ABCDEF;

// Every cell gets its own colour: (row + 1) * 16 + column + 1, so a row reads 1 .. 8 in its low
// nibble.
Colour initial(std::int32_t r, std::int32_t c)
{
    return static_cast<Colour>((r + 1) * 16 + c + 1);
}

struct TransformFixture {
    DrawFixture draw;
    Tile tile;

    explicit TransformFixture(std::int32_t rows)
    {
        tile.build(rows, 8, 7, 7, 1.04, 3, fillColour);
        for (std::int32_t r = 0; r < rows; ++r) {
            for (std::int32_t c = 0; c < 8; ++c) {
                tile.cell(r, c).colour = initial(r, c);
            }
        }
    }

    std::vector<Colour> row(std::int32_t r) const
    {
        std::vector<Colour> colours;
        for (std::int32_t c = 0; c < tile.columns(); ++c) {
            colours.push_back(tile.cell(r, c).colour);
        }
        return colours;
    }
};

TEST(TileTransforms, ShiftsMoveRowsAlongAndFillTheVacatedLine)
{
    TransformFixture left(8);
    left.tile.shiftLeft();
    const Colour F = fillColour;
    EXPECT_EQ(left.row(0), (std::vector<Colour>{18, 19, 20, 21, 22, 23, 24, F}));
    TransformFixture right(8);
    right.tile.shiftRight();
    EXPECT_EQ(right.row(0), (std::vector<Colour>{F, 17, 18, 19, 20, 21, 22, 23}));
}

// Each transform, on both tile heights: every cell's colour afterwards, and the pixels drawn.
TEST(TileTransforms, EveryTransformMovesColoursOnlyAndDrawsWhatItHolds)
{
    using Expect = std::function<Colour(std::int32_t r, std::int32_t c, std::int32_t rows)>;
    struct Case {
        const char* name;
        void (Tile::*transform)();
        Expect expected;
    };
    const std::vector<Case> cases = {
        {"shiftLeft", &Tile::shiftLeft,
         [](auto r, auto c, auto) { return c < 7 ? initial(r, c + 1) : fillColour; }},
        {"shiftRight", &Tile::shiftRight,
         [](auto r, auto c, auto) { return c > 0 ? initial(r, c - 1) : fillColour; }},
        {"shiftUp", &Tile::shiftUp,
         [](auto r, auto c, auto rows) { return r < rows - 1 ? initial(r + 1, c) : fillColour; }},
        {"shiftDown", &Tile::shiftDown,
         [](auto r, auto c, auto) { return r > 0 ? initial(r - 1, c) : fillColour; }},
        {"flip", &Tile::flip, [](auto r, auto c, auto rows) { return initial(rows - 1 - r, c); }},
        {"mirror", &Tile::mirror, [](auto r, auto c, auto) { return initial(r, 7 - c); }},
    };
    for (std::int32_t rows : {8, 12}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + " on " + std::to_string(rows) + " rows");
            TransformFixture f(rows);
            std::vector<Rect> rectsBefore;
            for (const PixelCell& cell : f.tile.cells->cells()) {
                rectsBefore.push_back(cell.rect);
            }
            (f.tile.*k.transform)();
            f.tile.draw(f.draw.target());
            std::size_t i = 0;
            for (std::int32_t r = 0; r < rows; ++r) {
                for (std::int32_t c = 0; c < 8; ++c, ++i) {
                    const PixelCell& cell = f.tile.cell(r, c);
                    const Colour want = k.expected(r, c, rows);
                    ASSERT_EQ(cell.colour, want) << "cell " << r << "," << c;
                    ASSERT_EQ(cell.rect, rectsBefore[i]) << "cell " << r << "," << c;
                    ASSERT_EQ(f.draw.surface.colourAt(cell.left, cell.top), want);
                    ASSERT_EQ(f.draw.surface.colourAt(cell.right - 1, cell.bottom - 1), want);
                }
            }
        }
    }
}

TEST(TileTransforms, FlipAndMirrorTwiceRestoreTheTile)
{
    for (std::int32_t rows : {8, 12}) {
        for (void (Tile::*transform)() : {&Tile::flip, &Tile::mirror}) {
            TransformFixture f(rows);
            (f.tile.*transform)();
            EXPECT_NE(f.tile.cell(0, 0).colour, initial(0, 0));
            (f.tile.*transform)();
            for (std::int32_t r = 0; r < rows; ++r) {
                for (std::int32_t c = 0; c < 8; ++c) {
                    EXPECT_EQ(f.tile.cell(r, c).colour, initial(r, c));
                }
            }
        }
    }
}

TEST(TileTransforms, FlipOnTwelveRowsExchangesOuterRowsAndMiddleRows)
{
    TransformFixture f(12);
    f.tile.flip();
    EXPECT_EQ(f.row(0)[0], initial(11, 0));
    EXPECT_EQ(f.row(11)[0], initial(0, 0));
    EXPECT_EQ(f.row(5)[0], initial(6, 0));
    EXPECT_EQ(f.row(6)[0], initial(5, 0));
}

TEST(TileTransforms, ClearAfterAShiftSetsAndDrawsPaletteEntryZeroEverywhere)
{
    const Palette palette = test::defaultPalette();
    TransformFixture f(8);
    f.tile.shiftDown();
    f.tile.clear(f.draw.target(), palette);
    for (const PixelCell& cell : f.tile.cells->cells()) {
        EXPECT_EQ(cell.colour, palette[0]);
        EXPECT_EQ(f.draw.surface.colourAt(cell.left + 1, cell.top + 1), palette[0]);
    }
    // The fill colour given at build is not what clear uses.
    EXPECT_EQ(f.tile.fillColour, fillColour);
}

TEST(TileTransforms, TransformsOnAnUnbuiltTileDoNothing)
{
    Tile tile;
    tile.shiftLeft();
    tile.shiftRight();
    tile.shiftUp();
    tile.shiftDown();
    tile.flip();
    tile.mirror();
    DrawFixture f;
    tile.clear(f.target(), test::defaultPalette());
    tile.draw(f.target());
    EXPECT_FALSE(tile.cells);
    EXPECT_TRUE(f.platform.messageBoxes.empty());
}

} // namespace
} // namespace tess
