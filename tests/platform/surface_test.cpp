#include "platform/surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tess::platform {
namespace {

constexpr Colour red = rgb(255, 0, 0);
constexpr Colour blue = rgb(0, 0, 255);

TEST(Surface, FillsClipToTheSurfaceAndRightAndBottomAreExclusive)
{
    Surface s(10, 8, blue);
    EXPECT_TRUE(s.fillRect({-5, -5, 3, 2}, red));
    EXPECT_EQ(s.colourAt(0, 0), red);
    EXPECT_EQ(s.colourAt(2, 1), red);
    EXPECT_EQ(s.colourAt(3, 1), blue);
    EXPECT_EQ(s.colourAt(2, 2), blue);

    EXPECT_TRUE(s.fillRect({8, 6, 50, 50}, red));
    EXPECT_EQ(s.colourAt(9, 7), red);
    EXPECT_EQ(s.colourAt(7, 7), blue);
}

TEST(Surface, EmptyAndOffSurfaceFillsSucceedWithoutPaintingButInvertedOnesFail)
{
    struct Case {
        Rect rect;
        bool result;
    };
    for (const Case& c :
         {Case{{4, 4, 4, 9}, true}, Case{{20, 20, 30, 30}, true}, Case{{-9, -9, -1, -1}, true},
          Case{{5, 5, 4, 9}, false}, Case{{5, 5, 9, 4}, false}}) {
        Surface s(10, 8, blue);
        EXPECT_EQ(s.fillRect(c.rect, red), c.result)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                ASSERT_EQ(s.colourAt(x, y), blue);
            }
        }
    }
}

TEST(Surface, AReleasedSurfaceRefusesEveryFill)
{
    Surface s(4, 4, blue);
    s.release();
    EXPECT_FALSE(s.fillRect({0, 0, 2, 2}, red));
    EXPECT_EQ(s.colourAt(0, 0), blue);
    s.acquire();
    EXPECT_TRUE(s.fillRect({0, 0, 2, 2}, red));
    EXPECT_EQ(s.colourAt(1, 1), red);
}

TEST(Surface, PixelsAreStoredForTheDesktopAndReadBackAsColours)
{
    // 0x00BBGGRR in, 0xFFRRGGBB in memory.
    EXPECT_EQ(Surface::toPixel(0x00332211), 0xFF112233u);
    EXPECT_EQ(Surface::fromPixel(0xFF112233), 0x00332211u);
    Surface s(2, 1, 0x00010000);
    EXPECT_EQ(s.pixels()[0], 0xFF000001u);
    EXPECT_EQ(s.colourAt(-1, 0), 0u);
    EXPECT_EQ(s.colourAt(2, 0), 0u);
}

TEST(Surface, KeepsWhatWasDrawnSinceItWasLastShown)
{
    struct Case {
        const char* name;
        std::function<void(Surface&)> draw;
        std::vector<Rect> drawn;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Surface&) {}, {}},
        {"a fill, clipped",
         [](Surface& s) {
             s.fillRect({-5, 6, 3, 20}, red);
         },
         {{0, 6, 3, 8}}},
        {"fills off the surface, empty or refused",
         [](Surface& s) {
             s.fillRect({20, 20, 30, 30}, red);
             s.fillRect({4, 4, 4, 9}, red);
             s.fillRect({5, 5, 4, 9}, red);
         },
         {}},
        {"two apart",
         [](Surface& s) {
             s.fillRect({0, 0, 2, 2}, red);
             s.fillRect({7, 5, 9, 7}, red);
         },
         {{0, 0, 2, 2}, {7, 5, 9, 7}}},
        {"one inside another",
         [](Surface& s) {
             s.fillRect({1, 1, 2, 2}, red);
             s.fillRect({0, 0, 5, 5}, red);
             s.fillRect({3, 3, 4, 4}, blue);
         },
         {{0, 0, 5, 5}}},
        {"an erase",
         [](Surface& s) {
             s.fillRect({1, 1, 2, 2}, red);
             s.erase(blue);
         },
         {{0, 0, 10, 8}}},
        {"pixels written directly",
         [](Surface& s) {
             s.markDrawn({8, 7, 12, 12});
         },
         {{8, 7, 10, 8}}},
        {"many: the rectangle around them",
         [](Surface& s) {
             for (int x = 0; x < 9; ++x) {
                 s.fillRect({x, x % 8, x + 1, x % 8 + 1}, red);
             }
         },
         {{0, 0, 9, 8}}},
        {"a released surface",
         [](Surface& s) {
             s.release();
             s.fillRect({1, 1, 2, 2}, red);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(10, 8, blue);
        s.takeDrawn(); // shown once made
        c.draw(s);
        EXPECT_EQ(s.hasDrawn(), !c.drawn.empty());
        EXPECT_EQ(s.takeDrawn(), c.drawn);
        EXPECT_FALSE(s.hasDrawn()) << "taken: nothing is left to show";
    }
}

} // namespace
} // namespace tess::platform
