#include "tiles/tile_pixels.h"

#include <bit>
#include <cstring>

namespace tess {

namespace {

std::uint64_t loadRow(const std::uint8_t* pixels)
{
    std::uint64_t word = 0;
    for (int c = 7; c >= 0; --c) {
        word = (word << 8) | pixels[c];
    }
    return word;
}

void storeRow(std::uint64_t word, std::uint8_t* pixels)
{
    // Pixel c lies in byte c of the word: on a little-endian machine that is the word's memory.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(pixels, &word, 8);
    } else {
        for (int c = 0; c < 8; ++c) {
            pixels[c] = static_cast<std::uint8_t>(word >> (8 * c));
        }
    }
}

// The planar decoder with the plane count known, so that its loop over the planes unrolls.
template <int Planes>
void decodePlanar(const TileLayout& layout, const std::uint8_t* bytes, std::uint8_t* pixels,
                  std::ptrdiff_t stride)
{
    // Each plane's bytes, from the tile's first row on: read once, since the stores below may
    // write anywhere as far as the compiler knows.
    std::array<const std::uint8_t*, Planes> planes;
    std::array<std::ptrdiff_t, Planes> steps;
    for (int p = 0; p < Planes; ++p) {
        planes[p] = bytes + layout.planeBase[p];
        steps[p] = layout.planeStride[p];
    }
    const std::int32_t rows = layout.rows;
    for (std::int32_t r = 0; r < rows; ++r) {
        std::uint64_t indices = 0;
        for (int p = 0; p < Planes; ++p) {
            indices |= tile_pixels_detail::spreadBits[planes[p][r * steps[p]]] << p;
        }
        storeRow(indices, pixels + r * stride);
    }
}

// The inverse of spreadBits: bit `plane` of each of the word's eight bytes gathered into one plane
// byte, byte c landing on bit 7 - c. The multiplier moves byte c's bit to bit 63 - c; no two
// partial products share a bit, so nothing carries into the top byte.
std::uint8_t gatherPlane(std::uint64_t word, int plane)
{
    const std::uint64_t bits = (word >> plane) & 0x0101010101010101ull;
    return static_cast<std::uint8_t>((bits * 0x8040201008040201ull) >> 56);
}

void encodePackedRow(const TileLayout& layout, std::uint64_t row, std::uint8_t* out)
{
    if (layout.bitsPerPixel == 8) {
        storeRow(row, out);
        return;
    }
    const int first = layout.lowNibbleFirst ? 0 : 4; // where the left pixel of a pair goes
    for (int b = 0; b < 4; ++b) {
        const unsigned left = static_cast<unsigned>(row >> (16 * b)) & 0x0Fu;
        const unsigned right = static_cast<unsigned>(row >> (16 * b + 8)) & 0x0Fu;
        out[b] = static_cast<std::uint8_t>((left << first) | (right << (4 - first)));
    }
}

} // namespace

std::uint64_t tile_pixels_detail::packedRowIndices(const TileLayout& layout,
                                                   const std::uint8_t* bytes, std::int32_t row)
{
    const std::uint8_t* in = bytes + row * layout.rowBytes;
    if (layout.bitsPerPixel == 8) {
        return loadRow(in);
    }
    // The row's four bytes spread to bits 16b .. 16b+7, then each byte's nibbles split into the
    // two pixel bytes 2b and 2b+1.
    std::uint64_t word = std::uint64_t{in[0]} | std::uint64_t{in[1]} << 8 |
                         std::uint64_t{in[2]} << 16 | std::uint64_t{in[3]} << 24;
    word = (word | word << 16) & 0x0000FFFF0000FFFFull;
    word = (word | word << 8) & 0x00FF00FF00FF00FFull;
    constexpr std::uint64_t nibbles = 0x000F000F000F000Full;
    const std::uint64_t high = (word >> 4) & nibbles;
    const std::uint64_t low = word & nibbles;
    return layout.lowNibbleFirst ? low | high << 8 : high | low << 8;
}

void decodeTilePixels(const TileLayout& layout, const std::uint8_t* bytes, std::uint8_t* pixels,
                      std::ptrdiff_t stride)
{
    if (layout.kind == TileLayout::Kind::Planar) {
        switch (layout.bitsPerPixel) {
        case 1:
            return decodePlanar<1>(layout, bytes, pixels, stride);
        case 2:
            return decodePlanar<2>(layout, bytes, pixels, stride);
        case 3:
            return decodePlanar<3>(layout, bytes, pixels, stride);
        case 4:
            return decodePlanar<4>(layout, bytes, pixels, stride);
        case 8:
            return decodePlanar<8>(layout, bytes, pixels, stride);
        default:
            break;
        }
    }
    for (std::int32_t r = 0; r < layout.rows; ++r) {
        storeRow(rowIndices(layout, bytes, r), pixels + r * stride);
    }
}

void encodeTilePixels(const TileLayout& layout, const std::uint8_t* pixels, std::ptrdiff_t stride,
                      std::uint8_t* bytes)
{
    std::memset(bytes, 0, static_cast<std::size_t>(layout.bytes));
    const std::uint64_t depthMask =
        layout.bitsPerPixel >= 8 ? ~std::uint64_t{0}
                                 : 0x0101010101010101ull * ((1u << layout.bitsPerPixel) - 1u);
    for (std::int32_t r = 0; r < layout.rows; ++r) {
        const std::uint64_t row = loadRow(pixels + r * stride) & depthMask;
        if (layout.kind != TileLayout::Kind::Planar) {
            encodePackedRow(layout, row, bytes + r * layout.rowBytes);
            continue;
        }
        for (int p = 0; p < layout.bitsPerPixel; ++p) {
            bytes[layout.planeBase[p] + r * layout.planeStride[p]] = gatherPlane(row, p);
        }
    }
}

} // namespace tess
