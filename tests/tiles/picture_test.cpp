/*
 * Tests the 8-pixel-wide index pictures and the helpers that fit them into a tile: checks for
 * empty shapes and reset, reduction of indices to a format's colour count, nearest-index lookup,
 * bottom-left anchoring, and `takenIn`, which chains anchoring and reduction. Pictures come from
 * `test::pictureOf`, which fills each cell from a row/column lambda. Palettes come from the
 * fixture default or from `paletteOf` lists. Expected values are built as whole pictures and
 * compared by equality, and equality takes in shape as well as pixels.
 */
#include "tile_fixtures.h"

#include "tiles/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace tess {
namespace {

using test::pictureOf;

// Entries take the list's order, so the i-th colour is index i; repeats are kept as separate
// entries so tie rules can be tested.
Palette paletteOf(std::initializer_list<Colour> colours)
{
    Palette palette;
    for (Colour c : colours) {
        palette.append(c);
    }
    return palette;
}

TEST(Picture, AShapeWithoutPixelsIsEmptyAndResetRefillsEveryIndex)
{
    // A zero or negative count on either side gives no pixels at all, even when the other side is
    // positive.
    for (auto [rows, columns] :
         {std::pair{0, 8}, std::pair{8, 0}, std::pair{-3, 8}, std::pair{8, -1}}) {
        const Picture p(rows, columns, 4);
        EXPECT_TRUE(p.empty());
        EXPECT_EQ(p.rows(), 0);
        EXPECT_EQ(p.columns(), 0);
        EXPECT_EQ(p, Picture());
    }
    // Each cell holds r * 8 + c, so (7, 6) reads 7 * 8 + 6 = 62.
    Picture p = pictureOf(8, 8, [](auto r, auto c) { return r * 8 + c; });
    EXPECT_EQ(p.at(7, 6), 62);
    EXPECT_TRUE(p.contains(7, 7));
    EXPECT_FALSE(p.contains(8, 0));
    EXPECT_FALSE(p.contains(0, -1));
    p.reset(8, 8, 3);
    EXPECT_EQ(p, Picture(8, 8, 3)) << "the same shape is refilled too";
    // With no fill given, the new shape is filled with index 0.
    p.reset(12, 8);
    EXPECT_EQ(p, Picture(12, 8, 0));
    EXPECT_NE(Picture(8, 8), Picture(12, 8)) << "the shape is part of the value";
}

// Pixels keep their index when the format has it, even where the palette repeats the colour;
// the others take the nearest colour the format has (ties keep the lower index).
TEST(Picture, ReducedToColoursKeepsIndicesInRangeAndMapsTheOthersToTheNearest)
{
    const Colour black = 0x00000000;
    const Colour white = 0x00FFFFFF;
    const Colour grey = 0x00808080;
    const Colour red = 0x000000FF;
    // Entry 2 repeats entry 1; entry 5 repeats both beyond the first four.
    const Palette palette = paletteOf({black, white, white, grey, red, white});
    struct Case {
        const char* name;
        std::uint8_t index;
        int colourCount;
        std::uint8_t expected;
    };
    // Worked case "grey in two colours": grey is 384 from black (3 * 128) and 381 from white (3 *
    // 127), so white wins. In "white past the count", entries 1 and 2 are both at distance 0, so
    // the lower index, 1, is kept.
    const Case cases[] = {
        {"a repeated colour inside the count stays", 2, 4, 2},
        {"its first entry stays too", 1, 4, 1},
        {"index 0 stays", 0, 4, 0},
        {"grey inside the count stays", 3, 4, 3},
        {"white past the count goes to the first white", 5, 4, 1},
        {"red past the count goes to black", 4, 4, 0},
        {"red in two colours", 4, 2, 0},
        {"grey in two colours goes to white", 3, 2, 1},
        {"the repeated white in two colours goes to the first white", 2, 2, 1},
        {"an index the palette has no entry for is black", 250, 4, 0},
        {"everything fits in 16 colours", 5, 16, 5},
    };
    for (const Case& c : cases) {
        const Picture picture =
            pictureOf(2, 3, [&](auto r, auto col) { return r == 1 && col == 2 ? c.index : 1; });
        const Picture reduced = reducedToColours(picture, palette, c.colourCount);
        Picture expected = picture;
        expected.set(1, 2, c.expected);
        EXPECT_EQ(reduced, expected) << c.name;
    }
}

TEST(Picture, NearestPaletteIndexUsesCityBlockDistanceWithinTheCount)
{
    const Palette palette = test::defaultPalette();
    struct Case {
        Colour colour;
        int count;
        int expected;
    };
    // A count above the palette size is limited to the entries that exist, and a count of 0 still
    // answers 0.
    for (const Case& c : {Case{0x00000000, 16, 0}, Case{0x00C0C0C0, 2, 1}, Case{0x00606060, 16, 2},
                          Case{0x000000FF, 4, 0}, Case{0x000000FF, 16, 5}, Case{0x00FFFFFF, 1, 0},
                          Case{0x00FFFFFF, 0, 0}, Case{0x00FFFFFF, 300, 1}}) {
        EXPECT_EQ(nearestPaletteIndex(palette, c.colour, c.count), c.expected)
            << std::hex << c.colour << std::dec << " count " << c.count;
    }
    // An empty palette has nothing to search and falls back to index 0.
    EXPECT_EQ(nearestPaletteIndex(Palette(), 0x00FFFFFF, 16), 0);
    // Ties keep the lower index: two equal entries.
    EXPECT_EQ(nearestPaletteIndex(paletteOf({0x00FF0000, 0x00FFFFFF, 0x00FFFFFF}), 0x00FFFFFF, 3),
              1);
}

// As a picture file is taken into a tile: the bottom-left corners meet.
TEST(Picture, AnchoredBottomLeftCutsOrPadsAtTheTopAndTheRight)
{
    const Picture tall = pictureOf(12, 8, [](auto r, auto c) { return r * 8 + c; });
    // Row r of the result is row r + 4 of the source, since the top four rows are the ones
    // dropped.
    const Picture cut = anchoredBottomLeft(tall, 8, 8, 99);
    EXPECT_EQ(cut, pictureOf(8, 8, [](auto r, auto c) { return (r + 4) * 8 + c; }))
        << "12 rows into 8 keep the bottom 8";

    const Picture square = pictureOf(8, 8, [](auto r, auto c) { return r * 8 + c; });
    const Picture padded = anchoredBottomLeft(square, 12, 8, 99);
    EXPECT_EQ(padded, pictureOf(12, 8, [](auto r, auto c) { return r < 4 ? 99 : (r - 4) * 8 + c; }))
        << "8 rows into 12 fill the bottom 8, the top 4 take the background";

    // Widening pads columns 8 and 9 with the background, and narrowing keeps the left five
    // columns; the rows are untouched both times.
    const Picture paddedRight = anchoredBottomLeft(square, 8, 10, 7);
    EXPECT_EQ(paddedRight, pictureOf(8, 10, [](auto r, auto c) { return c < 8 ? r * 8 + c : 7; }));
    const Picture cutRight = anchoredBottomLeft(square, 8, 5, 7);
    EXPECT_EQ(cutRight, pictureOf(8, 5, [](auto r, auto c) { return r * 8 + c; }));

    // An empty source yields a picture filled entirely with the background, while a zero-row
    // target yields nothing.
    EXPECT_EQ(anchoredBottomLeft(Picture(), 8, 8, 3), Picture(8, 8, 3));
    EXPECT_TRUE(anchoredBottomLeft(square, 0, 8, 3).empty());
}

// A picture moved from one tile into another, as the editor and the view hand pictures over:
// anchored at the bottom-left, reduced to the format, the rest the colour nearest to black.
TEST(Picture, TakenInAnchorsBottomLeftAndReducesToTheFormat)
{
    const Palette palette = test::defaultPalette();
    // The indices (r + 3c) % 16 cover 0 to 15, so in a 16-colour format no cell needs reducing and
    // only the padding differs.
    const Picture source = pictureOf(8, 8, [](auto r, auto c) { return (r + 3 * c) % 16; });

    EXPECT_EQ(takenIn(source, 12, 8, palette, 16),
              pictureOf(12, 8, [&](auto r, auto c) { return r < 4 ? 0 : source.at(r - 4, c); }));
    EXPECT_EQ(takenIn(source, 8, 8, palette, 16), source) << "same shape, same format: unchanged";

    const Picture inTwo = takenIn(source, 8, 8, palette, 2);
    for (std::int32_t r = 0; r < 8; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            // Colours are compared rather than indices, so the check holds whichever
            // equal-coloured entry reduction picks.
            EXPECT_EQ(palette[inTwo.at(r, c)],
                      nearestPaletteColour(palette, palette[source.at(r, c)], 2))
                << r << "," << c;
        }
    }

    // The background is the entry nearest to black, not entry 0.
    const Palette inverted = paletteOf({0x00FFFFFF, 0x00000000});
    // Black is entry 1 here, so the four padded rows take 1. Source cells keep index 0 (white)
    // because it is inside the two-colour count.
    EXPECT_EQ(takenIn(Picture(8, 8, 0), 12, 8, inverted, 2),
              pictureOf(12, 8, [](auto r, auto) { return r < 4 ? 1 : 0; }));
}

} // namespace
} // namespace tess
