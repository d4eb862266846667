/*
 * Checks the drawing tools on index pictures. Each tool takes a Picture and returns a Drawn
 * holding the new picture and the area it changed. Pictures are written as rows of digit strings
 * through pic() and read back through text(). expectDrawn ties every tool's reported area to
 * changedBounds, so no tool may report more or less than it really changed. The area helpers
 * spanning, clippedTo and united come first, then pen, eyedropper, fill, lines, rectangles, copy,
 * paste, clear, move and the in-area flips, mirrors and shifts.
 */
#include "tiles/drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tess {

// Failures show areas and pixels as numbers, not bytes.
void PrintTo(const PixelArea& a, std::ostream* os)
{
    *os << "{top " << a.top << ", left " << a.left << ", " << a.rows << " x " << a.columns << "}";
}
void PrintTo(const PixelPoint& p, std::ostream* os)
{
    *os << "(" << p.row << ", " << p.column << ")";
}

namespace {

using Rows = std::vector<std::string>;

// A picture written row by row, one digit a pixel.
Picture pic(const Rows& rows)
{
    // The width comes from the first row, and every row must be at least that long. Each character
    // minus '0' is the index, so only the digits 0 to 9 give sensible pixels. An empty Rows gives
    // a picture of 0 x 0.
    Picture p(static_cast<std::int32_t>(rows.size()),
              rows.empty() ? 0 : static_cast<std::int32_t>(rows[0].size()));
    for (std::int32_t r = 0; r < p.rows(); ++r) {
        for (std::int32_t c = 0; c < p.columns(); ++c) {
            p.set(r, c, static_cast<std::uint8_t>(rows[static_cast<std::size_t>(r)][c] - '0'));
        }
    }
    return p;
}

// The picture written as pic() reads it, so a failure shows both pictures as drawn.
Rows text(const Picture& p)
{
    Rows rows;
    for (std::int32_t r = 0; r < p.rows(); ++r) {
        std::string row;
        for (std::int32_t c = 0; c < p.columns(); ++c) {
            // An index above 9 would print as a character past '9', so text() is the inverse of
            // pic() only for pictures of digits.
            row += static_cast<char>('0' + p.at(r, c));
        }
        rows.push_back(row);
    }
    return rows;
}

// The default area, which tools report and these tests expect whenever nothing changed; united()
// treats it as adding nothing.
constexpr PixelArea none{};

// Every tool's `changed` is exactly the bounds of what differs.
void expectDrawn(const Drawn& drawn, const Picture& before, const Rows& after,
                 const PixelArea& changed, const std::string& name)
{
    EXPECT_EQ(text(drawn.picture), after) << name;
    EXPECT_EQ(drawn.changed, changed) << name;
    // The third check fails a tool that reports a looser box than what really differs, such as a
    // whole clipped area when some of its pixels kept their index.
    EXPECT_EQ(drawn.changed, changedBounds(before, drawn.picture)) << name;
}

TEST(Drawing, AreasSpanCornersInAnyOrderAndClipToThePicture)
{
    // Rows 1 to 3 and columns 2 to 5 give top 1, left 2, 3 rows and 4 columns for either pair of
    // opposite corners, given in either order.
    const PixelArea a{1, 2, 3, 4};
    for (auto [p, q] : {std::pair{PixelPoint{1, 2}, PixelPoint{3, 5}},
                        std::pair{PixelPoint{3, 5}, PixelPoint{1, 2}},
                        std::pair{PixelPoint{1, 5}, PixelPoint{3, 2}},
                        std::pair{PixelPoint{3, 2}, PixelPoint{1, 5}}}) {
        EXPECT_EQ(spanning(p, q), a);
    }
    // Equal corners still give a single pixel, so a span counts both of its end pixels.
    EXPECT_EQ(spanning(PixelPoint{4, 4}, PixelPoint{4, 4}), (PixelArea{4, 4, 1, 1}));
    const Picture p(4, 6);
    // On 4 rows by 6 columns, rows -2 to 1 clip to 0 to 1, which is 2 rows, and columns 3 to 12
    // clip to 3 to 5, which is 3 columns.
    EXPECT_EQ(clippedTo(PixelArea{-2, 3, 4, 10}, p), (PixelArea{0, 3, 2, 3}));
    EXPECT_EQ(clippedTo(PixelArea{4, 0, 2, 2}, p), none) << "just below the picture";
    EXPECT_EQ(clippedTo(PixelArea{0, -2, 3, 2}, p), none) << "just left of it";
    // An area of zero rows is empty even when it lies inside the picture, so it clips to none.
    EXPECT_EQ(clippedTo(PixelArea{1, 1, 0, 3}, p), none);
    // The union reaches row 2 and column 3 + 2 - 1 = 4 from the origin, so it is 3 rows by 5
    // columns.
    EXPECT_EQ(united(PixelArea{0, 0, 1, 1}, PixelArea{2, 3, 1, 2}), (PixelArea{0, 0, 3, 5}));
    EXPECT_EQ(united(none, PixelArea{2, 3, 1, 2}), (PixelArea{2, 3, 1, 2}));
    // An empty area at 9,9 is left out of the union rather than stretching it toward that point.
    EXPECT_EQ(united(PixelArea{2, 3, 1, 2}, PixelArea{9, 9, 0, 0}), (PixelArea{2, 3, 1, 2}));
}

TEST(Drawing, ChangedBoundsHoldsExactlyThePixelsThatDiffer)
{
    const Picture before = pic({"0000", "0000", "0000"});
    EXPECT_EQ(changedBounds(before, before), none);
    // A single changed pixel gives a 1 x 1 area at that pixel.
    EXPECT_EQ(changedBounds(before, pic({"0000", "0010", "0000"})), (PixelArea{1, 2, 1, 1}));
    // Changes in opposite corners give the box covering both, including the unchanged pixels
    // between them.
    EXPECT_EQ(changedBounds(before, pic({"0001", "0000", "2000"})), (PixelArea{0, 0, 3, 4}));
    EXPECT_EQ(changedBounds(before, pic({"0000", "0100", "0001"})), (PixelArea{1, 1, 2, 3}));
    // Pictures of different shapes count as wholly changed: 3 x 4 against 2 x 5 gives the box of
    // both, 3 rows by 5 columns.
    EXPECT_EQ(changedBounds(before, Picture(2, 5)), (PixelArea{0, 0, 3, 5})) << "a new shape";
}

TEST(Drawing, PenAndEyedropperWorkInsideThePictureOnly)
{
    const Picture p = pic({"012", "345"});
    // indexAt gives the pixel's index, or nothing outside the picture. Index 0 at 0,0 is still a
    // value, not nothing.
    EXPECT_EQ(indexAt(p, PixelPoint{1, 2}), std::optional<std::uint8_t>(5));
    EXPECT_EQ(indexAt(p, PixelPoint{0, 0}), std::optional<std::uint8_t>(0));
    EXPECT_EQ(indexAt(p, PixelPoint{2, 0}), std::nullopt);
    EXPECT_EQ(indexAt(p, PixelPoint{0, -1}), std::nullopt);
    expectDrawn(withPixel(p, PixelPoint{1, 0}, 7), p, {"012", "745"}, PixelArea{1, 0, 1, 1},
                "a new index");
    // Setting a pixel to the index it already holds reports none, because changed follows what
    // differs, not what was touched.
    expectDrawn(withPixel(p, PixelPoint{1, 0}, 3), p, {"012", "345"}, none, "the same index");
    // A point outside the picture makes the pen do nothing and report none rather than fail.
    expectDrawn(withPixel(p, PixelPoint{-1, 0}, 7), p, {"012", "345"}, none, "outside");
}

TEST(Drawing, FillTakesTheFourConnectedAreaOfOneIndex)
{
    struct Case {
        const char* name;
        Rows before;
        PixelPoint from;
        std::uint8_t index;
        Rows after;
        PixelArea changed;
    };
    // In the winding case, the 0 area from 2,0 runs down column 0, along row 4, up column 4 and
    // back along row 0. One start therefore reaches every 0, and the changed area is the whole 5 x
    // 5. Starts at row 2 or at column -1 lie outside the picture and change nothing.
    const Case cases[] = {
        {"an enclosed area",
         {"11111", "10001", "10101", "11111"},
         {1, 1},
         5,
         {"11111", "15551", "15151", "11111"},
         {1, 1, 2, 3}},
        {"the wall around it",
         {"11111", "10001", "10101", "11111"},
         {0, 0},
         2,
         {"22222", "20002", "20202", "22222"},
         {0, 0, 4, 5}},
        {"a one-pixel diagonal gap is not crossed",
         {"0011", "0011", "1100", "1100"},
         {0, 0},
         3,
         {"3311", "3311", "1100", "1100"},
         {0, 0, 2, 2}},
        {"nor the other diagonal",
         {"1100", "1100", "0011", "0011"},
         {2, 3},
         3,
         {"1100", "1100", "0033", "0033"},
         {2, 2, 2, 2}},
        {"a winding area is followed to its end",
         {"00000", "11110", "00010", "01110", "00000"},
         {2, 0},
         4,
         {"44444", "11114", "44414", "41114", "44444"},
         {0, 0, 5, 5}},
        {"an area of that index already changes nothing",
         {"0110", "0110"},
         {0, 1},
         1,
         {"0110", "0110"},
         none},
        {"a 1x1 picture", {"6"}, {0, 0}, 2, {"2"}, {0, 0, 1, 1}},
        {"a 1x1 picture of that index", {"6"}, {0, 0}, 6, {"6"}, none},
        {"from outside changes nothing", {"00", "00"}, {2, 0}, 1, {"00", "00"}, none},
        {"from left of the picture neither", {"00", "00"}, {0, -1}, 1, {"00", "00"}, none},
    };
    // The picture before the fill is kept so expectDrawn can compare the result and the changed
    // area against it.
    for (const Case& c : cases) {
        const Picture before = pic(c.before);
        expectDrawn(filled(before, c.from, c.index), before, c.after, c.changed, c.name);
    }
}

// A picture whose open area is one path a pixel wide winding through every row.
Picture snake(std::int32_t size)
{
    Picture maze(size, size, 0);
    // Starts all 0 and walls every odd row with 1, leaving one gap per wall. For size 4, the path
    // runs along row 0, drops through the gap at 1,3, runs back along row 2 and ends in the gap at
    // 3,0.
    for (std::int32_t r = 1; r < size; r += 2) {
        for (std::int32_t c = 0; c < size; ++c) {
            maze.set(r, c, 1);
        }
        // The opening alternates ends, so the path snakes.
        maze.set(r, (r / 2) % 2 == 0 ? size - 1 : 0, 0);
    }
    return maze;
}

// A block picture of 32 x 32 tiles of 8 x 8 is 256 x 256 pixels. The path through 1024 x 1024
// is half a million pixels long: a fill recursing per pixel would run out of stack on it.
TEST(Drawing, FillFollowsAPathThroughAWholePictureWithoutRecursing)
{
    for (std::int32_t size : {256, 1024}) {
        const Picture maze = snake(size);
        Picture expected = maze;
        // Every 0 pixel lies on the one connected path, so the expected fill is just the maze with
        // each 0 replaced by 2 and the walls left alone.
        std::replace(expected.data(), expected.data() + expected.byteSize(), std::uint8_t{0},
                     std::uint8_t{2});
        const Drawn drawn = filled(maze, PixelPoint{0, 0}, 2);
        // EXPECT_TRUE over == reports a failure without printing both pictures, which hold up to a
        // million pixels each.
        EXPECT_TRUE(drawn.picture == expected) << size << ": every pixel of the path, no wall";
        // The path covers all of row 0, and the last wall row has a gap at one end, so the changed
        // area touches every edge and is the whole picture.
        EXPECT_EQ(drawn.changed, (PixelArea{0, 0, size, size}));
    }
    // A fill from any pixel of a picture of one index reaches all of it.
    const Drawn whole = filled(Picture(256, 256, 0), PixelPoint{100, 37}, 9);
    EXPECT_EQ(whole.picture, Picture(256, 256, 9));
}

TEST(Drawing, LinesRunFromEndToEndOnePixelPerStep)
{
    struct Case {
        const char* name;
        PixelPoint a;
        PixelPoint b;
        Rows after;
        PixelArea changed;
    };
    // The shallow line from 0,0 to 2,4 takes one pixel per column: 0,0, then 1,1 and 1,2, then 2,3
    // and 2,4. The clipped case keeps the slope of its real ends, so its part inside matches the
    // shallow case and row 3 stays empty. The corner case's diagonal from -2,3 passes through -1,4
    // and 0,5, one column right of the corner 0,4, so nothing lands inside.
    const Case cases[] = {
        {"across", {1, 0}, {1, 4}, {"00000", "11111", "00000", "00000"}, {1, 0, 1, 5}},
        {"down", {0, 3}, {3, 3}, {"00010", "00010", "00010", "00010"}, {0, 3, 4, 1}},
        {"diagonal", {0, 0}, {3, 3}, {"10000", "01000", "00100", "00010"}, {0, 0, 4, 4}},
        {"the other diagonal", {3, 0}, {0, 3}, {"00010", "00100", "01000", "10000"}, {0, 0, 4, 4}},
        {"shallow", {0, 0}, {2, 4}, {"10000", "01100", "00011", "00000"}, {0, 0, 3, 5}},
        {"steep", {0, 1}, {3, 2}, {"01000", "01000", "00100", "00100"}, {0, 1, 4, 2}},
        {"one pixel", {2, 2}, {2, 2}, {"00000", "00000", "00100", "00000"}, {2, 2, 1, 1}},
        {"ends outside are clipped",
         {-1, -2},
         {4, 8},
         {"10000", "01100", "00011", "00000"},
         {0, 0, 3, 5}},
        {"an end far outside",
         {1, -100000},
         {1, 2},
         {"00000", "11100", "00000", "00000"},
         {1, 0, 1, 3}},
        {"wholly outside changes nothing",
         {-1, 0},
         {-1, 4},
         {"00000", "00000", "00000", "00000"},
         none},
        {"passing by a corner changes nothing",
         {-2, 3},
         {1, 6},
         {"00000", "00000", "00000", "00000"},
         none},
    };
    // blank is const and shared by every case, so each case starts from the same empty 4 x 5
    // picture.
    const Picture blank(4, 5);
    for (const Case& c : cases) {
        expectDrawn(withLine(blank, c.a, c.b, 1), blank, c.after, c.changed, c.name);
        // Each line is also drawn from its other end and must give the same pixels, so a line
        // never depends on which end comes first.
        expectDrawn(withLine(blank, c.b, c.a, 1), blank, c.after, c.changed,
                    std::string(c.name) + ", drawn the other way");
    }
    const Picture full(4, 5, 1);
    // A line over pixels that already hold its index reports none, as the pen does.
    expectDrawn(withLine(full, PixelPoint{0, 0}, PixelPoint{3, 4}, 1), full,
                {"11111", "11111", "11111", "11111"}, none, "over its own index");
    // Ends far around a 1x1 picture still draw its single pixel, since the diagonal passes through
    // 0,0.
    expectDrawn(withLine(Picture(1, 1), PixelPoint{-3, -3}, PixelPoint{3, 3}, 1), Picture(1, 1),
                {"1"}, PixelArea{0, 0, 1, 1}, "through a 1x1 picture");
}

// Over a fan of ends: both ends in, one pixel per step of the longer axis, each touching the
// last, and the same pixels whichever end is first.
TEST(Drawing, LinePixelsAreTheSameFromEitherEndAndStepByOne)
{
    // The start at 3,-2 puts the offsets from -9 to 9 across zero in both axes, so negative
    // coordinates are covered.
    const PixelPoint a{3, -2};
    for (std::int32_t r = -9; r <= 9; ++r) {
        for (std::int32_t c = -9; c <= 9; ++c) {
            const PixelPoint b{a.row + r, a.column + c};
            const std::vector<PixelPoint> there = linePixels(a, b);
            const std::vector<PixelPoint> back = linePixels(b, a);
            // The line has one pixel per step of the longer axis plus the start. An offset of 2
            // rows and -5 columns gives max(2, 5) + 1 = 6 pixels.
            ASSERT_EQ(there.size(),
                      static_cast<std::size_t>(std::max(std::abs(r), std::abs(c)) + 1))
                << r << "," << c;
            // Row, column pairs give the sets an ordering, and comparing the sets ignores the
            // order in which each direction listed its pixels.
            const auto key = [](PixelPoint p) { return std::pair{p.row, p.column}; };
            std::set<std::pair<std::int32_t, std::int32_t>> thereSet;
            std::set<std::pair<std::int32_t, std::int32_t>> backSet;
            for (const PixelPoint& p : there) {
                thereSet.insert(key(p));
            }
            for (const PixelPoint& p : back) {
                backSet.insert(key(p));
            }
            EXPECT_EQ(thereSet, backSet) << "to " << r << "," << c;
            EXPECT_TRUE(thereSet.count(key(a)) == 1 && thereSet.count(key(b)) == 1);
            // Neighbouring pixels differ by at most one in each axis, so the line has no gaps,
            // with diagonal steps allowed.
            for (std::size_t k = 1; k < there.size(); ++k) {
                EXPECT_LE(std::abs(there[k].row - there[k - 1].row), 1);
                EXPECT_LE(std::abs(there[k].column - there[k - 1].column), 1);
            }
        }
    }
}

TEST(Drawing, RectanglesTakeOppositeCornersInAnyOrderAndClip)
{
    struct Case {
        const char* name;
        PixelPoint a;
        PixelPoint b;
        Rows outline;
        Rows filledRows;
        PixelArea changed;
    };
    // In the clipped case, the top edge at row -1 and the right edge at column 9 fall outside. The
    // outline keeps only column 3 for rows 0 to 2 and row 2 for columns 3 to 5. The filled form
    // covers rows 0 to 2 and columns 3 to 5.
    const Case cases[] = {
        {"inside",
         {0, 1},
         {3, 4},
         {"011110", "010010", "010010", "011110"},
         {"011110", "011110", "011110", "011110"},
         {0, 1, 4, 4}},
        {"corners reversed",
         {3, 4},
         {0, 1},
         {"011110", "010010", "010010", "011110"},
         {"011110", "011110", "011110", "011110"},
         {0, 1, 4, 4}},
        {"the other two corners",
         {0, 4},
         {3, 1},
         {"011110", "010010", "010010", "011110"},
         {"011110", "011110", "011110", "011110"},
         {0, 1, 4, 4}},
        {"one pixel",
         {2, 2},
         {2, 2},
         {"000000", "000000", "001000", "000000"},
         {"000000", "000000", "001000", "000000"},
         {2, 2, 1, 1}},
        {"one row",
         {1, 0},
         {1, 2},
         {"000000", "111000", "000000", "000000"},
         {"000000", "111000", "000000", "000000"},
         {1, 0, 1, 3}},
        {"edges outside are not drawn",
         {-1, 3},
         {2, 9},
         {"000100", "000100", "000111", "000000"},
         {"000111", "000111", "000111", "000000"},
         {0, 3, 3, 3}},
        {"around the whole picture",
         {-1, -1},
         {4, 6},
         {"000000", "000000", "000000", "000000"},
         {"111111", "111111", "111111", "111111"},
         {0, 0, 4, 6}},
        {"wholly outside",
         {5, 0},
         {7, 3},
         {"000000", "000000", "000000", "000000"},
         {"000000", "000000", "000000", "000000"},
         none},
    };
    const Picture blank(4, 6);
    for (const Case& c : cases) {
        const Drawn outline = withRectangle(blank, c.a, c.b, 1);
        EXPECT_EQ(text(outline.picture), c.outline) << c.name;
        // The outline is checked against changedBounds rather than c.changed. A rectangle around
        // the whole picture draws no outline pixel, while its filled form changes everything.
        EXPECT_EQ(outline.changed, changedBounds(blank, outline.picture)) << c.name;
        expectDrawn(withFilledRectangle(blank, c.a, c.b, 1), blank, c.filledRows, c.changed,
                    std::string(c.name) + ", filled");
    }
    // Equal corners on a 1x1 picture make a one-pixel outline that fills it.
    expectDrawn(withRectangle(Picture(1, 1), PixelPoint{0, 0}, PixelPoint{0, 0}, 3), Picture(1, 1),
                {"3"}, PixelArea{0, 0, 1, 1}, "a 1x1 picture");
}

TEST(Drawing, ACopiedRegionIsThePartInsideThePicture)
{
    const Picture p = pic({"0123", "4567", "8901"});
    EXPECT_EQ(text(copied(p, PixelArea{1, 1, 2, 2})), (Rows{"56", "90"}));
    // Rows -1 to 1 and columns 2 to 6 keep rows 0 to 1 and columns 2 to 3. The copy is therefore 2
    // x 2 and starts at the first kept pixel.
    EXPECT_EQ(text(copied(p, PixelArea{-1, 2, 3, 5})), (Rows{"23", "67"}));
    EXPECT_EQ(copied(p, PixelArea{0, 0, 3, 4}), p);
    // An area starting one row below a 3-row picture copies to an empty picture.
    EXPECT_TRUE(copied(p, PixelArea{3, 0, 1, 1}).empty());
}

TEST(Drawing, PasteClearAndMovePlaceRegionsKeepingWhatLandsInside)
{
    const Picture p = pic({"1111", "1111", "1111"});
    const Picture piece = pic({"23", "45"});
    struct Case {
        const char* name;
        // A reference to p or grid, which both outlive the cases array.
        const Picture& before;
        Drawn drawn;
        Rows after;
        PixelArea changed;
    };
    const Picture grid = pic({"1234", "5678", "9123"});
    // A piece pasted at -1,-1 keeps only its bottom-right 5, which lands on 0,0. Moving clears the
    // source to 0 and then pastes what it held. So moving 0,0,2,2 one right clears columns 0 and 1
    // of rows 0 and 1, pastes 12 over 56 at column 1, gives 0124 and 0568, and reports 2 x 3. A
    // destination is the top-left of the area as given. In the clipped move, the kept 1 from 0,0
    // lies one row and column into the area and lands on 2,2.
    const Case cases[] = {
        {"paste inside", p, pasted(p, piece, {1, 1}), {"1111", "1231", "1451"}, {1, 1, 2, 2}},
        {"paste over the top-left corner",
         p,
         pasted(p, piece, {-1, -1}),
         {"5111", "1111", "1111"},
         {0, 0, 1, 1}},
        {"paste over the bottom-right corner",
         p,
         pasted(p, piece, {2, 3}),
         {"1111", "1111", "1112"},
         {2, 3, 1, 1}},
        {"paste wholly outside", p, pasted(p, piece, {3, 0}), {"1111", "1111", "1111"}, none},
        {"paste what is there already",
         grid,
         pasted(grid, pic({"67"}), {1, 1}),
         {"1234", "5678", "9123"},
         none},
        {"clear", grid, cleared(grid, {0, 1, 2, 2}), {"1004", "5008", "9123"}, {0, 1, 2, 2}},
        {"clear partly outside",
         grid,
         cleared(grid, {1, 2, 5, 5}),
         {"1234", "5600", "9100"},
         {1, 2, 2, 2}},
        {"move apart",
         grid,
         moved(grid, {0, 0, 2, 2}, {1, 2}),
         {"0034", "0012", "9156"},
         {0, 0, 3, 4}},
        {"move one right, over its old place",
         grid,
         moved(grid, {0, 0, 2, 2}, {0, 1}),
         {"0124", "0568", "9123"},
         {0, 0, 2, 3}},
        {"move one up and left",
         grid,
         moved(grid, {1, 1, 2, 2}, {0, 0}),
         {"6734", "1208", "9003"},
         {0, 0, 3, 3}},
        {"move partly out",
         grid,
         moved(grid, {0, 2, 2, 2}, {1, 3}),
         {"1200", "5603", "9127"},
         {0, 2, 3, 2}},
        {"move an area partly outside: its part inside keeps its place in it",
         grid,
         moved(grid, {-1, -1, 2, 2}, {1, 1}),
         {"0234", "5678", "9113"},
         {0, 0, 3, 3}},
        {"move onto itself",
         grid,
         moved(grid, {0, 0, 2, 2}, {0, 0}),
         {"1234", "5678", "9123"},
         none},
        {"move nothing", grid, moved(grid, {4, 0, 2, 2}, {0, 0}), {"1234", "5678", "9123"}, none},
    };
    for (const Case& c : cases) {
        // Each tool ran when the array was built; this loop only checks the results against the
        // pictures they started from.
        expectDrawn(c.drawn, c.before, c.after, c.changed, c.name);
    }
}

TEST(Drawing, RegionTransformsWorkAsTheWholePictureOnesInsideTheArea)
{
    const Picture grid = pic({"12345", "67891", "23456", "78912"});
    const PixelArea area{1, 1, 2, 3}; // "789" over "345"
    struct Case {
        const char* name;
        Drawn drawn;
        Rows after;
        PixelArea changed;
    };
    // Shifts move the area's pixels one step and fill the freed row or column with 0, with nothing
    // wrapping around: 789 over 345 shifted up gives 345 over 000. Mirroring one column leaves
    // every pixel as it was, so it reports none.
    const Case cases[] = {
        {"flip", flippedIn(grid, area), {"12345", "63451", "27896", "78912"}, {1, 1, 2, 3}},
        {"mirror", mirroredIn(grid, area), {"12345", "69871", "25436", "78912"}, {1, 1, 2, 3}},
        {"shift up", shiftedUpIn(grid, area), {"12345", "63451", "20006", "78912"}, {1, 1, 2, 3}},
        {"shift down",
         shiftedDownIn(grid, area),
         {"12345", "60001", "27896", "78912"},
         {1, 1, 2, 3}},
        {"shift left",
         shiftedLeftIn(grid, area),
         {"12345", "68901", "24506", "78912"},
         {1, 1, 2, 3}},
        {"shift right",
         shiftedRightIn(grid, area),
         {"12345", "60781", "20346", "78912"},
         {1, 1, 2, 3}},
        {"flip clipped to the picture",
         flippedIn(grid, {2, 3, 9, 9}),
         {"12345", "67891", "23412", "78956"},
         {2, 3, 2, 2}},
        {"mirror over the top-left corner",
         mirroredIn(grid, {-1, -1, 3, 3}),
         {"21345", "76891", "23456", "78912"},
         {0, 0, 2, 2}},
        {"mirror a single column changes nothing",
         mirroredIn(grid, {0, 2, 4, 1}),
         {"12345", "67891", "23456", "78912"},
         none},
        {"wholly outside",
         shiftedUpIn(grid, {4, 0, 2, 2}),
         {"12345", "67891", "23456", "78912"},
         none},
    };
    for (const Case& c : cases) {
        expectDrawn(c.drawn, grid, c.after, c.changed, c.name);
    }
    const PixelArea whole{0, 0, 4, 5};
    // With the area covering the whole 4 x 5 picture, each in-area transform must give the same
    // picture as the whole-picture form.
    EXPECT_EQ(flippedIn(grid, whole).picture, flipped(grid));
    EXPECT_EQ(mirroredIn(grid, whole).picture, mirrored(grid));
    EXPECT_EQ(shiftedDownIn(grid, whole).picture, shiftedDown(grid));
    EXPECT_EQ(shiftedRightIn(grid, whole).picture, shiftedRight(grid));
}

} // namespace
} // namespace tess
