/*
 * Checks SharedArray and Grid, the two containers declared in core/shared_array.h and core/grid.h.
 * SharedArray sizes its block in steps of twenty elements, grows by twenty on append and treats
 * copies as separate values. Its allocateWith hands the caller one uninitialised block to fill.
 * Grid is tested for its row-by-column shape after construction, assign, resize and release, and
 * for which cells keep their values.
 */
#include "core/grid.h"
#include "core/shared_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace tess {
namespace {

// The non-zero default colour lets a test tell a default-constructed cell apart from a zero-filled
// one: cells added by resize must show this colour.
struct Cell {
    std::uint32_t colour = 0x00010000;
    int left = 0;
};

TEST(SharedArray, AllocateRoundsCapacityToStepsOfTwentyAndZeroFills)
{
    struct Case {
        int count;
        int size;
        int capacity;
    };
    // Capacity is the count rounded up to a multiple of twenty, so 21 gives 40 and 150 gives 160.
    // Zero or negative counts leave no block at all.
    for (const Case& c : {Case{0, 0, 0}, Case{-3, 0, 0}, Case{1, 1, 20}, Case{20, 20, 20},
                          Case{21, 21, 40}, Case{150, 150, 160}}) {
        SharedArray<int> a;
        a.allocate(c.count);
        EXPECT_EQ(a.size(), c.size) << c.count;
        EXPECT_EQ(a.capacity(), c.capacity) << c.count;
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i], 0);
        }
    }
}

TEST(SharedArray, AppendGrowsOnceAtTheTwentyFirstElement)
{
    SharedArray<int> a;
    std::vector<int> capacities;
    // Capacity stays 20 through index 19, becomes 40 at the 21st append (index 20) and 60 at the
    // 41st (index 40).
    for (int i = 0; i < 41; ++i) {
        a.append(i);
        capacities.push_back(a.capacity());
    }
    EXPECT_EQ(capacities[0], 20);
    EXPECT_EQ(capacities[19], 20);
    EXPECT_EQ(capacities[20], 40);
    EXPECT_EQ(capacities[39], 40);
    EXPECT_EQ(capacities[40], 60);
    for (int i = 0; i < 41; ++i) {
        EXPECT_EQ(a[i], i);
    }
}

TEST(SharedArray, CopiesAreIndependentValues)
{
    SharedArray<int> a;
    a.append(1);
    a.append(2);
    SharedArray<int> b = a;
    b.at(0) = 9;
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(b[0], 9);
    EXPECT_EQ(b.capacity(), 20);
    a = a; // self-assignment keeps the contents
    EXPECT_EQ(a.size(), 2);
    EXPECT_EQ(a[1], 2);
}

TEST(SharedArray, AllocateWithWritesEveryElementOnceIntoABlockOfTheUsualSize)
{
    struct Case {
        int count;
        int capacity;
    };
    for (const Case& c : {Case{0, 0}, Case{-1, 0}, Case{1, 20}, Case{64, 80}, Case{150, 160}}) {
        SharedArray<Cell> a;
        int calls = 0;
        // The filler gets the block and the element count and must write all n elements. It runs
        // once for a positive count and never for zero or less.
        a.allocateWith(c.count, [&](Cell* block, int n) {
            ++calls;
            for (int i = 0; i < n; ++i) {
                block[i] = Cell{static_cast<std::uint32_t>(i), -i};
            }
        });
        EXPECT_EQ(calls, c.count > 0 ? 1 : 0) << c.count;
        EXPECT_EQ(a.size(), std::max(c.count, 0)) << c.count;
        EXPECT_EQ(a.capacity(), c.capacity) << c.count;
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].colour, static_cast<std::uint32_t>(i));
            EXPECT_EQ(a[i].left, -i);
        }
    }
}

TEST(SharedArray, AllocateWithReusesABlockOfTheSameSizeAndReplacesAnyOther)
{
    SharedArray<int> a;
    // 64 rounds up to a block of 80, and 61 also needs 80, so the same block is refilled and
    // data() is unchanged.
    a.allocateWith(64, [](int* block, int n) { std::fill(block, block + n, 1); });
    const int* const first = a.data();
    a.allocateWith(61, [](int* block, int n) { std::fill(block, block + n, 2); });
    EXPECT_EQ(a.data(), first);
    EXPECT_EQ(a.size(), 61);
    EXPECT_EQ(a[60], 2);

    // 81 needs a block of 100, so the old block of 80 is replaced. Two appends bring the size to
    // 83, which still fits.
    a.allocateWith(81, [](int* block, int n) { std::fill(block, block + n, 3); });
    EXPECT_EQ(a.capacity(), 100);
    EXPECT_EQ(a[80], 3);
    a.append(4); // the block still grows by 20 after being filled
    a.append(5);
    EXPECT_EQ(a.capacity(), 100);
    EXPECT_EQ(a[82], 5);

    a.allocateWith(0, [](int*, int) { ADD_FAILURE() << "nothing to fill"; });
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.capacity(), 0);
}

TEST(SharedArray, MovesLeaveTheSourceEmpty)
{
    SharedArray<int> a;
    a.append(7);
    SharedArray<int> b = std::move(a);
    EXPECT_EQ(b.size(), 1);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(a.size(), 0); // NOLINT(bugprone-use-after-move): moved-from state is defined
    SharedArray<int> c;
    c.allocate(30);
    c = std::move(b);
    // c's block of 40 (30 rounded up) gives way to b's block of 20.
    EXPECT_EQ(c.capacity(), 20);
    EXPECT_EQ(c[0], 7);
}

TEST(Grid, AssignShapesLikeResizeAndTakesTheFilledCells)
{
    Grid<Cell> g(2, 2);
    // Cells are laid out row by row, so (2, 1) is element 2 * 4 + 1 = 9 of the 12.
    g.assign(3, 4, [](Cell* block) {
        for (int i = 0; i < 12; ++i) {
            block[i] = Cell{1, i};
        }
    });
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.columns(), 4);
    EXPECT_EQ(g.at(2, 1).left, 9);

    bool called = false;
    // With zero rows there is nothing to fill, so the filler is skipped, but the column count is
    // still taken.
    g.assign(0, 5, [&](Cell*) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(g.rows(), 0);
    EXPECT_EQ(g.columns(), 5);
}

TEST(Grid, ResizeKeepsTheTopLeftOverlapAndDefaultsTheRest)
{
    Grid<Cell> g(8, 8);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            g[r][c].left = r * 10 + c;
        }
    }
    g.resize(12, 8);
    EXPECT_EQ(g.rows(), 12);
    EXPECT_EQ(g.at(7, 7).left, 77);
    EXPECT_EQ(g.at(8, 0).left, 0);
    EXPECT_EQ(g.at(11, 7).colour, 0x00010000u);

    g.resize(8, 8);
    EXPECT_EQ(g.rows(), 8);
    EXPECT_EQ(g.at(3, 4).left, 34);

    // Shrinking keeps the top-left 5 by 3 corner, so (4, 2) still holds 42.
    g.resize(5, 3);
    EXPECT_EQ(g.columns(), 3);
    EXPECT_EQ(g.at(4, 2).left, 42);
}

TEST(Grid, ZeroColumnsOrReleaseLeaveItEmpty)
{
    Grid<int> g(4, 4);
    // Zero columns empties the grid in both directions, while release clears only the rows and
    // keeps the column count.
    g.resize(4, 0);
    EXPECT_EQ(g.rows(), 0);
    EXPECT_EQ(g.columns(), 0);

    Grid<int> h(3, 5);
    h.release();
    EXPECT_EQ(h.rows(), 0);
    EXPECT_EQ(h.columns(), 5);
}

} // namespace
} // namespace tess
