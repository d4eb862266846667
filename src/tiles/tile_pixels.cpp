#include "tiles/tile_pixels.h"

#include <array>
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
    for (int c = 0; c < 8; ++c) {
        pixels[c] = static_cast<std::uint8_t>(word >> (8 * c));
    }
}

// The inverse of spreadBits: bit 0 of each of the word's eight bytes gathered into one plane
// byte, byte c landing on bit 7 - c. The multiplier moves byte c's bit to bit 63 - c; no two
// partial products share a bit, so nothing carries into the top byte.
std::uint8_t gatherPlane(std::uint64_t word, int plane)
{
    const std::uint64_t bits = (word >> plane) & 0x0101010101010101ull;
    return static_cast<std::uint8_t>((bits * 0x8040201008040201ull) >> 56);
}

} // namespace

void decodeTilePixels(const TileLayout& layout, const std::uint8_t* bytes, std::uint8_t* pixels,
                      std::ptrdiff_t stride)
{
    for (std::int32_t r = 0; r < layout.rows; ++r) {
        storeRow(rowIndices(layout, bytes, r), pixels + r * stride);
    }
}

void encodeTilePixels(const TileLayout& layout, const std::uint8_t* pixels, std::ptrdiff_t stride,
                      std::uint8_t* bytes)
{
    std::memset(bytes, 0, static_cast<std::size_t>(layout.bytes));
    for (std::int32_t r = 0; r < layout.rows; ++r) {
        const std::uint64_t row = loadRow(pixels + r * stride);
        for (int p = 0; p < layout.bitsPerPixel; ++p) {
            bytes[layout.planeBase[p] + r * layout.planeStride[p]] = gatherPlane(row, p);
        }
    }
}

} // namespace tess
