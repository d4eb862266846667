#include "platform/surface.h"

#include <algorithm>

namespace tess::platform {

void Surface::resize(int width, int height, Colour background)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   toPixel(background));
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
    return true;
}

void Surface::erase(Colour background)
{
    std::fill(pixels_.begin(), pixels_.end(), toPixel(background));
}

Colour Surface::colourAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return fromPixel(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

} // namespace tess::platform
