#include "core/grid.h"
#include "core/shared_array.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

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

    g.resize(5, 3);
    EXPECT_EQ(g.columns(), 3);
    EXPECT_EQ(g.at(4, 2).left, 42);
}

TEST(Grid, ZeroColumnsOrReleaseLeaveItEmpty)
{
    Grid<int> g(4, 4);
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
