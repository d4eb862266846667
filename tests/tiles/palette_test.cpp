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

TEST(Palette, DefaultHoldsSixteenDistinctColoursWithNonZeroBlack)
{
    const Palette p = defaultPalette();
    ASSERT_EQ(p.size(), 16);
    EXPECT_EQ(p[0], 0x00010000u);
    EXPECT_EQ(p[4], 0x00285A8Cu);
    EXPECT_EQ(p[15], 0x00FF00FFu);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(paletteIndexOf(p, p[i]), i);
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
    for (const Case& c : {Case{0x00000000, 16, 0x00010000}, Case{0x00C0C0C0, 2, 0x00FFFFFF},
                          Case{0x00606060, 16, 0x00808080}, Case{0x000000FF, 4, 0x00010000},
                          Case{0x000000FF, 16, 0x000000FF}, Case{0x00FFFFFF, 1, 0x00010000},
                          Case{0x00FFFFFF, 0, 0x00010000}}) {
        EXPECT_EQ(nearestPaletteColour(p, c.colour, c.count), c.expected)
            << std::hex << c.colour << " count " << c.count;
    }
}

} // namespace
} // namespace tess
