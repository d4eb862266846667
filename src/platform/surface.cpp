#include "platform/surface.h"

#include <algorithm>

namespace tess::platform {

void Surface::resize(int width, int height, Colour background)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   toPixel(background));
    drawn_.clear();
    markDrawn({0, 0, width_, height_});
}

void Surface::markDrawn(const Rect& rect)
{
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
    std::fill(pixels_.begin(), pixels_.end(), toPixel(background));
    markDrawn({0, 0, width_, height_});
}

Colour Surface::colourAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return fromPixel(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

} // namespace tess::platform
