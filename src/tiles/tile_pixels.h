#pragma once

#include "tiles/tile_format.h"

#include <cstddef>
#include <cstdint>

namespace tess {

// The codec on bare palette indices, for whole ranges of tiles at once: no Tile objects, no
// colours. `pixels` holds the tile's rows of 8 indices, row r starting at pixels + r * stride.

// Reads the tile stored in `bytes` (layout.bytes of them) into `pixels`.
void decodeTilePixels(const TileLayout& layout, const std::uint8_t* bytes, std::uint8_t* pixels,
                      std::ptrdiff_t stride);

// Writes the tile's indices into `bytes` (layout.bytes of them, every one overwritten). Index bits
// at or above the layout's depth are dropped, as the tile encoder drops them.
void encodeTilePixels(const TileLayout& layout, const std::uint8_t* pixels, std::ptrdiff_t stride,
                      std::uint8_t* bytes);

} // namespace tess
