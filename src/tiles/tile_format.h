#pragma once

#include "core/shared_array.h"

#include <array>
#include <cstdint>

namespace tess {

// A format travels through the program as its colour count (2, 4, 8 or 16); the format combo's
// items, in combo order, and the count each selects.
constexpr std::array<const char*, 4> formatItemTexts = {"  2 colors, 1 bit", "  4 colors, 2 bit",
                                                        "  8 colors, 3 bit", " 16 colors, 4 bit"};
constexpr std::array<std::int32_t, 4> formatColourCountValues = {2, 4, 8, 16};

// The tile-size combo's items: the width comes first in the text, so "8x12" is 12 rows high.
constexpr std::array<const char*, 2> tileSizeItemTexts = {"8x8", "8x12"};

struct TileDimensions {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    bool operator==(const TileDimensions&) const = default;
};
constexpr std::array<TileDimensions, 2> tileSizeDimensionValues = {TileDimensions{8, 8},
                                                                   TileDimensions{12, 8}};

// Fill the main window's lookup tables (any previous content is replaced): colour counts by
// format combo index, and (rows, columns) by tile-size index.
void fillFormatColourCounts(SharedArray<std::int32_t>& formatColourCounts);
void fillTileSizeDimensions(SharedArray<TileDimensions>& tileSizeDimensions);

// Bits per pixel of a colour count; 0 for a count that is no format.
std::int32_t bitsPerPixel(std::int32_t colourCount);

// Bytes one tile takes in the file, by colour count and tile-size index (0 "8x8", 1 "8x12"; any
// other index counts as 8x8). A count that is no format of that size takes one byte per row, so
// the view's paging always has a positive step.
std::int32_t bytesPerTile(std::int32_t colourCount, std::int32_t tileSizeIndex);

// Where the bytes of a tile lie: plane p of row r is the byte at planeBase[p] + r * planeStride[p]
// from the tile's first byte. Bit 7 of every plane byte is the leftmost pixel.
struct TileLayout {
    std::int32_t rows = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t bytes = 0;
    std::array<std::int32_t, 4> planeBase{};
    std::array<std::int32_t, 4> planeStride{};
};

// The layout of a tile of `rows` x `columns` pixels in `colourCount` colours, or null when the
// file has no such layout: tiles are 8 columns wide, 8 rows high in any format, 12 rows high only
// in 2 or 4 colours.
const TileLayout* tileLayoutFor(std::int32_t rows, std::int32_t columns, std::int32_t colourCount);

} // namespace tess
