#pragma once

#include "tiles/picture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tess {

// The block editor's drawing tools as values: each takes a picture and gives the picture after,
// never asking about windows or pointers. An editor tool turns press, move and release into calls
// of these, showing the result as a preview or keeping it as a change.

// A pixel by row and column; it may lie outside the picture (a drag leaves the editor).
struct PixelPoint {
    std::int32_t row = 0;
    std::int32_t column = 0;
    bool operator==(const PixelPoint&) const = default;
};

// A rectangle of pixels: `rows` x `columns` from (top, left). Without pixels when either count
// is 0 or less; all such areas are alike.
struct PixelArea {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;

    bool empty() const { return rows <= 0 || columns <= 0; }
    bool contains(PixelPoint p) const
    {
        return !empty() && p.row >= top && p.column >= left && p.row - top < rows &&
               p.column - left < columns;
    }
    bool operator==(const PixelArea& other) const
    {
        if (empty() || other.empty()) {
            return empty() && other.empty();
        }
        return top == other.top && left == other.left && rows == other.rows &&
               columns == other.columns;
    }
};

// The area with `a` and `b` as opposite corners, both inside, whichever comes first.
PixelArea spanning(PixelPoint a, PixelPoint b);
// The part of `area` inside `picture`.
PixelArea clippedTo(const PixelArea& area, const Picture& picture);
// The smallest area holding both; an empty one adds nothing.
PixelArea united(const PixelArea& a, const PixelArea& b);

// The smallest area holding every pixel whose index differs between two pictures of one shape;
// empty when they are equal. Pictures of different shapes differ everywhere in the larger.
PixelArea changedBounds(const Picture& before, const Picture& after);

// What a tool gives: the picture after, and the smallest area holding every pixel whose index
// changed. An empty `changed` means the picture is as it was: no redraw, no undo step.
struct Drawn {
    Picture picture;
    PixelArea changed;
};

// Eyedropper: the index at `at`, none outside the picture.
std::optional<std::uint8_t> indexAt(const Picture& picture, PixelPoint at);

// Pen: one pixel; outside the picture nothing changes.
Drawn withPixel(const Picture& picture, PixelPoint at, std::uint8_t index);

// Fill: the 4-connected area of the index at `from` takes `index` (pixels touching only at a
// corner are not connected). Outside the picture, or on an area of that index already, nothing
// changes. Iterative and linear in the pixels filled: a large picture cannot exhaust the stack.
Drawn filled(const Picture& picture, PixelPoint from, std::uint8_t index);

// The pixels of the line from `a` to `b`, both ends included, one per step along the longer axis
// (Bresenham). The same pixels whichever end comes first. Not clipped: ends may lie outside.
// Coordinates are taken within +-2^24, far beyond any pointer's reach.
std::vector<PixelPoint> linePixels(PixelPoint a, PixelPoint b);
// Line: those pixels inside the picture take `index`.
Drawn withLine(const Picture& picture, PixelPoint a, PixelPoint b, std::uint8_t index);

// Rectangle with `a` and `b` as opposite corners, both included, in any order; its outline or
// the whole of it, clipped to the picture (an edge outside is not drawn).
Drawn withRectangle(const Picture& picture, PixelPoint a, PixelPoint b, std::uint8_t index);
Drawn withFilledRectangle(const Picture& picture, PixelPoint a, PixelPoint b, std::uint8_t index);

// Selection. `copied` is the part of `area` inside the picture as a picture of its own (empty
// when none is inside).
Picture copied(const Picture& picture, const PixelArea& area);
// `piece` with its top-left pixel at `at`; what lands outside the picture is cut.
Drawn pasted(const Picture& picture, const Picture& piece, PixelPoint at);
// The area's pixels take index 0, the colour a fresh tile has.
Drawn cleared(const Picture& picture, const PixelArea& area);
// The part of `area` inside the picture moves so that the area's top-left pixel lands at `to`:
// the place it leaves takes index 0 first, then the pixels land (over their old place where the
// two overlap); what lands outside is cut.
Drawn moved(const Picture& picture, const PixelArea& area, PixelPoint to);

// The whole-picture transforms (see picture.h) over the part of `area` inside the picture; the
// rest stays. Shifts lose the line moved out and fill the vacated one with index 0.
Drawn flippedIn(const Picture& picture, const PixelArea& area);  // upside down
Drawn mirroredIn(const Picture& picture, const PixelArea& area); // left for right
Drawn shiftedUpIn(const Picture& picture, const PixelArea& area);
Drawn shiftedDownIn(const Picture& picture, const PixelArea& area);
Drawn shiftedLeftIn(const Picture& picture, const PixelArea& area);
Drawn shiftedRightIn(const Picture& picture, const PixelArea& area);

} // namespace tess
