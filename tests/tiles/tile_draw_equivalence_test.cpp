#include "tile_fixtures.h"

#include "tiles/tile.h"

#include <gtest/gtest.h>

#include <functional>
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

std::vector<std::uint32_t> pixelsOf(const platform::Surface& surface)
{
    return std::vector<std::uint32_t>(surface.pixels(),
                                      surface.pixels() + surface.width() * surface.height());
}

struct Layout {
    std::string name;
    std::int32_t rows, columns, x0, y0;
    double spacing;
    std::int32_t cellSize;
    std::function<void(Tile&)> change; // edits made after build
};

TEST(TileDrawEquivalence, EveryLayoutDrawsTheSamePixelsAsItsCellsOneByOne)
{
    const auto none = [](Tile&) {};
    const std::vector<Layout> layouts = {
        {"view tile 8x8", 8, 8, 7, 7, 1.04, 3, none},
        {"view tile 8x12", 12, 8, 7, 7, 1.0, 3, none},
        {"odd column count", 8, 7, 10, 10, 1.0, 3, none},
        {"single column", 5, 1, 10, 10, 1.0, 3, none},
        {"cut by the left edge", 8, 8, -5, 7, 1.04, 3, none},
        {"cut by the right edge", 8, 8, surfaceWidth - 10, 7, 1.04, 3, none},
        {"cut by the top edge", 8, 8, 7, -4, 1.04, 3, none},
        {"cut by the bottom edge", 12, 8, 7, surfaceHeight - 20, 1.0, 3, none},
        {"wholly off the surface", 8, 8, surfaceWidth + 5, surfaceHeight + 5, 1.0, 3, none},
        {"editor tile with gaps", 8, 8, 0, 0, 1.07, 10, none},
        {"overlapping cells", 8, 8, 20, 20, 0.8, 3, none},
        {"wider touching cells", 8, 8, 3, 3, 1.0, 4, none},
        {"one cell moved", 8, 8, 7, 7, 1.04, 3,
         [](Tile& t) {
             t.cell(3, 4).rect = Rect{40, 40, 43, 43};
         }},
        {"one cell taller", 8, 8, 7, 7, 1.04, 3, [](Tile& t) { t.cell(7, 3).rect.bottom += 2; }},
        {"one cell lower", 8, 8, 7, 7, 1.04, 3, [](Tile& t) { t.cell(7, 5).rect.top += 1; }},
        {"one cell inverted", 8, 8, 7, 7, 1.04, 3,
         [](Tile& t) {
             t.cell(5, 2).rect = Rect{30, 30, 25, 25};
         }},
        {"last cell narrower", 8, 8, 7, 7, 1.0, 3, [](Tile& t) { t.cell(0, 7).rect.right -= 1; }},
    };
    std::mt19937 random(99);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        Tile tile;
        tile.build(layout.rows, layout.columns, layout.x0, layout.y0, layout.spacing,
                   layout.cellSize, 0);
        for (PixelCell& cell : tile.cells->cells()) {
            cell.colour = static_cast<Colour>(random() & 0x00FFFFFF);
        }
        layout.change(tile);

        test::DrawFixture expected;
        expected.surface.resize(surfaceWidth, surfaceHeight, 0);
        paintPattern(expected.surface);
        for (const PixelCell& cell : tile.cells->cells()) {
            cell.draw(expected.target());
        }

        test::DrawFixture actual;
        actual.surface.resize(surfaceWidth, surfaceHeight, 0);
        paintPattern(actual.surface);
        tile.draw(actual.target());

        EXPECT_EQ(pixelsOf(actual.surface), pixelsOf(expected.surface));
        EXPECT_EQ(actual.rectangleFailures(), expected.rectangleFailures());
    }
}

TEST(TileDrawEquivalence, ARowThatStopsFittingHalfwayIsStillDrawnInCellOrder)
{
    // Cells 0..5 of row 0 fit the fast layout, cell 6 overlaps cell 2: the later cell must win.
    Tile tile;
    tile.build(1, 8, 0, 0, 1.0, 3, 0x000000FF);
    tile.cell(0, 6).rect = Rect{6, 0, 9, 3};
    tile.cell(0, 6).colour = 0x0000FF00;
    test::DrawFixture f;
    tile.draw(f.target());
    EXPECT_EQ(f.surface.colourAt(6, 0), 0x0000FF00u);
    EXPECT_EQ(f.surface.colourAt(5, 0), 0x000000FFu);
    EXPECT_EQ(f.rectangleFailures(), 0);
}

} // namespace
} // namespace tess
