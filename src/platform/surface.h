#pragma once

#include "platform/geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tess::platform {

// The pixels of a window's client area, kept for the window's whole life. Filled rectangles stay
// until the surface is erased. Pixels are stored as 0xFFRRGGBB, which is byte for byte what the
// desktop's backing store holds (opaque RGB32 or premultiplied ARGB32), so showing them is a
// copy; tests read them back as colours with colourAt.
//
// The surface keeps what has been drawn since the window last showed it, so that only that is
// shown again: fills and erases record their parts, and code that writes the pixels directly
// marks what it wrote.
//
// A page of tiles drawn at once (the tile view's) is kept as its cells' palette indices until a
// tile of it is drawn over or its pixels are read: showing it (copyOut) writes its pixels once,
// where they are shown, instead of filling them here and copying them there. Reading the surface
// back (colourAt, pixels) always gives what drawing every cell would have left.
class Surface {
  public:
    Surface() = default;
    Surface(int width, int height, Colour background = 0) { resize(width, height, background); }

    void resize(int width, int height, Colour background);
    int width() const { return width_; }
    int height() const { return height_; }

    // Fills the part of `rect` that lies on the surface. False when the surface has been released
    // or the rectangle is inverted; an empty or off-surface rectangle is a success that paints
    // nothing.
    bool fillRect(const Rect& rect, Colour colour);
    void erase(Colour background);

    // A page of equal tiles, drawn row by row, each over the ones before it: tile (r, c) has its
    // top left at (lefts[c], tops[r]) and is cellColumns cells of cellWidth pixels across; its
    // cell rows lie one under the other from its top, row k ending rowEnds[k] pixels below it;
    // tileIndices[r * columns + c] are its cells' indices, row by row, into `table`.
    struct TilePage {
        const int* lefts = nullptr;
        int columns = 0;
        const int* tops = nullptr;
        int rows = 0;
        int cellColumns = 0;
        int cellWidth = 0;
        const int* rowEnds = nullptr;
        int cellRows = 0;
        const std::uint8_t* const* tileIndices = nullptr;
        const std::uint32_t* table = nullptr; // 256 pixels
    };
    // Draws such a page, as drawing its cells one by one in that order would. False, drawing
    // nothing, when the surface has been released, when the page does not lie wholly on it, or
    // when its tiles do not step right and down.
    bool drawTilePage(const TilePage& page);

    // The pixels of `rect`, which lies on the surface, into `target`, where the pixel at rect's
    // top left goes, `targetStride` pixels from one row to the next.
    void copyOut(const Rect& rect, std::uint32_t* target, std::ptrdiff_t targetStride) const;

    // The drawn parts: a few rectangles, on the surface, none empty. Once more would be kept,
    // they become the one rectangle around them all.
    void markDrawn(const Rect& rect);
    bool hasDrawn() const { return !drawn_.empty(); }
    const std::vector<Rect>& drawn() const { return drawn_; }
    // Hands the drawn parts to whoever shows them, and starts afresh.
    std::vector<Rect> takeDrawn();

    Colour colourAt(int x, int y) const;
    // All the pixels, for code that reads or writes them itself; pixelsFor(rect) is the same for
    // code that reads or writes only inside `rect`.
    std::uint32_t* pixels() { return pixelsFor({0, 0, width_, height_}); }
    std::uint32_t* pixelsFor(const Rect& rect)
    {
        writeOutPage(rect);
        return pixels_.data();
    }
    int stride() const { return width_; } // in pixels

    // After release every fill fails, as drawing through a released device context does.
    void release() { released_ = true; }
    void acquire() { released_ = false; }
    bool released() const { return released_; }

    static std::uint32_t toPixel(Colour colour)
    {
        return 0xFF000000u | (static_cast<std::uint32_t>(redOf(colour)) << 16) |
               (static_cast<std::uint32_t>(greenOf(colour)) << 8) | blueOf(colour);
    }
    static Colour fromPixel(std::uint32_t pixel)
    {
        return rgb(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                   static_cast<std::uint8_t>(pixel));
    }

  private:
    // The page kept as indices. Each pixel under it shows the last tile drawn over it, which is
    // the tile of the last row and the last column that reach it: so tile (r, c) alone shows in
    // lefts[c] .. lefts[c + 1] and tops[r] .. tops[r + 1], each up to its own edge, and a tile
    // drawn over is written out into the pixels there and is kept no longer. Gaps between tiles
    // show the pixels.
    struct KeptPage {
        std::vector<int> lefts;
        std::vector<int> tops;
        int tileWidth = 0;
        int tileHeight = 0;
        int cellColumns = 0;
        int cellWidth = 0;
        int tileCells = 0;
        std::vector<std::uint8_t> cellRowOf; // per pixel row of a tile
        std::vector<std::uint8_t> indices;   // tile t's cells from t * tileCells
        std::vector<std::uint8_t> kept;      // per tile: not yet written out
        int keptCount = 0;
        // Each index's pixel four times over. A cell 3 pixels wide is written with one store of
        // four, and the fourth pixel is written over by the next cell, or the next tile.
        std::array<std::array<std::uint32_t, 4>, 256> fours{};
        Rect bounds;
        bool touchingAcross = true; // no gaps between the columns of tiles

        int rowAt(int y) const;
        int columnAt(int x) const;
        // Where what tile (r, c) shows ends: its own edge, or the next tile's start.
        int rowEnd(int r) const;
        int columnEnd(int c) const;
        // Where the next tile starts, or where the last one ends.
        int nextLeft(int c) const;
        std::uint32_t pixelOf(std::uint8_t index) const { return fours[index][0]; }
        // The pixel row of tile (r, c) `dy` below its top, into `out`, which holds one pixel
        // more than the tile is wide.
        void tileLine(int r, int c, int dy, std::uint32_t* out) const;
        // The same of tiles columnFirst .. columnLast of row r, in turn, into `out`, which
        // starts at x = outLeft and reaches one pixel past the last tile.
        void rowLine(int r, int columnFirst, int columnLast, int dy, std::uint32_t* out,
                     int outLeft) const;
    };
    // Writes the kept tiles that show in `rect` into the pixels.
    void writeOutPage(const Rect& rect);
    void dropPage();

    int width_ = 0;
    int height_ = 0;
    bool released_ = false;
    std::vector<std::uint32_t> pixels_;
    std::vector<Rect> drawn_;
    KeptPage page_;
};

} // namespace tess::platform
