#pragma once

#include "platform/geometry.h"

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

    // The drawn parts: a few rectangles, on the surface, none empty. Once more would be kept,
    // they become the one rectangle around them all.
    void markDrawn(const Rect& rect);
    bool hasDrawn() const { return !drawn_.empty(); }
    const std::vector<Rect>& drawn() const { return drawn_; }
    // Hands the drawn parts to whoever shows them, and starts afresh.
    std::vector<Rect> takeDrawn();

    Colour colourAt(int x, int y) const;
    const std::uint32_t* pixels() const { return pixels_.data(); }
    std::uint32_t* pixels() { return pixels_.data(); }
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
    int width_ = 0;
    int height_ = 0;
    bool released_ = false;
    std::vector<std::uint32_t> pixels_;
    std::vector<Rect> drawn_;
};

} // namespace tess::platform
