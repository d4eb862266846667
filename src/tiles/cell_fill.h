#pragma once

#include "platform/geometry.h"
#include "platform/surface.h"

#include <algorithm>
#include <cstdint>

namespace tess {

// Fills one cell's rectangle straight into the surface's pixels. A view move draws about ten
// thousand 3 x 3 cells, and a call into the surface per cell costs more than the pixels do, so
// cells are filled here, inline. It refuses exactly what Surface::fillRect refuses (a released
// surface, an inverted rectangle) and clips to the surface the same way; the tests hold the two
// side by side.
inline bool fillCellRect(platform::Surface& surface, const Rect& rect, Colour colour)
{
    if (surface.released() || rect.right < rect.left || rect.bottom < rect.top) {
        return false;
    }
    const int left = std::max(rect.left, 0);
    const int right = std::min(rect.right, surface.width());
    const int top = std::max(rect.top, 0);
    const int bottom = std::min(rect.bottom, surface.height());
    if (left >= right || top >= bottom) {
        return true;
    }
    const std::uint32_t pixel = platform::Surface::toPixel(colour);
    const std::ptrdiff_t stride = surface.stride();
    std::uint32_t* row = surface.pixels() + top * stride;
    for (int y = top; y < bottom; ++y, row += stride) {
        for (int x = left; x < right; ++x) {
            row[x] = pixel;
        }
    }
    return true;
}

} // namespace tess
