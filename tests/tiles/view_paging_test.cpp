/*
 * Checks how the tile view picks its page and scroll bar values from a file offset. pageStartFor
 * must return the start of the page showing the offset, a whole number of tiles past baseOffset,
 * and set the row and column of the offset's slot. Across many layouts, bases, file sizes and
 * offsets it must agree with referencePageStart, a plain tile-by-tile search. When no page shows
 * the offset it returns baseOffset and leaves the selection alone. scrollRangeMax and
 * scrollPositionFor are compared with page counts worked out by hand.
 */
#include "tile_fixtures.h"

#include "tiles/tile_format.h"
#include "tiles/view_paging.h"

#include <gtest/gtest.h>

#include <vector>

namespace tess {
namespace {

// A zero-filled document of size bytes whose view starts at baseOffset.
Document fileOf(std::int32_t size, std::int32_t baseOffset)
{
    Document document =
        test::documentWith(std::vector<std::uint8_t>(static_cast<std::size_t>(size)));
    document.baseOffset = baseOffset;
    return document;
}

// The page search as the view describes it: every start from baseOffset in steps of one tile
// below the file size, the first whose page holds the offset.
std::int32_t referencePageStart(std::int32_t offset, std::int32_t b, ViewShape view,
                                const Document& document, Selection& selection)
{
    // Starts are tried upward from baseOffset one tile apart, so the first page covering the
    // offset has the lowest start. That puts a later offset in the page's last slot rather than
    // its first.
    const std::int32_t page = view.rows * view.columns * b;
    for (std::int32_t p = document.baseOffset; p < fileSize(document); p += b) {
        if (p <= offset && offset < p + page) {
            // Finds slot k, the tile holding the offset, which is row k / columns and column k %
            // columns.
            for (std::int32_t k = 0; k < view.rows * view.columns; ++k) {
                const std::int32_t start = p + k * b;
                if (start <= offset && offset < start + b) {
                    selection = {k / view.columns, k % view.columns};
                    return p;
                }
            }
        }
    }
    // No start below the file size reaches the offset: baseOffset comes back and the selection is
    // untouched.
    return document.baseOffset;
}

TEST(PageStart, LaterOffsetsLandInTheLastSlotOfTheirPage)
{
    const Document document = fileOf(1 << 20, 512);
    Selection selection;
    // 512 + 40 * 32 lies in tile 40 after baseOffset. The lowest start whose 16-tile page covers
    // it is tile 25, leaving it in slot 15: row 3, column 3.
    EXPECT_EQ(pageStartFor(512 + 40 * 32, 32, {4, 4}, document, selection), 512 + 25 * 32);
    EXPECT_EQ(selection, (Selection{3, 3}));
    // A byte inside the tile counts as the tile.
    EXPECT_EQ(pageStartFor(512 + 40 * 32 + 31, 32, {4, 4}, document, selection), 512 + 25 * 32);
    EXPECT_EQ(selection, (Selection{3, 3}));
}

TEST(PageStart, OffsetsInTheFirstPageKeepThePageAtBaseOffset)
{
    const Document document = fileOf(1 << 20, 512);
    Selection selection;
    EXPECT_EQ(pageStartFor(512, 32, {4, 4}, document, selection), 512);
    EXPECT_EQ(selection, (Selection{0, 0}));
    // 512 + 6 * 32 + 5 lies inside tile 6, which is row 1, column 2 of a 4-wide view.
    EXPECT_EQ(pageStartFor(512 + 6 * 32 + 5, 32, {4, 4}, document, selection), 512);
    EXPECT_EQ(selection, (Selection{1, 2}));
    // Tile 15 is the last slot of the first page, so the page stays at baseOffset.
    EXPECT_EQ(pageStartFor(512 + 15 * 32, 32, {4, 4}, document, selection), 512);
    EXPECT_EQ(selection, (Selection{3, 3}));
}

TEST(PageStart, WithoutAPageShowingTheOffsetReturnsBaseOffsetAndKeepsTheSelection)
{
    struct Case {
        const char* name;
        std::int32_t size, base, offset;
        ViewShape view;
        std::int32_t tileBytes;
    };
    // Each case leaves no page able to show the offset. With 2048 bytes and base 512, the last
    // start below the size is 2016, whose 512-byte page ends before 2560. An empty view or 0-byte
    // tiles make every page empty.
    const Case cases[] = {
        {"below baseOffset", 1 << 20, 512, 100, {4, 4}, 32},
        {"far below baseOffset", 1 << 20, 512, -2000000000, {4, 4}, 32},
        {"file ends before baseOffset", 300, 512, 600, {4, 4}, 32},
        {"no start below the file size reaches it", 2048, 512, 2048 + 16 * 32, {4, 4}, 32},
        {"empty view", 1 << 20, 512, 1000, {0, 4}, 32},
        {"tiles of no bytes", 1 << 20, 512, 1000, {4, 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document document = fileOf(c.size, c.base);
        // The selection starts at {1, 2} so that any write to it shows.
        Selection selection{1, 2};
        EXPECT_EQ(pageStartFor(c.offset, c.tileBytes, c.view, document, selection), c.base);
        EXPECT_EQ(selection, (Selection{1, 2}));
    }
}

TEST(PageStart, AgreesWithTheTileByTileSearch)
{
    struct Layout {
        std::int32_t colours, sizeIndex;
        ViewShape view;
    };
    const Layout layouts[] = {
        {16, 0, {4, 4}}, {2, 0, {15, 10}}, {4, 1, {10, 10}}, {8, 0, {3, 5}}, {2, 1, {1, 1}}};
    for (const Layout& s : layouts) {
        for (std::int32_t base : {0, 3, 512}) {
            // A size equal to base leaves no start at all below the file size.
            for (std::int32_t size : {base, base + 100, 5000}) {
                const Document document = fileOf(size, base);
                const std::int32_t b = formatFor(s.colours)->bytesPerTile(s.sizeIndex);
                // Offsets run from just below zero to two tiles past the end, covering both edges
                // of every page.
                for (std::int32_t offset = -3; offset <= size + 2 * b; ++offset) {
                    // Both selections start at {7, 7}, so when neither search writes one they
                    // still compare equal.
                    Selection got{7, 7};
                    Selection want{7, 7};
                    const std::int32_t expected =
                        referencePageStart(offset, b, s.view, document, want);
                    ASSERT_EQ(pageStartFor(offset, b, s.view, document, got), expected)
                        << "offset " << offset << " base " << base << " size " << size;
                    ASSERT_EQ(got, want) << "offset " << offset;
                }
            }
        }
    }
}

TEST(PageStart, TheLastByteOfALargeFileEndsUpInTheLastSlot)
{
    const std::int32_t size = 8 << 20;
    const Document big = fileOf(size, 0);
    Selection selection;
    // The last byte of an 8 MiB file is in its last tile. The lowest page start covering it is 149
    // tiles before that tile, at size - 150 * 32, which puts it in slot 149: row 14, column 9.
    EXPECT_EQ(pageStartFor(size - 1, 32, {15, 10}, big, selection), size - 150 * 32);
    EXPECT_EQ(selection, (Selection{14, 9}));
}

TEST(ScrollRange, IsHalfAPageShortOfTheFileAndNeverBelowZero)
{
    // A page here is 16 tiles of 32 bytes, 512 bytes. Every case agrees with (size - 512 - page /
    // 2) / page floored and held at 0: three pages give (1536 - 256) / 512 = 2, and one and a half
    // give 1.
    const std::int32_t page = 4 * 4 * 32;
    struct Case {
        const char* name;
        std::int32_t size, expected;
    };
    const Case cases[] = {
        {"file of exactly baseOffset bytes", 512, 0},
        {"file shorter than baseOffset", 100, 0},
        {"just under one and a half pages", 512 + page * 3 / 2 - 1, 0},
        {"one and a half pages", 512 + page * 3 / 2, 1},
        {"three pages", 512 + 3 * page, 2},
        {"three pages and a byte", 512 + 3 * page + 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scrollRangeMax(32, {4, 4}, fileOf(c.size, 512)), c.expected) << c.name;
    }
    // A view or tile of zero size gives no range.
    EXPECT_EQ(scrollRangeMax(32, {0, 0}, fileOf(100000, 512)), 0);
    EXPECT_EQ(scrollRangeMax(0, {4, 4}, fileOf(100000, 512)), 0);
    // 8x12 in 4 colours: 24-byte tiles, 10 x 10 view.
    EXPECT_EQ(scrollRangeMax(formatFor(4)->bytesPerTile(1), {10, 10}, fileOf(512 + 2400 * 5, 512)),
              4);
}

TEST(ScrollPosition, CountsThePageStartsAtOrBelowTheOffset)
{
    // A page here is 1200 bytes. Page starts are 512, 512 + page, and so on. An offset past the
    // end counts as the last byte, 512 + 10 * page - 1, which has 10 starts at or below it.
    const std::int32_t page = 15 * 10 * 8;
    const Document document = fileOf(512 + 10 * page, 512);
    struct Case {
        const char* name;
        std::int32_t offset, expected;
    };
    const Case cases[] = {
        {"before baseOffset", 511, 0},
        {"first page start", 512, 1},
        {"one row down", 512 + 10 * 8, 1},
        {"one page down", 512 + page, 2},
        {"last byte of the second page", 512 + 2 * page - 1, 2},
        {"past the end counts as the last byte", 512 + 50 * page, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scrollPositionFor(c.offset, 8, {15, 10}, document), c.expected) << c.name;
    }
    // An empty file and 0-byte tiles both give position 0.
    EXPECT_EQ(scrollPositionFor(600, 8, {15, 10}, fileOf(0, 512)), 0);
    EXPECT_EQ(scrollPositionFor(600, 0, {15, 10}, document), 0);
}

} // namespace
} // namespace tess
