#include "tiles/palette.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

Palette defaultPalette()
{
    Palette p;
    fillDefaultPalette(p);
    return p;
}

TEST(Palette, DefaultHoldsTheSixteenColoursWithNonZeroBlackFirst)
{
    const Palette p = defaultPalette();
    ASSERT_EQ(p.size(), 256);
    EXPECT_EQ(p[0], 0x00010000u);
    EXPECT_EQ(p[4], 0x00285A8Cu);
    EXPECT_EQ(p[15], 0x00FF00FFu);
}

// Entries 16-255: the colour cube at levels 16 + 46 * l, then 24 greys at 5 + 10 * k, as
// palette.h documents them; written out by hand here.
TEST(Palette, DefaultEntriesPastSixteenAreTheCubeThenTheGreys)
{
    const Palette p = defaultPalette();
    struct Case {
        int index;
        Colour expected;
    };
    for (const Case& c :
         {Case{16, rgb(16, 16, 16)}, Case{17, rgb(16, 16, 62)}, Case{22, rgb(16, 62, 16)},
          Case{52, rgb(62, 16, 16)}, Case{16 + 36 * 2 + 6 * 3 + 4, rgb(108, 154, 200)},
          Case{231, rgb(246, 246, 246)}, Case{232, rgb(5, 5, 5)}, Case{243, rgb(115, 115, 115)},
          Case{255, rgb(235, 235, 235)}}) {
        EXPECT_EQ(p[c.index], c.expected) << "entry " << c.index;
        EXPECT_EQ(defaultPaletteColour(c.index), c.expected) << "entry " << c.index;
    }
}

// Sheets map colours back to indices by equality, so every entry must name itself.
TEST(Palette, NoTwoDefaultEntriesAreEqual)
{
    const Palette p = defaultPalette();
    for (int i = 0; i < p.size(); ++i) {
        EXPECT_EQ(paletteIndexOf(p, p[i]), i) << "entry " << i;
    }
}

TEST(Palette, IndexOfFallsBackToZero)
{
    const Palette p = defaultPalette();
    EXPECT_EQ(paletteIndexOf(p, 0x00000000), 0);
    EXPECT_EQ(paletteIndexOf(p, 0x00010000), 0);
    EXPECT_EQ(paletteIndexOf(p, 0x00FF00FF), 15);
    EXPECT_EQ(paletteIndexOf(Palette(), 0x00FFFFFF), 0);
}

TEST(Palette, NearestColourUsesCityBlockDistanceAndKeepsTheEarlierOnTies)
{
    const Palette p = defaultPalette();
    struct Case {
        Colour colour;
        int count;
        Colour expected;
    };
    for (const Case& c :
         {Case{0x00000000, 16, 0x00010000}, Case{0x00C0C0C0, 2, 0x00FFFFFF},
          Case{0x00606060, 16, 0x00808080}, Case{0x000000FF, 4, 0x00010000},
          Case{0x000000FF, 16, 0x000000FF}, Case{0x00FFFFFF, 1, 0x00010000},
          Case{0x00FFFFFF, 0, 0x00010000},
          // A colour nearer an entry past 15 than any of 0-15 still gets one of
          // 0-15 in a 16-colour format, and the cube's entry with 256.
          Case{rgb(150, 60, 20), 16, 0x00285A8C}, Case{rgb(150, 60, 20), 256, rgb(154, 62, 16)}}) {
        EXPECT_EQ(nearestPaletteColour(p, c.colour, c.count), c.expected)
            << std::hex << c.colour << " count " << c.count;
    }
}

} // namespace
} // namespace tess
