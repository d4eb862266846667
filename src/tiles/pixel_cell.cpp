/*
 * Places one square cell from its corner and size, and fills it in its own colour; a failed fill
 * shows an error box and returns normally.
 */
#include "tiles/pixel_cell.h"

#include "core/error_box.h"
#include "platform/surface.h"

namespace tess {

void PixelCell::place(std::int32_t x, std::int32_t y, std::int32_t size, Colour c)
{
    colour = c;
    top = y;
    bottom = y + size;
    left = x;
    right = x + size;
    rect = Rect{left, top, right, bottom};
}

void PixelCell::draw(DrawTarget target) const
{
    if (!target.surface.fillRect(rect, colour)) {
        showErrorBox(target.platform, "rectangle failure");
    }
}

void PixelCell::setColourAndDraw(DrawTarget target, Colour c)
{
    colour = c;
    draw(target);
}

} // namespace tess
