#pragma once

#include "platform/geometry.h"
#include "tiles/palette.h"

#include <cstdint>

namespace tess {
namespace platform {
class Platform;
class Surface;
} // namespace platform

// Where drawing goes: a window's surface, the platform that shows the error box when a fill
// fails, and the colours palette indices are drawn in.
struct DrawTarget {
    platform::Platform& platform;
    platform::Surface& surface;
    const Palette& palette;
    // The palette's 256 entries as surface pixels (black past its end), when made ahead for a
    // drawing of many tiles; null otherwise.
    const std::uint32_t* pixels = nullptr;

    // The colour of a palette index; black for an entry the palette does not have.
    Colour colourOf(std::uint8_t index) const { return entryColour(palette, index); }
};

// Where one pixel of a tile sits on the screen. Hit tests use the four bounds inclusively; `rect`
// is what a fill covers (right and bottom exclusive). The colour comes from the tile's picture.
struct CellBounds {
    Rect rect{};
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
};

// One drawn square of a colour of its own (the palette panel's swatches and colour cells). Hit
// tests use the four bounds inclusively; `rect` is what a fill covers (right and bottom exclusive).
struct PixelCell {
    Colour colour = 0x00010000;
    Rect rect{};
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;

    void place(std::int32_t x, std::int32_t y, std::int32_t size, Colour c);
    // Fills the rectangle; a failed fill shows "rectangle failure" and drawing goes on.
    void draw(DrawTarget target) const;
    void setColourAndDraw(DrawTarget target, Colour c);
};

} // namespace tess
