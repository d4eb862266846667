#include "tile_fixtures.h"

#include "tiles/cell_rows.h"
#include "tiles/tile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tess {
namespace {

// A tile draws its rows of touching 3-pixel cells straight into the surface; whatever the
// layout, the pixels and the error boxes must be exactly those of drawing every cell on its own.

constexpr int surfaceWidth = 120;
constexpr int surfaceHeight = 90;

// A background where every pixel differs, so a write into a gap or past an edge shows.
void paintPattern(platform::Surface& surface)
{
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            surface.pixels()[y * surface.stride() + x] =
                platform::Surface::toPixel(static_cast<Colour>(x * 7 + y * 1301));
        }
    }
}

std::vector<std::uint32_t> pixelsOf(platform::Surface& surface)
{
    return std::vector<std::uint32_t>(surface.pixels(),
                                      surface.pixels() + surface.width() * surface.height());
}

// What a tile leaves on a patterned surface: drawn cell by cell, or drawn whole.
struct Drawn {
    std::vector<std::uint32_t> pixels;
    int rectangleFailures = 0;
};

Drawn drawn(const Tile& tile, const Palette& palette, bool cellByCell)
{
    test::DrawFixture fixture;
    fixture.palette = palette;
    fixture.surface.resize(surfaceWidth, surfaceHeight, 0);
    paintPattern(fixture.surface);
    if (cellByCell) {
        for (std::int32_t r = 0; r < tile.rows(); ++r) {
            for (std::int32_t c = 0; c < tile.columns(); ++c) {
                PixelCell cell;
                cell.rect = tile.cell(r, c).rect;
                cell.colour = fixture.target().colourOf(tile.index(r, c));
                cell.draw(fixture.target());
            }
        }
    } else {
        tile.draw(fixture.target());
    }
    return Drawn{pixelsOf(fixture.surface), fixture.rectangleFailures()};
}

struct CellLayout {
    std::string name;
    std::int32_t rows, columns, x0, y0;
    double spacing;
    std::int32_t cellSize;
};

TEST(TileDrawEquivalence, EveryLayoutDrawsTheSamePixelsAsItsCellsOneByOne)
{
    const std::vector<CellLayout> layouts = {
        {"view tile 8x8", 8, 8, 7, 7, 1.04, 3},
        {"view tile 8x12", 12, 8, 7, 7, 1.0, 3},
        {"view tile 8x16", 16, 8, 7, 7, 1.04, 3},
        {"odd column count", 8, 7, 10, 10, 1.0, 3},
        {"single column", 5, 1, 10, 10, 1.0, 3},
        {"cut by the left edge", 8, 8, -5, 7, 1.04, 3},
        {"cut by the right edge", 8, 8, surfaceWidth - 10, 7, 1.04, 3},
        {"cut by the top edge", 8, 8, 7, -4, 1.04, 3},
        {"cut by the bottom edge", 12, 8, 7, surfaceHeight - 20, 1.0, 3},
        {"wholly off the surface", 8, 8, surfaceWidth + 5, surfaceHeight + 5, 1.0, 3},
        {"editor tile with gaps", 8, 8, 0, 0, 1.07, 10},
        {"overlapping cells", 8, 8, 20, 20, 0.8, 3},
        {"wider touching cells", 8, 8, 3, 3, 1.0, 4},
        {"inverted cells", 8, 8, 60, 60, 1.0, -3},
    };
    // 200 colours: indices 200 and up have no entry and draw black on both paths.
    Palette palette;
    for (std::uint32_t i = 0; i < 200; ++i) {
        palette.append(static_cast<Colour>(0x00200000u + i * 0x00010307u));
    }
    std::mt19937 random(99);
    for (const CellLayout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        Tile tile;
        tile.build(layout.rows, layout.columns, layout.x0, layout.y0, layout.spacing,
                   layout.cellSize);
        ASSERT_TRUE(tile.setPicture(test::pictureOf(layout.rows, layout.columns,
                                                    [&](auto, auto) { return random() & 0xFF; })));

        const Drawn expected = drawn(tile, palette, true);
        const Drawn actual = drawn(tile, palette, false);
        EXPECT_EQ(actual.pixels, expected.pixels);
        EXPECT_EQ(actual.rectangleFailures, expected.rectangleFailures);
    }
}

// A view tile with one row moved along as a whole (each row still a view row of its own) draws
// that row where its cells are, not under the first row.
TEST(TileDrawEquivalence, ARowMovedAlongIsDrawnWhereItsCellsAre)
{
    Tile tile;
    tile.build(8, 8, 7, 7, 1.04, 3);
    for (std::int32_t c = 0; c < 8; ++c) {
        CellBounds moved = tile.cell(3, c);
        moved.rect.left += 5;
        moved.rect.right += 5;
        tile.setCellBounds(3, c, moved);
    }
    ASSERT_TRUE(tile.setPicture(test::pictureOf(
        8, 8, [](auto r, auto c) { return static_cast<std::uint8_t>(r * 8 + c); })));
    Palette palette;
    for (std::uint32_t i = 0; i < 64; ++i) {
        palette.append(static_cast<Colour>(0x00400000u + i * 0x00010305u));
    }
    EXPECT_EQ(drawn(tile, palette, false).pixels, drawn(tile, palette, true).pixels);
}

// Only rows of touching 3-pixel cells along one top and bottom take the straight path; any other
// row, even one whose first cells fit (a later cell lying back over an earlier one), is drawn
// cell by cell in order, as the overlapping layout above shows.
TEST(TileDrawEquivalence, OnlyRowsOfTouchingThreePixelCellsCountAsViewRows)
{
    struct Case {
        const char* name;
        void (*change)(std::vector<CellBounds>&);
        bool viewRow;
    };
    const Case cases[] = {
        {"as built", [](std::vector<CellBounds>&) {}, true},
        {"one cell moved",
         [](std::vector<CellBounds>& row) {
             row[4].rect = Rect{40, 40, 43, 43};
         },
         false},
        {"one cell taller", [](std::vector<CellBounds>& row) { row[3].rect.bottom += 2; }, false},
        {"one cell lower", [](std::vector<CellBounds>& row) { row[5].rect.top += 1; }, false},
        {"one cell inverted",
         [](std::vector<CellBounds>& row) {
             row[2].rect = Rect{30, 30, 25, 25};
         },
         false},
        {"first cell inverted", [](std::vector<CellBounds>& row) { row[0].rect.bottom = 0; },
         false},
        {"last cell narrower", [](std::vector<CellBounds>& row) { row[7].rect.right -= 1; }, false},
        {"a later cell overlaps an earlier one",
         [](std::vector<CellBounds>& row) {
             row[6].rect = Rect{13, 7, 16, 10};
         },
         false},
    };
    Tile tile;
    tile.build(8, 8, 7, 7, 1.04, 3);
    for (const Case& c : cases) {
        std::vector<CellBounds> row(&tile.cell(0, 0), &tile.cell(0, 0) + 8);
        c.change(row);
        EXPECT_EQ(isViewCellRow(row.data(), 8), c.viewRow) << c.name;
    }
    EXPECT_FALSE(isViewCellRow(&tile.cell(0, 0), 0));

    // What build lays out: the view's tiles are view rows, the editor's spaced cells are not.
    Tile editor;
    editor.build(8, 8, 0, 0, 1.07, 15);
    EXPECT_FALSE(isViewCellRow(&editor.cell(0, 0), 8));
    Tile tall;
    tall.build(12, 8, 7, 7, 1.0, 3);
    for (std::int32_t r = 0; r < 12; ++r) {
        EXPECT_TRUE(isViewCellRow(&tall.cell(r, 0), 8)) << r;
    }
}

} // namespace
} // namespace tess
