#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <array>

namespace tess::resources {

using platform::IconImage;
using platform::IconResource;

// The program's icon: a three by three block of tiles in palette colours on a dark plate, the
// picture of a tile sheet. Drawn at each size so that the gaps stay one pixel wide or more.
IconImage programIconPicture(int size)
{
    constexpr std::uint32_t transparent = 0x00000000;
    constexpr std::uint32_t plate = 0xFF202830;
    constexpr std::array<std::uint32_t, 9> tiles = {
        0xFFFFFFFF, 0xFFFF5A00, 0xFF00BEFF, // white, orange, sky blue
        0xFF8C5A28, 0xFFFFFFFF, 0xFF00FF00, // brown, white, green
        0xFFFF0000, 0xFF00FFFF, 0xFFFFFFFF, // red, cyan, white
    };
    IconImage image;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
                        transparent);
    const int gap = size >= 32 ? size / 16 : 1;
    const int border = size / 16;
    const int cell = (size - 2 * border - 4 * gap) / 3;
    const int used = 3 * cell + 4 * gap;
    const int origin = (size - used) / 2;
    auto fill = [&](int x0, int y0, int width, int height, std::uint32_t pixel) {
        for (int y = y0; y < y0 + height; ++y) {
            for (int x = x0; x < x0 + width; ++x) {
                image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                             static_cast<std::size_t>(x)] = pixel;
            }
        }
    };
    fill(origin, origin, used, used, plate);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            fill(origin + gap + column * (cell + gap), origin + gap + row * (cell + gap), cell,
                 cell, tiles[static_cast<std::size_t>(row * 3 + column)]);
        }
    }
    return image;
}

const IconResource* iconResource(int id)
{
    static const IconResource icon{
        iconId, {programIconPicture(16), programIconPicture(32), programIconPicture(48)}};
    return id == icon.id ? &icon : nullptr;
}

} // namespace tess::resources
