#include "platform/scripted/scripted_platform.h"
#include "surfaces/palette_panel.h"

#include <gtest/gtest.h>

#include <vector>

namespace tess {
namespace {

class PalettePanelTest : public ::testing::Test {
  protected:
    PalettePanelTest() { fillDefaultPalette(palette); }

    DrawTarget target() { return {platform, surface, palette}; }

    platform::ScriptedPlatform platform;
    platform::Surface surface{600, 420, platform::dialogBackground};
    Palette palette;
};

struct LayoutCase {
    int colourCount;
    std::vector<int> leftColumnTops;  // x = 497
    std::vector<int> rightColumnTops; // x = 527
    int leftCellTop;
    int rightCellTop;
};

TEST_F(PalettePanelTest, PlacesSwatchesInTwoColumnsAndTheColourCellsBelow)
{
    const LayoutCase cases[] = {
        {2, {7}, {7}, 44, 59},
        {4, {7, 29}, {7, 29}, 67, 82},
        {8, {7, 29, 52, 74}, {7, 29, 52, 74}, 112, 127},
        {16, {7, 29, 52, 74, 97, 119, 142, 164}, {7, 29, 52, 74, 97, 119, 142, 164}, 202, 217},
        // Counts between the formats' round up to the next group; more than 16 stays 16.
        {3, {7, 29}, {7, 29}, 67, 82},
        {40, {7, 29, 52, 74, 97, 119, 142, 164}, {7, 29, 52, 74, 97, 119, 142, 164}, 202, 217},
        // The 256-colour formats show entries 0-15, the first row of the palette.
        {256, {7, 29, 52, 74, 97, 119, 142, 164}, {7, 29, 52, 74, 97, 119, 142, 164}, 202, 217},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colourCount);
        const PalettePanel panel(497, 7, 15, c.colourCount, palette);
        const auto& swatches = panel.swatches();
        const int n = static_cast<int>(c.leftColumnTops.size() + c.rightColumnTops.size());
        ASSERT_EQ(swatches.size(), n);
        for (int k = 0; k < n; ++k) {
            const PixelCell& s = swatches[k];
            const bool left = k < n / 2;
            const int top = left ? c.leftColumnTops[static_cast<std::size_t>(k)]
                                 : c.rightColumnTops[static_cast<std::size_t>(k - n / 2)];
            EXPECT_EQ(s.rect, (Rect{left ? 497 : 527, top, (left ? 497 : 527) + 15, top + 15}));
            EXPECT_EQ(s.colour, palette[k]) << "swatches are in colour order";
        }
        EXPECT_EQ(panel.leftColourCell().rect, (Rect{497, c.leftCellTop, 527, c.leftCellTop + 30}));
        EXPECT_EQ(panel.rightColourCell().rect,
                  (Rect{512, c.rightCellTop, 542, c.rightCellTop + 30}));
        EXPECT_EQ(panel.leftColourCell().colour, palette[0]);
        EXPECT_EQ(panel.rightColourCell().colour, palette[1]);
    }
}

TEST_F(PalettePanelTest, FullDrawPutsTheLeftCellOverTheSharedQuarter)
{
    PalettePanel panel(497, 7, 15, 2, palette);
    panel.showRightIndex(target(), 5);
    panel.showLeftIndex(target(), 9);
    // The quarter both cells cover: x 512..526, y 59..73.
    EXPECT_EQ(surface.colourAt(520, 65), palette[9]);

    // Setting the right colour redraws only that cell, which then covers the quarter.
    panel.showRightIndex(target(), 11);
    EXPECT_EQ(surface.colourAt(520, 65), palette[11]);
    EXPECT_EQ(surface.colourAt(500, 50), palette[9]) << "the rest of the left cell stays";

    panel.draw(target());
    EXPECT_EQ(surface.colourAt(520, 65), palette[9]);
    EXPECT_EQ(surface.colourAt(540, 85), palette[11]);
    EXPECT_EQ(surface.colourAt(497, 7), palette[0]);
    EXPECT_EQ(surface.colourAt(541, 21), palette[1]);
    EXPECT_EQ(surface.colourAt(512, 7), platform::dialogBackground) << "gap between the columns";

    // The colour cells show the colour of the draw's palette; an index it has no entry for is
    // black.
    palette[9] = 0x00123456;
    panel.showLeftIndex(target(), 9);
    EXPECT_EQ(panel.leftColourCell().colour, 0x00123456u);
    EXPECT_EQ(surface.colourAt(500, 50), 0x00123456u);
    panel.showRightIndex(target(), 200); // an entry of the 256-colour formats
    EXPECT_EQ(panel.rightColourCell().colour, palette[200]);
    EXPECT_EQ(surface.colourAt(540, 85), palette[200]);
    palette.release();
    for (int i = 0; i < 16; ++i) {
        palette.append(defaultPaletteColour(i));
    }
    panel.showRightIndex(target(), 16);
    EXPECT_EQ(panel.rightColourCell().colour, 0u);
    EXPECT_EQ(surface.colourAt(540, 85), 0u);
}

TEST_F(PalettePanelTest, SwatchHitTestIsInclusiveAndNeverHitsTheColourCells)
{
    const PalettePanel panel(497, 7, 15, 16, palette);
    struct Case {
        int x;
        int y;
        int expected; // the swatch's palette index, -1 for none
    };
    const Case cases[] = {
        {497, 7, 0},    {512, 22, 0}, // both corners, bounds inclusive
        {513, 7, -1},   {527, 29, 9}, {542, 179, 15}, {497, 164, 7}, {505, 25, -1}, // between rows
        {500, 210, -1}, // the left-colour cell
        {530, 240, -1}, // the right-colour cell
        {400, 100, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panel.swatchAt(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(PalettePanelTest, UnfilledPaletteGivesBlackSwatchesInsteadOfReadingPastIt)
{
    const Palette empty;
    const PalettePanel panel(0, 0, 15, 16, empty);
    ASSERT_EQ(panel.swatches().size(), 16);
    EXPECT_EQ(panel.swatches()[15].colour, 0u);
}

} // namespace
} // namespace tess
