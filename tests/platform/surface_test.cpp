/*
 * Tests a software surface that clips solid fills, keeps a record of what has been drawn since it
 * was last shown, and can hold a whole page of palette-indexed tiles through drawTilePage instead
 * of filling pixels. The Page helper describes such a page and can also draw it as one fillRect
 * per cell, which is the reference the kept page is compared against. Randomised tests drive two
 * surfaces through the same steps, one keeping pages and one drawing them cell by cell. They
 * compare colourAt, copyOut through `shown`, and raw memory.
 */
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tess::platform {
namespace {

constexpr Colour red = rgb(255, 0, 0);
constexpr Colour blue = rgb(0, 0, 255);

// The first fill clips to {0, 0, 3, 2}, so (2, 1) is red while (3, 1) and (2, 2), which sit on the
// exclusive right and bottom edges, stay blue; the second clips to {8, 6, 10, 8}.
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
    // A zero-width rectangle, one wholly past the bottom right and one wholly above and left all
    // count as success; right < left or bottom < top is refused, and neither kind changes a pixel.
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

// Between release and acquire, fills report failure and leave the pixels alone; after acquire,
// fills work again.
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
    // Reads outside the surface give 0 rather than failing.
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
    // Each case names the rectangles takeDrawn must return after its drawing, already clipped to
    // the 10x8 surface.
    const std::vector<Case> cases = {
        {"nothing", [](Surface&) {}, {}},
        {"a fill, clipped",
         [](Surface& s) {
             // Clipped to {0, 6, 3, 8}: x from 0 and y up to the surface height 8.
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
             // The later {0, 0, 5, 5} contains {1, 1, 2, 2}, and {3, 3, 4, 4} falls inside it, so
             // a single rectangle remains.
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
             // markDrawn records pixels written outside fillRect; {8, 7, 12, 12} clips to {8, 7,
             // 10, 8}.
             s.markDrawn({8, 7, 12, 12});
         },
         {{8, 7, 10, 8}}},
        {"many: the rectangle around them",
         [](Surface& s) {
             for (int x = 0; x < 9; ++x) {
                 // Nine one-pixel fills at (x, x % 8) reach from (0, 0) to (8, 7), so the record
                 // collapses to their bounding box {0, 0, 9, 8}.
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

// A page of tiles with everything it points to.
struct Page {
    // Left edge of each tile column, in ascending order.
    std::vector<int> lefts;
    // Top edge of each tile row, in ascending order.
    std::vector<int> tops;
    int cellColumns = 0;
    int cellWidth = 0;
    // Cumulative bottom of each cell row within a tile, strictly increasing; the last entry is the
    // tile height.
    std::vector<int> rowEnds;
    // One index vector per tile, ordered row by row (tile r, c is at r * lefts.size() + c); each
    // holds rowEnds.size() * cellColumns palette indices.
    std::vector<std::vector<std::uint8_t>> tiles;
    std::vector<const std::uint8_t*> tilePointers;
    // 256 entries in surface pixel form, so every uint8_t index has an entry.
    std::vector<std::uint32_t> table;

    // tilePointers is rebuilt on every call because a copied or moved Page owns different tile
    // buffers from the one it came from.
    Surface::TilePage view()
    {
        tilePointers.clear();
        for (const auto& tile : tiles) {
            tilePointers.push_back(tile.data());
        }
        return {lefts.data(),        static_cast<int>(lefts.size()),
                tops.data(),         static_cast<int>(tops.size()),
                cellColumns,         cellWidth,
                rowEnds.data(),      static_cast<int>(rowEnds.size()),
                tilePointers.data(), table.data()};
    }
    // The page drawn as its cells, one fill each, tile after tile.
    void drawCellByCell(Surface& s) const
    {
        for (std::size_t r = 0; r < tops.size(); ++r) {
            for (std::size_t c = 0; c < lefts.size(); ++c) {
                const auto& tile = tiles[r * lefts.size() + c];
                for (std::size_t k = 0; k < rowEnds.size(); ++k) {
                    // A cell row k spans from the previous row end to rowEnds[k]; with tops[r] =
                    // 10 and rowEnds {3, 6}, row 1 covers y 13 to 16.
                    const int top = tops[r] + (k > 0 ? rowEnds[k - 1] : 0);
                    for (int j = 0; j < cellColumns; ++j) {
                        const int left = lefts[c] + j * cellWidth;
                        const std::uint8_t index = tile[k * static_cast<std::size_t>(cellColumns) +
                                                        static_cast<std::size_t>(j)];
                        // Tiles are filled in order, so where neighbours overlap the later tile
                        // wins; a kept page must give the same result.
                        s.fillRect({left, top, left + cellWidth, tops[r] + rowEnds[k]},
                                   Surface::fromPixel(table[index]));
                    }
                }
            }
        }
    }
};

// Tiles of random shape and steps (overlapping their neighbours, touching them, or leaving a gap),
// at random places; now and then one that reaches off the surface.
Page randomPage(std::mt19937& random, int width, int height)
{
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    Page page;
    // Half of them shaped as the view's tiles are, which have a way of their own.
    const bool viewShaped = pick(0, 1) == 0;
    // View-shaped tiles are 8 cells of 3 pixels, 24 wide; the others are 1 to 8 cells of 1 to 4
    // pixels.
    page.cellColumns = viewShaped ? 8 : pick(1, 8);
    page.cellWidth = viewShaped ? 3 : pick(1, 4);
    const int tileWidth = page.cellColumns * page.cellWidth;
    // The bound is drawn again on each pass, so there is at least one cell row (the first pick is
    // at least 1) and at most five, each 1 to 3 pixels tall.
    for (int k = 0, end = 0; k < pick(1, 5); ++k) {
        end += pick(1, 3);
        page.rowEnds.push_back(end);
    }
    const int tileHeight = page.rowEnds.back();
    const auto starts = [&](int count, int size, int room) {
        // The first tile starts anywhere in the first half of the room; each later one is size - 2
        // to size + 2 further on (at least 1), so neighbours overlap by up to 2, touch, or leave a
        // gap of up to 2, and the last may run off the surface.
        std::vector<int> at{pick(0, room / 2)};
        for (int i = 1; i < count; ++i) {
            at.push_back(at.back() + pick(std::max(1, size - 2), size + 2));
        }
        return at;
    };
    page.lefts = starts(pick(1, 4), tileWidth, width);
    page.tops = starts(pick(1, 4), tileHeight, height);
    page.table.resize(256);
    for (auto& pixel : page.table) {
        pixel = Surface::toPixel(static_cast<Colour>(random()) & 0xFFFFFF);
    }
    for (std::size_t t = 0; t < page.lefts.size() * page.tops.size(); ++t) {
        std::vector<std::uint8_t> cells(page.rowEnds.size() *
                                        static_cast<std::size_t>(page.cellColumns));
        for (auto& index : cells) {
            index = static_cast<std::uint8_t>(pick(0, 5)); // few colours: neighbours alike show
        }
        page.tiles.push_back(cells);
    }
    return page;
}

bool fitsOn(const Page& page, int width, int height)
{
    // Starts are ascending and never negative, so the last column and last row alone decide
    // whether every tile lies on the surface; this is what drawTilePage must accept.
    return page.lefts.back() + page.cellColumns * page.cellWidth <= width &&
           page.tops.back() + page.rowEnds.back() <= height;
}

// What copyOut shows of `rect`, written into rows with a margin on each side that must stay as
// it was.
std::vector<std::uint32_t> shown(const Surface& s, const Rect& rect)
{
    constexpr int margin = 2;
    constexpr std::uint32_t untouched = 0x12345678;
    // For a 5x3 rect the buffer is 9 pixels wide and 5 rows tall, and copyOut starts at index 9 +
    // 2 = 11; every sentinel outside that 5x3 window must survive.
    const int stride = rect.width() + 2 * margin;
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(stride * (rect.height() + 2)),
                                    untouched);
    s.copyOut(rect, rows.data() + stride + margin, stride);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < rect.height() + 2; ++y) {
        for (int x = 0; x < stride; ++x) {
            const std::uint32_t pixel = rows[static_cast<std::size_t>(y * stride + x)];
            if (y >= 1 && y <= rect.height() && x >= margin && x < margin + rect.width()) {
                out.push_back(pixel);
            } else if (pixel != untouched) {
                ADD_FAILURE() << "written outside the part, at " << x - margin << ", " << y - 1;
                return {};
            }
        }
    }
    return out;
}

// A page kept as indices must show, read back and take later drawing exactly as its cells filled
// one by one would: random pages, fills, direct writes and erases on two surfaces, one of them
// drawing the pages cell by cell.
TEST(SurfacePage, ShowsAndReadsBackAsItsCellsDrawnOneByOne)
{
    constexpr int width = 64;
    constexpr int height = 48;
    std::mt19937 random(20261213);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto randomRect = [&] {
        const int left = pick(-4, width);
        const int top = pick(-4, height);
        return Rect{left, top, left + pick(1, 20), top + pick(1, 20)};
    };
    int pagesKept = 0;
    for (int round = 0; round < 60; ++round) {
        Surface kept(width, height, blue);
        Surface cells(width, height, blue);
        std::vector<Page> pages; // drawn ones stay alive, as the view's tiles do
        for (int step = 0; step < 40; ++step) {
            const std::string where =
                "round " + std::to_string(round) + ", step " + std::to_string(step);
            SCOPED_TRACE(where);
            // Four chances in ten of a page, two of a fill, one of a direct write, one of a
            // possible erase, and two of comparing a random part through copyOut.
            switch (pick(0, 9)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                // A new page, or the same tiles again with new cells, as a page step draws.
                Page page = pages.empty() || pick(0, 1) == 0 ? randomPage(random, width, height)
                                                             : pages.back();
                // Mostly few colours, as up to 4 bits a pixel have; now and then one past 15.
                const int most = std::array{15, 16, 31, 255}[static_cast<std::size_t>(pick(0, 3))];
                for (auto& tile : page.tiles) {
                    for (auto& index : tile) {
                        index =
                            static_cast<std::uint8_t>(pick(0, 3) == 0 ? pick(0, most) : pick(0, 5));
                    }
                }
                if (pick(0, 2) == 0) {
                    // Flipping an entry's colour bits gives a page that shares tiles with an
                    // earlier one but not its palette.
                    page.table[static_cast<std::size_t>(pick(0, 255))] ^= 0x00FFFFFF; // new palette
                }
                const bool fits = fitsOn(page, width, height);
                // A page reaching off the surface must be refused outright, and the reference
                // surface then draws nothing either.
                ASSERT_EQ(kept.drawTilePage(page.view()), fits);
                if (fits) {
                    page.drawCellByCell(cells);
                    ++pagesKept;
                }
                pages.push_back(std::move(page));
                break;
            }
            case 4:
            case 5: {
                const Rect rect = randomRect();
                const Colour colour = static_cast<Colour>(random()) & 0xFFFFFF;
                kept.fillRect(rect, colour);
                cells.fillRect(rect, colour);
                break;
            }
            case 6: {
                // Code that writes pixels itself, as a single tile's drawing does.
                const int x = pick(0, width - 1);
                const int y = pick(0, height - 1);
                const std::uint32_t pixel = Surface::toPixel(static_cast<Colour>(random()));
                // pixelsFor gets the whole surface buffer ready for writes inside the given
                // rectangle; the index is into the full buffer, as with pixels().
                kept.pixelsFor({x, y, x + 1, y + 1})[y * width + x] = pixel;
                cells.pixels()[y * width + x] = pixel;
                break;
            }
            case 7:
                if (pick(0, 3) == 0) {
                    kept.erase(red);
                    cells.erase(red);
                }
                break;
            default: {
                const int left = pick(0, width - 1);
                const int top = pick(0, height - 1);
                const Rect rect{left, top, pick(left + 1, width), pick(top + 1, height)};
                ASSERT_EQ(shown(kept, rect), shown(cells, rect));
                break;
            }
            }
            // Sixteen random colourAt probes after every step catch a difference as soon as it
            // appears, not only at the part compares.
            for (int k = 0; k < 16; ++k) {
                const int x = pick(0, width - 1);
                const int y = pick(0, height - 1);
                ASSERT_EQ(kept.colourAt(x, y), cells.colourAt(x, y)) << "at " << x << ", " << y;
            }
        }
        ASSERT_EQ(shown(kept, {0, 0, width, height}), shown(cells, {0, 0, width, height}));
        // Reading kept's memory directly must already give the final image, kept pages included.
        const std::vector<std::uint32_t> all(kept.pixels(), kept.pixels() + width * height);
        ASSERT_EQ(all, shown(cells, {0, 0, width, height})) << "written out";
    }
    // Many pages are refused for running off the surface, so this guards against a seed where too
    // few are kept to test anything.
    EXPECT_GT(pagesKept, 100) << "the rounds must keep pages to test them";
}

// Overlapping fills of different colours over a kept page of view-shaped tiles, each over the one
// before, then a write into a tile they cover: each pixel shows the last drawn over it. The
// columns of tiles touch (overlapping by a pixel, as the view's do) or leave gaps; rows of tiles
// with some written out and some kept are shown by either way.
TEST(SurfacePage, FillsOverAKeptPageShowInTheOrderDrawn)
{
    constexpr int width = 96;
    constexpr int height = 64;
    for (const std::vector<int>& lefts :
         {std::vector<int>{2, 25, 49, 72}, std::vector<int>{2, 28, 54, 70}}) {
        // Tiles are 24 wide: steps of 23 overlap by one pixel; in the second set, steps of 26
        // leave two-pixel gaps and the last step of 16 overlaps by 8, ending at 94 within 96.
        SCOPED_TRACE(lefts[1] - lefts[0]);
        std::mt19937 random(7);
        Page page = randomPage(random, width, height);
        page.lefts = lefts;
        // Tiles are 24 tall, so rows at 3 and 26 overlap by one pixel as well.
        page.tops = {3, 26};
        page.cellColumns = 8;
        page.cellWidth = 3;
        page.rowEnds = {3, 6, 9, 12, 15, 18, 21, 24};
        // 64 indices per tile: 8 cell rows of 8 columns.
        page.tiles.assign(page.lefts.size() * page.tops.size(), std::vector<std::uint8_t>(64));
        for (auto& tile : page.tiles) {
            for (auto& index : tile) {
                index = static_cast<std::uint8_t>(random() % 16);
            }
        }
        Surface kept(width, height, blue);
        Surface cells(width, height, blue);
        ASSERT_TRUE(kept.drawTilePage(page.view()));
        page.drawCellByCell(cells);
        const auto same = [&] {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    ASSERT_EQ(kept.colourAt(x, y), cells.colourAt(x, y)) << "at " << x << ", " << y;
                }
            }
            ASSERT_EQ(shown(kept, {0, 0, width, height}), shown(cells, {0, 0, width, height}));
        };
        const int x0 = page.lefts[0];
        const int y0 = page.tops[0];
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            // Each 9x7 rectangle moves 2 right and 1 down from the last, so it covers part of the
            // previous one; colours differ in their red channel (40 * k).
            const Rect rect{x0 + 2 * k, y0 + k, x0 + 2 * k + 9, y0 + k + 7};
            const Colour colour = rgb(static_cast<std::uint8_t>(40 * k), 200, 10);
            kept.fillRect(rect, colour);
            cells.fillRect(rect, colour);
            same();
        }
        // (x0 + 4, y0 + 4) lies under fills 0, 1 and 2, so the direct write must show above all
        // three.
        kept.pixelsFor({x0 + 4, y0 + 4, x0 + 5, y0 + 5})[(y0 + 4) * width + x0 + 4] = 0xFF010203;
        cells.pixels()[(y0 + 4) * width + x0 + 4] = 0xFF010203;
        same();
        const std::vector<std::uint32_t> all(kept.pixels(), kept.pixels() + width * height);
        EXPECT_EQ(all, shown(cells, {0, 0, width, height})) << "written out";
    }
}

TEST(SurfacePage, IsRefusedOnAReleasedSurfaceAndReshapedOrErasedSurfacesForgetIt)
{
    std::mt19937 random(5);
    Page page = randomPage(random, 40, 30);
    page.lefts = {0, 5};
    page.tops = {0};
    page.cellColumns = 2;
    page.cellWidth = 3;
    page.rowEnds = {2};
    // Tile 0 covers x 0 to 6 and tile 1 covers 5 to 11, so x = 5 lies in tile 0's second cell
    // (index 2) and tile 1's first (index 3).
    page.tiles = {{1, 2}, {3, 4}};
    Surface s(40, 30, blue);
    s.release();
    EXPECT_FALSE(s.drawTilePage(page.view()));
    s.acquire();
    ASSERT_TRUE(s.drawTilePage(page.view()));
    // The later tile wins at the overlap, so x = 5 shows entry 3 of the table.
    EXPECT_EQ(s.colourAt(5, 0), Surface::fromPixel(page.table[3]));
    // Resizing, even to the same size, drops the kept page and refills with the given colour.
    s.resize(40, 30, blue);
    EXPECT_EQ(s.colourAt(5, 0), blue) << "resized: the page is gone";
    ASSERT_TRUE(s.drawTilePage(page.view()));
    s.erase(red);
    EXPECT_EQ(s.colourAt(5, 0), red) << "erased: the page is gone";
}

} // namespace
} // namespace tess::platform
