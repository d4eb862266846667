#pragma once

#include "tiles/tile_format.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tess {

namespace tile_pixels_detail {

// spreadBits[b] holds the 8 bits of a plane byte as one byte per pixel: pixel c (bit 7 - c) in
// bits 8c .. 8c+7 of the word, so OR-ing the spread planes, each shifted by its plane number,
// gives a whole row of indices at once.
constexpr std::array<std::uint64_t, 256> makeSpreadBits()
{
    std::array<std::uint64_t, 256> table{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint64_t word = 0;
        for (std::uint32_t c = 0; c < 8; ++c) {
            if ((b >> (7 - c)) & 1u) {
                word |= std::uint64_t{1} << (8 * c);
            }
        }
        table[b] = word;
    }
    return table;
}

inline constexpr std::array<std::uint64_t, 256> spreadBits = makeSpreadBits();

std::uint64_t packedRowIndices(const TileLayout& layout, const std::uint8_t* bytes,
                               std::int32_t row);

} // namespace tile_pixels_detail

// The eight palette indices of row `row` of the tile stored in `bytes`: pixel c in bits
// 8c .. 8c+7. Every decoder of the program reads rows through this.
inline std::uint64_t rowIndices(const TileLayout& layout, const std::uint8_t* bytes,
                                std::int32_t row)
{
    if (layout.kind != TileLayout::Kind::Planar) {
        return tile_pixels_detail::packedRowIndices(layout, bytes, row);
    }
    std::uint64_t indices = 0;
    for (int p = 0; p < layout.bitsPerPixel; ++p) {
        indices |=
            tile_pixels_detail::spreadBits[bytes[layout.planeBase[p] + row * layout.planeStride[p]]]
            << p;
    }
    return indices;
}

// The codec on bare palette indices: the one decoder and the one encoder of every format. `pixels`
// holds the tile's rows of 8 indices, row r starting at pixels + r * stride.

// Reads the tile stored in `bytes` (layout.bytes of them) into `pixels`.
void decodeTilePixels(const TileLayout& layout, const std::uint8_t* bytes, std::uint8_t* pixels,
                      std::ptrdiff_t stride);

// Writes the tile's indices into `bytes` (layout.bytes of them, every one overwritten). Index bits
// at or above the layout's depth are dropped.
void encodeTilePixels(const TileLayout& layout, const std::uint8_t* pixels, std::ptrdiff_t stride,
                      std::uint8_t* bytes);

} // namespace tess
