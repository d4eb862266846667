/*
 * Tests how a Tile lays out its cells, finds the cell under a point, and draws its picture, and
 * how a PixelCell places and fills its rectangle. Each test builds a tile, may set a picture of
 * the same shape, and draws through a DrawFixture target onto a surface filled with the fixture's
 * background. The tests then read single pixels back and count the error boxes the scripted
 * platform recorded. Building must come before setPicture or drawing, and any rebuild resets the
 * picture to index 0.
 */
#include "tile_fixtures.h"

#include "tiles/palette.h"
#include "tiles/tile.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace tess {
namespace {

using test::DrawFixture;

// The left edge of each cell in row 0, one entry per column, compared whole against a case's
// expected list.
std::vector<std::int32_t> columnLefts(const Tile& tile)
{
    std::vector<std::int32_t> lefts;
    for (std::int32_t c = 0; c < tile.columns(); ++c) {
        lefts.push_back(tile.cell(0, c).left);
    }
    return lefts;
}

// The top edge of each row's first cell, one entry per row.
std::vector<std::int32_t> rowTops(const Tile& tile)
{
    std::vector<std::int32_t> tops;
    for (std::int32_t r = 0; r < tile.rows(); ++r) {
        tops.push_back(tile.cell(r, 0).top);
    }
    return tops;
}

TEST(PixelCell, DefaultIsPaletteBlackWithEmptyBounds)
{
    const PixelCell cell;
    EXPECT_EQ(cell.colour, 0x00010000u);
    EXPECT_EQ(cell.rect, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(cell.top + cell.bottom + cell.left + cell.right, 0);
}

// place takes left, top, size and colour, giving a rect whose right and bottom are left + size and
// top + size: 20 + 5 = 25 and 30 + 5 = 35.
TEST(PixelCell, PlaceSetsRectangleAndBoundsAndDrawFillsExactlyIt)
{
    PixelCell cell;
    cell.place(20, 30, 5, 0x000000FF);
    EXPECT_EQ(cell.rect, (Rect{20, 30, 25, 35}));
    EXPECT_EQ(cell.top, 30);
    EXPECT_EQ(cell.bottom, 35);
    EXPECT_EQ(cell.left, 20);
    EXPECT_EQ(cell.right, 25);

    DrawFixture f;
    cell.draw(f.target());
    EXPECT_EQ(f.surface.colourAt(20, 30), 0x000000FFu);
    EXPECT_EQ(f.surface.colourAt(24, 34), 0x000000FFu);
    EXPECT_EQ(f.surface.colourAt(25, 34), DrawFixture::background); // right is exclusive
    EXPECT_EQ(f.surface.colourAt(24, 35), DrawFixture::background); // bottom is exclusive

    // Recolouring redraws over the old fill; no error box is expected from either draw.
    cell.setColourAndDraw(f.target(), 0x0000FF00);
    EXPECT_EQ(cell.colour, 0x0000FF00u);
    EXPECT_EQ(f.surface.colourAt(22, 32), 0x0000FF00u);
    EXPECT_TRUE(f.platform.messageBoxes.empty());
}

TEST(TileBuild, LaysOutCellsAtTruncatedSpacedPositions)
{
    struct Case {
        const char* name;
        std::int32_t rows, columns, x0, y0;
        double spacing;
        std::int32_t cellSize;
        std::vector<std::int32_t> lefts;
        std::int32_t right, bottom;
    };
    const std::vector<Case> cases = {
        {"view tile 8x8", 8, 8, 7, 7, 1.04, 3, {7, 10, 13, 16, 19, 22, 25, 28}, 30, 30},
        {"view tile 8x12", 12, 8, 7, 7, 1.0, 3, {7, 10, 13, 16, 19, 22, 25, 28}, 30, 42},
        {"editor tile",
         8,
         8,
         300,
         40,
         1.07,
         15,
         {300, 316, 332, 348, 364, 380, 396, 412},
         427,
         167},
        {"editor tile at 0", 8, 8, 0, 0, 1.07, 15, {0, 16, 32, 48, 64, 80, 96, 112}, 127, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tile tile;
        tile.build(c.rows, c.columns, c.x0, c.y0, c.spacing, c.cellSize);
        ASSERT_EQ(tile.rows(), c.rows);
        ASSERT_EQ(tile.columns(), c.columns);
        EXPECT_EQ(columnLefts(tile), c.lefts);
        EXPECT_EQ(tile.left, c.x0);
        EXPECT_EQ(tile.top, c.y0);
        EXPECT_EQ(tile.right, c.right);
        EXPECT_EQ(tile.bottom, c.bottom);
        EXPECT_EQ(tile.width(), c.right - c.x0);
        EXPECT_EQ(tile.height(), c.bottom - c.y0);
        EXPECT_EQ(tile.cellSize, c.cellSize);
        EXPECT_DOUBLE_EQ(tile.spacing, c.spacing);
        // A fresh tile's picture is all index 0.
        EXPECT_EQ(tile.picture(), Picture(c.rows, c.columns, 0));
        // Every cell: its own row top / column left, and bounds that match its rect.
        for (std::int32_t r = 0; r < c.rows; ++r) {
            for (std::int32_t col = 0; col < c.columns; ++col) {
                const CellBounds& cell = tile.cell(r, col);
                EXPECT_EQ(cell.left, c.lefts[static_cast<std::size_t>(col)]);
                EXPECT_EQ(cell.top, tile.cell(r, 0).top);
                EXPECT_EQ(cell.right, cell.left + c.cellSize);
                EXPECT_EQ(cell.bottom, cell.top + c.cellSize);
                EXPECT_EQ(cell.rect, (Rect{cell.left, cell.top, cell.right, cell.bottom}));
            }
        }
    }
}

// With 1.04 spacing the step is 3.12, so truncation makes one gap of 4 pixels: row 8 is 7 +
// trunc(24.96) = 31 and row 9 is 7 + trunc(28.08) = 35.
TEST(TileBuild, RowTopsFollowTheSameRuleAsColumnLefts)
{
    Tile tile;
    tile.build(12, 8, 7, 7, 1.04, 3);
    EXPECT_EQ(rowTops(tile),
              (std::vector<std::int32_t>{7, 10, 13, 16, 19, 22, 25, 28, 31, 35, 38, 41}));
}

TEST(TileBuild, RebuildReplacesTheGridAndDestroyReleasesIt)
{
    Tile tile;
    EXPECT_EQ(tile.rows(), 0);
    tile.build(8, 8, 0, 0, 1.0, 3);
    ASSERT_TRUE(tile.setPicture(Picture(8, 8, 1)));
    // Cell (11, 7) of the new 12x8 grid at 5 with step 3 has left 5 + 7 × 3 = 26.
    tile.build(12, 8, 5, 5, 1.0, 3);
    EXPECT_EQ(tile.rows(), 12);
    EXPECT_EQ(tile.cell(11, 7).left, 26);
    EXPECT_EQ(tile.picture(), Picture(12, 8, 0)) << "a rebuild starts a fresh picture";
    // The same shape again also starts afresh.
    ASSERT_TRUE(tile.setPicture(Picture(12, 8, 4)));
    tile.build(12, 8, 5, 5, 1.0, 3);
    EXPECT_EQ(tile.picture(), Picture(12, 8, 0));
    tile.destroy();
    EXPECT_EQ(tile.cellGrid(), nullptr);
    EXPECT_EQ(tile.rows(), 0);
    EXPECT_EQ(tile.columns(), 0);
    EXPECT_TRUE(tile.picture().empty());

    // A shape without cells builds an empty grid; nothing later touches a cell.
    tile.build(0, 8, 0, 0, 1.0, 3);
    EXPECT_EQ(tile.rows(), 0);
    EXPECT_EQ(tile.columns(), 0);
    EXPECT_TRUE(tile.picture().empty());
    EXPECT_EQ(tile.cellAt(0, 0), Tile::CellPosition{});
}

// Coordinates near the int limits: positions and edges clamp to INT_MAX instead of wrapping, so
// cell (0, 0)'s right and every cell after it sit at INT_MAX and nothing lands on the surface.
TEST(TileBuild, AbsurdPositionsAndSizesSaturateAndDrawNothing)
{
    Tile tile;
    tile.build(2, 2, INT_MAX - 5, INT_MIN + 5, 1e9, INT_MAX);
    ASSERT_TRUE(tile.setPicture(Picture(2, 2, 1)));
    EXPECT_EQ(tile.cell(0, 0).left, INT_MAX - 5);
    EXPECT_EQ(tile.cell(0, 0).right, INT_MAX);
    EXPECT_EQ(tile.cell(1, 1).left, INT_MAX);
    EXPECT_EQ(tile.right, INT_MAX);
    EXPECT_EQ(tile.cell(0, 0).top, INT_MIN + 5);
    EXPECT_EQ(tile.cell(1, 0).top, INT_MAX);
    // No pixel changes and no error box appears, so the clamped cells produce no failing fill
    // either.
    DrawFixture f;
    tile.draw(f.target());
    EXPECT_EQ(f.surface.colourAt(0, 0), DrawFixture::background);
    EXPECT_TRUE(f.platform.messageBoxes.empty());
}

// Bounds are inclusive on all four sides, so an edge two touching cells share belongs to the first
// cell found, the upper or left one.
TEST(TileCellAt, UsesInclusiveBoundsAndMissesOutsideAndInGaps)
{
    Tile view; // touching cells: shared edges belong to the upper / left cell
    view.build(8, 8, 7, 7, 1.0, 3);
    Tile spaced; // size 10 every 15 pixels: cells span 0..10, 15..25, ... with gaps between
    // Step 1.5 × 10 = 15: columns and rows start at 0, 15 and 30, so (15, 30) is row 2, column 1,
    // and 12 falls between the 10 and 15 edges.
    spaced.build(3, 3, 0, 0, 1.5, 10);
    Tile unbuilt;

    struct Case {
        const char* name;
        const Tile& tile;
        std::int32_t x, y;
        Tile::CellPosition expected;
    };
    const std::vector<Case> cases = {
        {"top-left pixel", view, 7, 7, {0, 0}},
        {"shared vertical edge", view, 10, 8, {0, 0}},
        {"just past the shared edge", view, 11, 8, {0, 1}},
        {"shared horizontal edge", view, 8, 10, {0, 0}},
        {"last cell's right and bottom edge", view, 31, 31, {7, 7}},
        {"above the first row", view, 8, 6, {-1, -1}},
        {"left of the first column", view, 6, 8, {-1, -1}},
        {"right of the last column", view, 32, 8, {-1, -1}},
        {"below the last row", view, 8, 32, {-1, -1}},
        {"right edge pixel of a spaced cell", spaced, 10, 0, {0, 0}},
        {"bottom edge pixel of a spaced cell", spaced, 0, 10, {0, 0}},
        {"gap between columns", spaced, 12, 0, {-1, -1}},
        {"gap between rows", spaced, 0, 12, {-1, -1}},
        {"second spaced cell", spaced, 15, 30, {2, 1}},
        {"unbuilt tile", unbuilt, 0, 0, {-1, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tile.cellAt(c.x, c.y), c.expected) << c.name;
    }
}

// Editor spacing 1.07 with size 15 puts cells 16 pixels apart, so column and row 15 stay
// background; the last cell spans 112 to 126, leaving 127 untouched.
TEST(TileDraw, FillsEveryCellAndLeavesTheSpacingGapsAlone)
{
    DrawFixture f;
    const Colour blue = f.palette[13];
    const Colour red = f.palette[5];
    Tile tile;
    tile.build(8, 8, 0, 0, 1.07, 15);
    Picture picture(8, 8, 13);
    picture.set(2, 3, 5);
    ASSERT_TRUE(tile.setPicture(picture));
    tile.draw(f.target());

    EXPECT_EQ(f.surface.colourAt(0, 0), blue);
    EXPECT_EQ(f.surface.colourAt(14, 14), blue);
    EXPECT_EQ(f.surface.colourAt(15, 0), DrawFixture::background); // gap column
    EXPECT_EQ(f.surface.colourAt(0, 15), DrawFixture::background); // gap row
    const CellBounds& redCell = tile.cell(2, 3);
    EXPECT_EQ(f.surface.colourAt(redCell.left, redCell.top), red);
    EXPECT_EQ(f.surface.colourAt(redCell.right - 1, redCell.bottom - 1), red);
    EXPECT_EQ(f.surface.colourAt(112 + 14, 112 + 14), blue);
    EXPECT_EQ(f.surface.colourAt(127, 127), DrawFixture::background);
    EXPECT_TRUE(f.platform.messageBoxes.empty());
}

// Cell (7, 7) of this view tile starts at 7 + trunc(21.84) = 28, so (27, 28) still lies in cell
// (7, 6), which keeps index 0.
TEST(TileDraw, SetIndexAndDrawChangesOneCellAndIgnoresPositionsOutside)
{
    DrawFixture f;
    Tile tile;
    tile.build(8, 8, 7, 7, 1.04, 3);
    tile.draw(f.target());
    tile.setIndexAndDraw(f.target(), 7, 7, 9);
    EXPECT_EQ(tile.index(7, 7), 9);
    EXPECT_EQ(tile.colourAt(7, 7, f.palette), f.palette[9]);
    EXPECT_EQ(f.surface.colourAt(28, 28), f.palette[9]);
    EXPECT_EQ(f.surface.colourAt(27, 28), f.palette[0]);

    Picture expected(8, 8);
    expected.set(7, 7, 9);
    // Positions one past each side are ignored: the picture keeps only the single index 9 set
    // above.
    for (auto [r, c] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{8, 0}, std::pair{0, 8}}) {
        tile.setIndexAndDraw(f.target(), r, c, 1);
    }
    EXPECT_EQ(tile.picture(), expected);
    EXPECT_TRUE(f.platform.messageBoxes.empty());
}

// Colours are looked up when drawn: the palette of the draw, not of any earlier one; an index the
// palette has no entry for draws black.
TEST(TileDraw, DrawingLooksTheColoursUpInTheTargetsPalette)
{
    // Three cells at x 0, 3 and 6 hold indices 0, 9 and 18, so (4, 1) and (7, 1) read cells 1 and
    // 2.
    DrawFixture f;
    Tile tile;
    tile.build(1, 3, 0, 0, 1.0, 3);
    ASSERT_TRUE(tile.setPicture(test::pictureOf(1, 3, [](auto, auto c) { return c * 9; })));
    tile.draw(f.target());
    EXPECT_EQ(f.surface.colourAt(4, 1), f.palette[9]);
    EXPECT_EQ(f.surface.colourAt(7, 1), f.palette[18]) << "index 18 is a 256-colour entry";

    // A palette of the first 16 entries only: index 18 is past them.
    f.palette.release();
    for (int i = 0; i < 16; ++i) {
        f.palette.append(defaultPaletteColour(i));
    }
    f.palette[9] = 0x00123456;
    // The same picture drawn again takes its colours from the changed palette, both on the surface
    // and from colourAt.
    tile.draw(f.target());
    EXPECT_EQ(f.surface.colourAt(4, 1), 0x00123456u);
    EXPECT_EQ(tile.colourAt(0, 1, f.palette), 0x00123456u);
    EXPECT_EQ(f.surface.colourAt(7, 1), 0u) << "index 18 is past the 16 entries";
    EXPECT_EQ(tile.colourAt(0, 2, f.palette), 0u);
}

// A whole picture goes into a tile of its shape only, and is drawn when the tile is.
TEST(TileDraw, SetPictureTakesOnlyTheTilesShapeAndDrawsEveryCell)
{
    DrawFixture f;
    Tile tile;
    tile.build(12, 8, 7, 7, 1.0, 3);
    // An 8x8, a 12x7 and an empty picture all mismatch the 12x8 tile; each is refused and the
    // fresh picture stays.
    for (const Picture& wrong : {Picture(8, 8, 15), Picture(12, 7, 15), Picture()}) {
        EXPECT_FALSE(tile.setPicture(wrong));
        EXPECT_EQ(tile.picture(), Picture(12, 8, 0));
    }
    ASSERT_TRUE(tile.setPicture(Picture(12, 8, 15)));
    tile.draw(f.target());
    EXPECT_EQ(f.surface.colourAt(7, 7), f.palette[15]);
    EXPECT_EQ(f.surface.colourAt(30, 42), f.palette[15]);
    // (30, 42) is the last pixel of cell (11, 7), which spans 28 to 30 and 40 to 42; one step
    // further is outside the tile.
    EXPECT_EQ(f.surface.colourAt(31, 43), DrawFixture::background);

    Tile unbuilt;
    EXPECT_FALSE(unbuilt.setPicture(Picture()));
    EXPECT_FALSE(unbuilt.setPicture(Picture(8, 8)));
}

// A null slot is skipped; tile b starts at x 100, so (123, 23) is in its last cell, and x 50 lies
// between the two tiles.
TEST(TileDraw, DrawTileGridDrawsThePresentTilesAndSkipsEmptySlots)
{
    DrawFixture f;
    Tile a;
    a.build(8, 8, 0, 0, 1.0, 3);
    ASSERT_TRUE(a.setPicture(Picture(8, 8, 5)));
    Tile b;
    b.build(8, 8, 100, 0, 1.0, 3);
    ASSERT_TRUE(b.setPicture(Picture(8, 8, 11)));
    Grid<Tile*> grid(2, 2);
    grid.at(0, 0) = &a;
    grid.at(1, 1) = &b;
    drawTileGrid(grid, f.target());
    EXPECT_EQ(f.surface.colourAt(0, 0), f.palette[5]);
    EXPECT_EQ(f.surface.colourAt(123, 23), f.palette[11]);
    EXPECT_EQ(f.surface.colourAt(50, 0), DrawFixture::background);
    EXPECT_TRUE(f.platform.messageBoxes.empty());
}

// A fill the surface refuses shows the error box once for that cell and drawing goes on.
TEST(TileDrawFailure, OneBrokenCellReportsOnceAndTheOthersAreStillDrawn)
{
    // Only cell (0, 0) is broken, so only its 3x3 area keeps the background while the fill goes on
    // to cells 1 through 63.
    DrawFixture f;
    Tile tile;
    tile.build(8, 8, 0, 0, 1.0, 3);
    ASSERT_TRUE(tile.setPicture(Picture(8, 8, 5)));
    CellBounds broken = tile.cell(0, 0);
    broken.rect = Rect{10, 10, 5, 5}; // inverted: the surface refuses it
    tile.setCellBounds(0, 0, broken);
    tile.draw(f.target());
    EXPECT_EQ(f.rectangleFailures(), 1);
    ASSERT_EQ(f.platform.messageBoxes.size(), 1u);
    EXPECT_EQ(f.platform.messageBoxes[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(f.surface.colourAt(3, 0), f.palette[5]);   // the cell after the broken one
    EXPECT_EQ(f.surface.colourAt(23, 23), f.palette[5]); // the last cell
    EXPECT_EQ(f.surface.colourAt(0, 0), DrawFixture::background);
}

// Releasing the surface makes every fill fail, so the box count equals the number of cells drawn:
// 64 for an 8x8 tile, 1 for a single cell, and 64 for a grid whose only present slot holds the
// tile.
TEST(TileDrawFailure, EveryDrawingOperationReportsOncePerFailedCell)
{
    struct Case {
        const char* name;
        void (*run)(Tile&, DrawTarget);
        int failures;
    };
    const Case cases[] = {
        {"draw", [](Tile& t, DrawTarget d) { t.draw(d); }, 64},
        {"setIndexAndDraw", [](Tile& t, DrawTarget d) { t.setIndexAndDraw(d, 1, 1, 0); }, 1},
        {"grid",
         [](Tile& t, DrawTarget d) {
             Grid<Tile*> grid(1, 2);
             grid.at(0, 1) = &t;
             drawTileGrid(grid, d);
         },
         64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawFixture f;
        Tile tile;
        tile.build(8, 8, 0, 0, 1.0, 3);
        f.surface.release();
        c.run(tile, f.target());
        EXPECT_EQ(f.rectangleFailures(), c.failures);
        EXPECT_EQ(f.platform.messageBoxes.size(), static_cast<std::size_t>(c.failures));
    }
}

// Indices are stored before drawing is tried, so 64 failed draws still leave a picture full of
// index 11.
TEST(TileDrawFailure, SetIndexStillSetsTheIndicesWhenDrawingFails)
{
    DrawFixture f;
    Tile tile;
    tile.build(8, 8, 0, 0, 1.0, 3);
    f.surface.release();
    for (std::int32_t r = 0; r < 8; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            tile.setIndexAndDraw(f.target(), r, c, 11);
        }
    }
    EXPECT_EQ(tile.picture(), Picture(8, 8, 11));
    // With the surface back, the whole redraw succeeds; the 64 boxes counted all come from the
    // earlier setIndexAndDraw calls.
    f.surface.acquire();
    tile.draw(f.target());
    EXPECT_EQ(f.surface.colourAt(0, 0), f.palette[11]);
    EXPECT_EQ(f.rectangleFailures(), 64);
}

} // namespace
} // namespace tess
