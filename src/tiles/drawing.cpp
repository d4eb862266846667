/*
 * Pixel-editing tools over index pictures. Each returns a Drawn: a new picture plus the smallest
 * area that changed, leaving its input as it is. clippedTo clips areas to the picture with 64-bit
 * sums, so far-off corners do not wrap. drawnWithin then compares before and after only inside the
 * area a tool touched. Lines go through walkLine, which visits only the steps that land in a
 * window; moved and the region transforms are built from copied, pasted and cleared.
 */
#include "tiles/drawing.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace tess {

namespace {

// 2^24 = 16777216. With both ends clamped to it, steps is at most 2^25, so 2 * i * minorSize in
// walkLine stays within 2^51, far inside int64.
constexpr std::int64_t coordinateLimit = std::int64_t{1} << 24;

std::int64_t limited(std::int32_t coordinate)
{
    // An end beyond the limit is moved onto it, and the line then runs to that clamped point.
    return std::clamp<std::int64_t>(coordinate, -coordinateLimit, coordinateLimit);
}

PixelArea wholeOf(const Picture& picture)
{
    return PixelArea{0, 0, picture.rows(), picture.columns()};
}

// The smallest area inside `area` holding every pixel that differs; both pictures have one shape
// and `area` lies inside them. Tools compare only where they may have drawn.
PixelArea changedWithin(const Picture& before, const Picture& after, const PixelArea& area)
{
    // The bounds start inverted, past the area on every side, so when no pixel differs bottom
    // stays below top and the result is empty.
    std::int32_t top = area.top + area.rows;
    std::int32_t bottom = area.top - 1;
    std::int32_t left = area.left + area.columns;
    std::int32_t right = area.left - 1;
    for (std::int32_t r = area.top; r < area.top + area.rows; ++r) {
        for (std::int32_t c = area.left; c < area.left + area.columns; ++c) {
            if (before.at(r, c) != after.at(r, c)) {
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                left = std::min(left, c);
                right = std::max(right, c);
            }
        }
    }
    if (bottom < top) {
        return {};
    }
    return PixelArea{top, left, bottom - top + 1, right - left + 1};
}

Drawn drawnWithin(const Picture& before, Picture after, const PixelArea& touched)
{
    // touched is clipped first, so an area partly off the picture is compared only where it
    // overlaps.
    const PixelArea changed = changedWithin(before, after, clippedTo(touched, before));
    return Drawn{std::move(after), changed};
}

// Calls visit(row, column) for each pixel of the line from `a` to `b` whose column lies in
// [firstColumn, lastColumn] and row in [firstRow, lastRow]; only those steps are walked, so a
// line reaching far outside costs no more than its part over the picture.
template <typename Visit>
void walkLine(PixelPoint a, PixelPoint b, std::int64_t firstRow, std::int64_t lastRow,
              std::int64_t firstColumn, std::int64_t lastColumn, Visit visit)
{
    // One order for the ends, so that ties round the same way whichever end was pressed.
    if (std::pair{b.row, b.column} < std::pair{a.row, a.column}) {
        std::swap(a, b);
    }
    const std::int64_t row0 = limited(a.row);
    const std::int64_t column0 = limited(a.column);
    const std::int64_t rowSpan = limited(b.row) - row0;
    const std::int64_t columnSpan = limited(b.column) - column0;
    // Ties go to columns, so a 45-degree line steps one column per step.
    const bool columnsLead = std::abs(columnSpan) >= std::abs(rowSpan);
    // Example: a (0,0), b (1,4): columnSpan 4, rowSpan 1, so columns lead, with steps 4 and
    // minorSize 1.
    const std::int64_t steps = std::max(std::abs(rowSpan), std::abs(columnSpan));
    const std::int64_t majorStart = columnsLead ? column0 : row0;
    const std::int64_t majorSign = (columnsLead ? columnSpan : rowSpan) < 0 ? -1 : 1;
    const std::int64_t minorSpan = columnsLead ? rowSpan : columnSpan;
    const std::int64_t minorSize = std::abs(minorSpan);
    const std::int64_t minorSign = minorSpan < 0 ? -1 : 1;
    const std::int64_t low = columnsLead ? firstColumn : firstRow;
    const std::int64_t high = columnsLead ? lastColumn : lastRow;
    // Steps whose major coordinate lies in [low, high].
    std::int64_t firstStep = 0;
    std::int64_t lastStep = steps;
    // Steps outside [low, high] on the major axis are cut off by range, not tested one by one.
    // Example: majorStart -10 going up with low 0 starts at step 10. A window lying wholly past
    // the line leaves lastStep below firstStep, so nothing is visited.
    if (majorSign > 0) {
        firstStep = std::max(firstStep, low - majorStart);
        lastStep = std::min(lastStep, high - majorStart);
    } else {
        firstStep = std::max(firstStep, majorStart - high);
        lastStep = std::min(lastStep, majorStart - low);
    }
    for (std::int64_t i = firstStep; i <= lastStep; ++i) {
        // The minor offset rounded to the nearest pixel, halves away from the first end.
        const std::int64_t minor = steps == 0 ? 0 : (2 * i * minorSize + steps) / (2 * steps);
        const std::int64_t major = majorStart + majorSign * i;
        const std::int64_t row = columnsLead ? row0 + minorSign * minor : major;
        const std::int64_t column = columnsLead ? major : column0 + minorSign * minor;
        // The step range bounds only the major coordinate, so the minor one is checked here.
        if (row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn) {
            visit(static_cast<std::int32_t>(row), static_cast<std::int32_t>(column));
        }
    }
}

// `picture` with the part of `area` inside it replaced by transform(that part).
template <typename Transform>
Drawn transformedIn(const Picture& picture, const PixelArea& area, Transform transform)
{
    const PixelArea inside = clippedTo(area, picture);
    if (inside.empty()) {
        return Drawn{picture, {}};
    }
    // The transform gets only the part inside the picture, and its result is pasted back at that
    // part's corner; pasted clips again and reports what changed.
    return pasted(picture, transform(copied(picture, inside)), PixelPoint{inside.top, inside.left});
}

} // namespace

PixelArea spanning(PixelPoint a, PixelPoint b)
{
    // Corners are inclusive. Example: a (2,5), b (0,1): top 0, left 1, rows 3, columns 5.
    const std::int64_t top = std::min(a.row, b.row);
    const std::int64_t left = std::min(a.column, b.column);
    const std::int64_t rows = std::int64_t{std::max(a.row, b.row)} - top + 1;
    const std::int64_t columns = std::int64_t{std::max(a.column, b.column)} - left + 1;
    // Corners at the ends of the int32 range still make an area; its size is capped.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    return PixelArea{static_cast<std::int32_t>(top), static_cast<std::int32_t>(left),
                     static_cast<std::int32_t>(std::min(rows, most)),
                     static_cast<std::int32_t>(std::min(columns, most))};
}

PixelArea clippedTo(const PixelArea& area, const Picture& picture)
{
    if (area.empty()) {
        return {};
    }
    // Example: an area at top -2 with 5 rows, on an 8-row picture, gives top 0 and bottom 3, so 3
    // rows. An area that misses the picture returns an empty area.
    const std::int64_t top = std::max<std::int64_t>(area.top, 0);
    const std::int64_t left = std::max<std::int64_t>(area.left, 0);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{area.top} + area.rows, picture.rows());
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{area.left} + area.columns, picture.columns());
    if (bottom <= top || right <= left) {
        return {};
    }
    return PixelArea{static_cast<std::int32_t>(top), static_cast<std::int32_t>(left),
                     static_cast<std::int32_t>(bottom - top),
                     static_cast<std::int32_t>(right - left)};
}

PixelArea united(const PixelArea& a, const PixelArea& b)
{
    // An empty side adds nothing, so uniting single pixels into an empty start, as withLine does,
    // yields their bounding box.
    if (a.empty()) {
        return b.empty() ? PixelArea{} : b;
    }
    if (b.empty()) {
        return a;
    }
    const std::int32_t top = std::min(a.top, b.top);
    const std::int32_t left = std::min(a.left, b.left);
    const std::int32_t bottom = std::max(a.top + a.rows, b.top + b.rows);
    const std::int32_t right = std::max(a.left + a.columns, b.left + b.columns);
    return PixelArea{top, left, bottom - top, right - left};
}

PixelArea changedBounds(const Picture& before, const Picture& after)
{
    // Pictures of different shapes count as changed everywhere, across the larger of each extent.
    if (before.rows() != after.rows() || before.columns() != after.columns()) {
        return PixelArea{0, 0, std::max(before.rows(), after.rows()),
                         std::max(before.columns(), after.columns())};
    }
    return changedWithin(before, after, wholeOf(before));
}

std::optional<std::uint8_t> indexAt(const Picture& picture, PixelPoint at)
{
    if (!picture.contains(at.row, at.column)) {
        return std::nullopt;
    }
    return picture.at(at.row, at.column);
}

Drawn withPixel(const Picture& picture, PixelPoint at, std::uint8_t index)
{
    // A point off the picture, or one already holding this index, returns the picture with an
    // empty area.
    if (!picture.contains(at.row, at.column) || picture.at(at.row, at.column) == index) {
        return Drawn{picture, {}};
    }
    Picture out = picture;
    out.set(at.row, at.column, index);
    return Drawn{std::move(out), PixelArea{at.row, at.column, 1, 1}};
}

Drawn filled(const Picture& picture, PixelPoint from, std::uint8_t index)
{
    if (!picture.contains(from.row, from.column)) {
        return Drawn{picture, {}};
    }
    const std::uint8_t old = picture.at(from.row, from.column);
    // Needed, not just a shortcut: take matches pixels equal to old, so if old equals index, every
    // pixel it sets would still match and be taken again.
    if (old == index) {
        return Drawn{picture, {}};
    }
    Picture out = picture;
    std::int32_t top = from.row;
    std::int32_t bottom = from.row;
    std::int32_t left = from.column;
    std::int32_t right = from.column;
    // Pixels are set when pushed, so each is pushed once: the stack never outgrows the picture.
    std::vector<PixelPoint> pending;
    const auto take = [&](std::int32_t r, std::int32_t c) {
        if (out.contains(r, c) && out.at(r, c) == old) {
            out.set(r, c, index);
            pending.push_back(PixelPoint{r, c});
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
        }
    };
    // The fill spreads to the four neighbours only, not diagonally.
    take(from.row, from.column);
    while (!pending.empty()) {
        const PixelPoint p = pending.back();
        pending.pop_back();
        take(p.row - 1, p.column);
        take(p.row + 1, p.column);
        take(p.row, p.column - 1);
        take(p.row, p.column + 1);
    }
    return Drawn{std::move(out), PixelArea{top, left, bottom - top + 1, right - left + 1}};
}

std::vector<PixelPoint> linePixels(PixelPoint a, PixelPoint b)
{
    std::vector<PixelPoint> pixels;
    // The window is the whole clamped range, so every step is kept, in order from the end with the
    // smaller (row, column).
    walkLine(a, b, -coordinateLimit, coordinateLimit, -coordinateLimit, coordinateLimit,
             [&](std::int32_t r, std::int32_t c) {
                 pixels.push_back(PixelPoint{r, c});
             });
    return pixels;
}

Drawn withLine(const Picture& picture, PixelPoint a, PixelPoint b, std::uint8_t index)
{
    Picture out = picture;
    PixelArea changed;
    walkLine(a, b, 0, picture.rows() - 1, 0, picture.columns() - 1,
             [&](std::int32_t r, std::int32_t c) {
                 // Only differing pixels are set and counted, so a line over pixels already of
                 // this index returns an empty area.
                 if (out.at(r, c) != index) {
                     out.set(r, c, index);
                     changed = united(changed, PixelArea{r, c, 1, 1});
                 }
             });
    return Drawn{std::move(out), changed};
}

Drawn withRectangle(const Picture& picture, PixelPoint a, PixelPoint b, std::uint8_t index)
{
    const PixelArea whole = spanning(a, b);
    const PixelArea inside = clippedTo(whole, picture);
    Picture out = picture;
    if (!inside.empty()) {
        // The edges come from the unclipped rectangle, so an edge lying off the picture is not
        // drawn at the picture's border. Example: rows 0 .. 9 on an 8-row picture leave rows 1 ..
        // 7 with only their side pixels set.
        const std::int32_t bottom = whole.top + whole.rows - 1;
        const std::int32_t right = whole.left + whole.columns - 1;
        for (std::int32_t r = inside.top; r < inside.top + inside.rows; ++r) {
            for (std::int32_t c = inside.left; c < inside.left + inside.columns; ++c) {
                if (r == whole.top || r == bottom || c == whole.left || c == right) {
                    out.set(r, c, index);
                }
            }
        }
    }
    return drawnWithin(picture, std::move(out), inside);
}

Drawn withFilledRectangle(const Picture& picture, PixelPoint a, PixelPoint b, std::uint8_t index)
{
    const PixelArea inside = clippedTo(spanning(a, b), picture);
    Picture out = picture;
    // An empty inside skips both loops, and drawnWithin then reports no change.
    for (std::int32_t r = inside.top; r < inside.top + inside.rows; ++r) {
        for (std::int32_t c = inside.left; c < inside.left + inside.columns; ++c) {
            out.set(r, c, index);
        }
    }
    return drawnWithin(picture, std::move(out), inside);
}

Picture copied(const Picture& picture, const PixelArea& area)
{
    const PixelArea inside = clippedTo(area, picture);
    Picture out(inside.rows, inside.columns);
    for (std::int32_t r = 0; r < out.rows(); ++r) {
        for (std::int32_t c = 0; c < out.columns(); ++c) {
            out.set(r, c, picture.at(inside.top + r, inside.left + c));
        }
    }
    return out;
}

Drawn pasted(const Picture& picture, const Picture& piece, PixelPoint at)
{
    const PixelArea landing =
        clippedTo(PixelArea{at.row, at.column, piece.rows(), piece.columns()}, picture);
    Picture out = picture;
    for (std::int32_t r = landing.top; r < landing.top + landing.rows; ++r) {
        for (std::int32_t c = landing.left; c < landing.left + landing.columns; ++c) {
            // The piece is read in its own coordinates, r - at.row; pixels that would land off the
            // picture fall outside the clipped landing area and are skipped.
            out.set(r, c, piece.at(r - at.row, c - at.column));
        }
    }
    return drawnWithin(picture, std::move(out), landing);
}

Drawn cleared(const Picture& picture, const PixelArea& area)
{
    const PixelArea inside = clippedTo(area, picture);
    Picture out = picture;
    for (std::int32_t r = inside.top; r < inside.top + inside.rows; ++r) {
        for (std::int32_t c = inside.left; c < inside.left + inside.columns; ++c) {
            // Cleared pixels take index 0.
            out.set(r, c, 0);
        }
    }
    return drawnWithin(picture, std::move(out), inside);
}

Drawn moved(const Picture& picture, const PixelArea& area, PixelPoint to)
{
    const PixelArea inside = clippedTo(area, picture);
    if (inside.empty()) {
        return Drawn{picture, {}};
    }
    // The piece is copied before the area is cleared, so a destination that overlaps the source
    // still receives the original pixels.
    const Picture piece = copied(picture, inside);
    // The part inside keeps its place within the area.
    const PixelPoint landing{to.row + (inside.top - area.top),
                             to.column + (inside.left - area.left)};
    Picture out = pasted(cleared(picture, inside).picture, piece, landing).picture;
    // The compared area covers both source and destination, so both what moved out and what moved
    // in are reported.
    const PixelArea touched = united(
        inside,
        clippedTo(PixelArea{landing.row, landing.column, inside.rows, inside.columns}, picture));
    return drawnWithin(picture, std::move(out), touched);
}

Drawn flippedIn(const Picture& picture, const PixelArea& area)
{
    // Each region tool here passes its transform (flipped, mirrored or a shift) to transformedIn,
    // which applies it only to the clipped area.
    return transformedIn(picture, area, flipped);
}

Drawn mirroredIn(const Picture& picture, const PixelArea& area)
{
    return transformedIn(picture, area, mirrored);
}

Drawn shiftedUpIn(const Picture& picture, const PixelArea& area)
{
    return transformedIn(picture, area, shiftedUp);
}

Drawn shiftedDownIn(const Picture& picture, const PixelArea& area)
{
    return transformedIn(picture, area, shiftedDown);
}

Drawn shiftedLeftIn(const Picture& picture, const PixelArea& area)
{
    return transformedIn(picture, area, shiftedLeft);
}

Drawn shiftedRightIn(const Picture& picture, const PixelArea& area)
{
    return transformedIn(picture, area, shiftedRight);
}

} // namespace tess
