/*
 * Keeps a window's client pixels in pixels_, a list of drawn rectangles for the caller to collect,
 * and one tile page held as cell indices instead of pixels. drawTilePage stores a page's tiles and
 * palette in page_ and marks them kept. A tile is expanded into pixels_ only when fillRect draws
 * over it or a page of another shape replaces it, while erase and resize drop kept tiles without
 * expanding them. colourAt and copyOut read through kept tiles, so callers see the same picture
 * whether or not a tile has been written out.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace tess::platform {

namespace {
// The widest tile a page keeps, in pixels: one pixel row of it is built on the stack.
constexpr int maxPageTileWidth = 256;
// Pixel rows per tile are capped because cellRowOf holds one entry per pixel row of a tile.
constexpr int maxPageTileHeight = 1024;

// Rectangles are half-open, so two rectangles that only share an edge do not meet.
bool meets(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void copyPixels(std::uint32_t* to, const std::uint32_t* from, int count)
{
    if (count > 0) {
        std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    }
}
} // namespace

// This gives the last row whose top is at or above y. For example, with tops {0, 10, 30} and y 15
// the row is 1; a y above the first top gives -1.
int Surface::KeptPage::rowAt(int y) const
{
    return static_cast<int>(std::upper_bound(tops.begin(), tops.end(), y) - tops.begin()) - 1;
}

int Surface::KeptPage::columnAt(int x) const
{
    return static_cast<int>(std::upper_bound(lefts.begin(), lefts.end(), x) - lefts.begin()) - 1;
}

// A row ends at its own height or where the next row starts, whichever comes first. For example,
// with tileHeight 12 and tops {0, 10, 30}, row 0 ends at 10 because row 1 covers it, row 1 ends at
// 22 leaving a gap up to 30, and row 2 ends at 42.
int Surface::KeptPage::rowEnd(int r) const
{
    const auto next = static_cast<std::size_t>(r) + 1;
    const int own = tops[next - 1] + tileHeight;
    return next < tops.size() ? std::min(tops[next], own) : own;
}

int Surface::KeptPage::columnEnd(int c) const
{
    const auto next = static_cast<std::size_t>(c) + 1;
    const int own = lefts[next - 1] + tileWidth;
    return next < lefts.size() ? std::min(lefts[next], own) : own;
}

// For the last column there is no next tile, so the gap after it ends where the column itself
// ends.
int Surface::KeptPage::nextLeft(int c) const
{
    const auto next = static_cast<std::size_t>(c) + 1;
    return next < lefts.size() ? lefts[next] : lefts[next - 1] + tileWidth;
}

namespace {
// One pixel row of a tile from its row of cells, each `cellWidth` pixels wide.
void cellLine(const std::uint8_t* cells, int cellColumns, int cellWidth,
              const std::array<std::array<std::uint32_t, 4>, 256>& fours, std::uint32_t* out)
{
    // For three-pixel cells, four pixels are copied per cell; the fourth is overwritten by the
    // next cell. The last cell spills one pixel past the tile, which is why every line buffer has
    // one pixel to spare.
    if (cellWidth == 3) {
        for (int j = 0; j < cellColumns; ++j) {
            std::memcpy(out + 3 * j, fours[cells[j]].data(), sizeof fours[0]);
        }
        return;
    }
    for (int j = 0; j < cellColumns; ++j) {
        std::fill(out + j * cellWidth, out + (j + 1) * cellWidth, fours[cells[j]][0]);
    }
}
} // namespace

void Surface::KeptPage::rowLine(int r, int columnFirst, int columnLast, int dy, std::uint32_t* out,
                                int outLeft) const
{
    const auto cells = static_cast<std::size_t>(tileCells);
    // The tiles of one row lie next to each other in indices, so stepping by tileCells walks
    // across the columns. The offset picks the cell row that this pixel row dy belongs to.
    const std::uint8_t* tile =
        indices.data() +
        (static_cast<std::size_t>(r) * lefts.size() + static_cast<std::size_t>(columnFirst)) *
            cells +
        static_cast<std::size_t>(cellRowOf[static_cast<std::size_t>(dy)]) *
            static_cast<std::size_t>(cellColumns);
    // Tiles are written left to right, so where columns overlap the later tile covers the earlier
    // one.
    for (int c = columnFirst; c <= columnLast; ++c, tile += cells) {
        cellLine(tile, cellColumns, cellWidth, fours,
                 out + (lefts[static_cast<std::size_t>(c)] - outLeft));
    }
}

void Surface::KeptPage::tileLine(int r, int c, int dy, std::uint32_t* out) const
{
    // With the tile's own left as the origin, the tile lands at the start of out.
    rowLine(r, c, c, dy, out, lefts[static_cast<std::size_t>(c)]);
}

void Surface::resize(int width, int height, Colour background)
{
    // Negative sizes become 0. The kept page is dropped rather than written out, since the old
    // pixels are replaced anyway.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   toPixel(background));
    drawn_.clear();
    dropPage();
    markDrawn({0, 0, width_, height_});
}

void Surface::markDrawn(const Rect& rect)
{
    // A rectangle already inside a listed one adds nothing, and listed ones inside the new
    // rectangle are removed. Past 8 entries, the list collapses to their common bounding box.
    constexpr std::size_t kept = 8;
    const Rect part{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width_),
                    std::min(rect.bottom, height_)};
    if (part.left >= part.right || part.top >= part.bottom) {
        return;
    }
    const auto inside = [](const Rect& inner, const Rect& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    };
    for (const Rect& r : drawn_) {
        if (inside(part, r)) {
            return;
        }
    }
    std::erase_if(drawn_, [&](const Rect& r) { return inside(r, part); });
    drawn_.push_back(part);
    if (drawn_.size() > kept) {
        Rect around = drawn_.front();
        for (const Rect& r : drawn_) {
            around = {std::min(around.left, r.left), std::min(around.top, r.top),
                      std::max(around.right, r.right), std::max(around.bottom, r.bottom)};
        }
        drawn_.assign(1, around);
    }
}

std::vector<Rect> Surface::takeDrawn()
{
    std::vector<Rect> taken;
    taken.swap(drawn_);
    return taken;
}

bool Surface::fillRect(const Rect& rect, Colour colour)
{
    // An inverted rectangle is refused. An empty one that stays empty after clipping counts as
    // drawn but marks nothing.
    if (released_ || rect.right < rect.left || rect.bottom < rect.top) {
        return false;
    }
    const int left = std::max(rect.left, 0);
    const int right = std::min(rect.right, width_);
    const int top = std::max(rect.top, 0);
    const int bottom = std::min(rect.bottom, height_);
    if (left >= right || top >= bottom) {
        return true;
    }
    // Kept tiles under the fill are written out first. Otherwise colourAt and copyOut would keep
    // showing them over the new colour.
    writeOutPage({left, top, right, bottom});
    const std::uint32_t pixel = toPixel(colour);
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        std::fill(row + left, row + right, pixel);
    }
    markDrawn({left, top, right, bottom});
    return true;
}

void Surface::erase(Colour background)
{
    // Kept tiles are discarded without being expanded, because the whole surface is filled over
    // them.
    dropPage();
    std::fill(pixels_.begin(), pixels_.end(), toPixel(background));
    markDrawn({0, 0, width_, height_});
}

Colour Surface::colourAt(int x, int y) const
{
    // Points outside the surface read as colour 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const Rect& b = page_.bounds;
    if (page_.keptCount > 0 && x >= b.left && x < b.right && y >= b.top && y < b.bottom) {
        const int r = page_.rowAt(y);
        const int c = page_.columnAt(x);
        const std::size_t tile =
            static_cast<std::size_t>(r) * page_.lefts.size() + static_cast<std::size_t>(c);
        // A kept tile answers only inside its own extent. Points in a gap, or under a later
        // overlapping tile, fall through to that tile's own data or to pixels_.
        if (page_.kept[tile] != 0 && y < page_.rowEnd(r) && x < page_.columnEnd(c)) {
            const std::uint8_t cellRow = page_.cellRowOf[static_cast<std::size_t>(
                y - page_.tops[static_cast<std::size_t>(r)])];
            const int cellColumn = (x - page_.lefts[static_cast<std::size_t>(c)]) / page_.cellWidth;
            return fromPixel(
                page_.pixelOf(page_.indices[tile * static_cast<std::size_t>(page_.tileCells) +
                                            static_cast<std::size_t>(cellRow) *
                                                static_cast<std::size_t>(page_.cellColumns) +
                                            static_cast<std::size_t>(cellColumn)]));
        }
    }
    return fromPixel(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

bool Surface::drawTilePage(const TilePage& page)
{
    // Cell rows are limited to 255 because cellRowOf stores them as bytes, and the tile width is
    // limited by the line buffers built for it.
    if (released_ || page.columns <= 0 || page.rows <= 0 || page.cellColumns <= 0 ||
        page.cellWidth <= 0 || page.cellRows <= 0 || page.cellRows > 255 ||
        page.cellColumns > maxPageTileWidth || page.cellWidth > maxPageTileWidth ||
        page.cellColumns * page.cellWidth > maxPageTileWidth) {
        return false;
    }
    const int tileWidth = page.cellColumns * page.cellWidth;
    for (int k = 0; k < page.cellRows; ++k) {
        // Each cell row must end strictly below the one before it, so no cell row is empty.
        if (page.rowEnds[k] <= (k > 0 ? page.rowEnds[k - 1] : 0)) {
            return false;
        }
    }
    const int tileHeight = page.rowEnds[page.cellRows - 1];
    if (tileHeight > maxPageTileHeight) {
        return false;
    }
    // Each tile starts past the one before it; between them there may be a gap, which shows
    // what lies beneath.
    const auto forward = [](const int* starts, int count) {
        // adjacent_find with greater_equal looks for a pair that does not increase, so starts are
        // strictly increasing exactly when none is found.
        return std::adjacent_find(starts, starts + count, std::greater_equal<>()) == starts + count;
    };
    // The last tile must fit inside the surface. The sums are computed in 64 bits so that a large
    // left or top cannot wrap around.
    if (!forward(page.lefts, page.columns) || !forward(page.tops, page.rows) || page.lefts[0] < 0 ||
        page.tops[0] < 0 || std::int64_t{page.lefts[page.columns - 1]} + tileWidth > width_ ||
        std::int64_t{page.tops[page.rows - 1]} + tileHeight > height_) {
        return false;
    }
    const Rect bounds{page.lefts[0], page.tops[0], page.lefts[page.columns - 1] + tileWidth,
                      page.tops[page.rows - 1] + tileHeight};
    KeptPage& kept = page_;
    // The tileHeight check comes before the cellRowOf check, so cellRowOf has tileHeight entries
    // when the lambda indexes it. At first the kept lefts are empty, so the shape never matches.
    const bool sameShape =
        kept.tileWidth == tileWidth && kept.tileHeight == tileHeight &&
        kept.cellColumns == page.cellColumns && kept.cellWidth == page.cellWidth &&
        std::equal(kept.lefts.begin(), kept.lefts.end(), page.lefts, page.lefts + page.columns) &&
        std::equal(kept.tops.begin(), kept.tops.end(), page.tops, page.tops + page.rows) && [&] {
            for (int k = 0, y = 0; k < page.cellRows; ++k) {
                for (; y < page.rowEnds[k]; ++y) {
                    if (kept.cellRowOf[static_cast<std::size_t>(y)] != k) {
                        return false;
                    }
                }
            }
            return true;
        }();
    // A page of the same shape only changes the indices and the palette. The tiles it replaces sit
    // in the same places and are covered in full.
    if (!sameShape) {
        // What it keeps of a page elsewhere goes into the pixels before the new one is kept.
        writeOutPage({0, 0, width_, height_});
        kept.lefts.assign(page.lefts, page.lefts + page.columns);
        kept.tops.assign(page.tops, page.tops + page.rows);
        kept.tileWidth = tileWidth;
        kept.tileHeight = tileHeight;
        kept.cellColumns = page.cellColumns;
        kept.cellWidth = page.cellWidth;
        kept.tileCells = page.cellColumns * page.cellRows;
        kept.cellRowOf.resize(static_cast<std::size_t>(tileHeight));
        for (int k = 0, y = 0; k < page.cellRows; ++k) {
            for (; y < page.rowEnds[k]; ++y) {
                kept.cellRowOf[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(k);
            }
        }
        kept.bounds = bounds;
        // Columns touch, or overlap, when no next left lies more than a tile width away. copyOut
        // then builds each line whole.
        kept.touchingAcross = std::adjacent_find(page.lefts, page.lefts + page.columns,
                                                 [tileWidth](int left, int next) {
                                                     return next - left > tileWidth;
                                                 }) == page.lefts + page.columns;
    }
    const auto tiles = static_cast<std::size_t>(page.rows) * static_cast<std::size_t>(page.columns);
    const auto cells = static_cast<std::size_t>(kept.tileCells);
    kept.indices.resize(tiles * cells);
    for (std::size_t t = 0; t < tiles; ++t) {
        std::memcpy(kept.indices.data() + t * cells, page.tileIndices[t], cells);
    }
    for (std::size_t index = 0; index < kept.fours.size(); ++index) {
        kept.fours[index].fill(page.table[index]);
    }
    // Every tile starts out kept, including tiles written out under a previous page of the same
    // shape.
    kept.kept.assign(tiles, 1);
    kept.keptCount = static_cast<int>(tiles);
    markDrawn(bounds);
    return true;
}

void Surface::writeOutPage(const Rect& rect)
{
    KeptPage& kept = page_;
    // Nothing is written when no tile is kept or the rectangle misses the page.
    if (kept.keptCount == 0 || !meets(rect, kept.bounds)) {
        return;
    }
    const Rect& b = kept.bounds;
    // Rows and columns are found from the rectangle clipped to the page bounds. A tile whose range
    // holds the rectangle is written out whole, even where only its gap is met.
    const int rowFirst = kept.rowAt(std::max(rect.top, b.top));
    const int rowLast = kept.rowAt(std::min(rect.bottom, b.bottom) - 1);
    const int columnFirst = kept.columnAt(std::max(rect.left, b.left));
    const int columnLast = kept.columnAt(std::min(rect.right, b.right) - 1);
    const int columns = static_cast<int>(kept.lefts.size());
    std::array<std::uint32_t, maxPageTileWidth + 1> line; // a tile's row and the pixel past it
    for (int r = rowFirst; r <= rowLast; ++r) {
        for (int c = columnFirst; c <= columnLast; ++c) {
            const auto tile = static_cast<std::size_t>(r * columns + c);
            if (kept.kept[tile] == 0) {
                continue;
            }
            const int left = kept.lefts[static_cast<std::size_t>(c)];
            // The width stops at columnEnd, so a kept tile does not write over a later column that
            // covers it.
            const int width = kept.columnEnd(c) - left;
            const int top = kept.tops[static_cast<std::size_t>(r)];
            for (int y = top; y < kept.rowEnd(r); ++y) {
                kept.tileLine(r, c, y - top, line.data());
                copyPixels(pixels_.data() + static_cast<std::size_t>(y) * width_ + left,
                           line.data(), width);
            }
            // A tile is written out only once. Afterwards its pixels belong to pixels_ and later
            // draws may change them.
            kept.kept[tile] = 0;
            --kept.keptCount;
        }
    }
}

void Surface::dropPage()
{
    // Only the count is cleared. Every reader first checks keptCount, and the next drawTilePage
    // sets the flags again.
    page_.keptCount = 0;
}

// The rectangle is not clipped, so it must lie inside the surface. targetStride counts pixels, not
// bytes.
void Surface::copyOut(const Rect& rect, std::uint32_t* target, std::ptrdiff_t targetStride) const
{
    const KeptPage& kept = page_;
    const Rect& b = kept.bounds;
    const bool paged = kept.keptCount > 0 && meets(rect, b);
    const int columns = static_cast<int>(kept.lefts.size());
    const int pageLeft = std::max(rect.left, b.left);
    const int pageRight = std::min(rect.right, b.right);
    // One pixel row of a row of tiles, tile after tile, each over the one before, as drawn, and
    // the pixel past it.
    std::vector<std::uint32_t> line(paged ? static_cast<std::size_t>(b.width()) + 1 : 0);
    const int columnFirst = paged ? kept.columnAt(pageLeft) : 0;
    const int columnLast = paged ? kept.columnAt(pageRight - 1) : -1;
    int y = rect.top;
    const auto copyRows = [&](int end) {
        for (; y < end; ++y, target += targetStride) {
            copyPixels(target, pixels_.data() + static_cast<std::size_t>(y) * width_ + rect.left,
                       rect.width());
        }
    };
    while (y < rect.bottom) {
        // Rows above the page are copied up to its top; rows below it, or every row when nothing
        // is kept, are copied to the end.
        if (!paged || y < b.top || y >= b.bottom) {
            copyRows(paged && y < b.top ? std::min(b.top, rect.bottom) : rect.bottom);
            continue;
        }
        const int r = kept.rowAt(y);
        const int top = kept.tops[static_cast<std::size_t>(r)];
        // Pixel rows between the end of this row of tiles and the top of the next one show
        // pixels_.
        if (y >= kept.rowEnd(r)) {
            // The gap below a row of tiles.
            copyRows(std::min(r + 1 < static_cast<int>(kept.tops.size())
                                  ? kept.tops[static_cast<std::size_t>(r) + 1]
                                  : b.bottom,
                              rect.bottom));
            continue;
        }
        const int end = std::min(kept.rowEnd(r), rect.bottom);
        const std::uint8_t* keptTiles = kept.kept.data() + static_cast<std::size_t>(r * columns);
        const int keptHere = static_cast<int>(
            std::count(keptTiles + columnFirst, keptTiles + columnLast + 1, std::uint8_t{1}));
        // When every tile of this row in range has been written out, pixels_ already holds the
        // picture.
        if (keptHere == 0) {
            copyRows(end);
            continue;
        }
        // With no gaps between the columns, the line holds every pixel of the part: the tiles
        // written out are copied into it, and it goes out whole.
        const bool wholeLine = kept.touchingAcross;
        // When all tiles are kept, the line needs no patching from pixels_.
        const bool allKept = keptHere == columnLast - columnFirst + 1;
        while (y < end) {
            // The pixel rows of one cell row share their line, which holds the tiles the part
            // meets.
            const int dy = y - top;
            const std::uint8_t cellRow = kept.cellRowOf[static_cast<std::size_t>(dy)];
            // The line is rebuilt once per cell row, because every pixel row of a cell row expands
            // to the same colours.
            kept.rowLine(r, columnFirst, columnLast, dy, line.data(), b.left);
            for (; y < end && kept.cellRowOf[static_cast<std::size_t>(y - top)] == cellRow;
                 ++y, target += targetStride) {
                const std::uint32_t* in = pixels_.data() + static_cast<std::size_t>(y) * width_;
                copyPixels(target, in + rect.left, pageLeft - rect.left);
                if (wholeLine) {
                    // Written-out tiles are patched in from the current pixel row on every pass,
                    // because pixels_ may differ from row to row within a cell row.
                    for (int c = columnFirst; c <= columnLast && !allKept; ++c) {
                        if (keptTiles[c] == 0) {
                            const int from =
                                std::max(kept.lefts[static_cast<std::size_t>(c)], pageLeft);
                            const int to = std::min(kept.columnEnd(c), pageRight);
                            copyPixels(line.data() + (from - b.left), in + from, to - from);
                        }
                    }
                    copyPixels(target + (pageLeft - rect.left), line.data() + (pageLeft - b.left),
                               pageRight - pageLeft);
                } else {
                    // With gaps between the columns, each tile comes from the line or from
                    // pixels_, and each gap always from pixels_.
                    for (int c = columnFirst; c <= columnLast; ++c) {
                        const int from =
                            std::max(kept.lefts[static_cast<std::size_t>(c)], pageLeft);
                        const int to = std::min(kept.columnEnd(c), pageRight);
                        copyPixels(target + (from - rect.left),
                                   keptTiles[c] != 0 ? line.data() + (from - b.left) : in + from,
                                   to - from);
                        // The gap before the next tile.
                        const int gapFrom = std::max(kept.columnEnd(c), pageLeft);
                        const int gapTo = std::min(kept.nextLeft(c), pageRight);
                        copyPixels(target + (gapFrom - rect.left), in + gapFrom, gapTo - gapFrom);
                    }
                }
                // The part of the rectangle to the right of the page always comes from pixels_.
                copyPixels(target + (pageRight - rect.left), in + pageRight,
                           rect.right - pageRight);
            }
        }
    }
}

} // namespace tess::platform
