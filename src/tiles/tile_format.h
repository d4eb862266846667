#pragma once

#include "core/shared_array.h"

#include <array>
#include <cstdint>

namespace tess {

// The tile-size combo's items: the width comes first in the text, so "8x12" is 12 rows high.
constexpr std::array<const char*, 2> tileSizeItemTexts = {"8x8", "8x12"};

struct TileDimensions {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    bool operator==(const TileDimensions&) const = default;
};
constexpr std::array<TileDimensions, 2> tileSizeDimensionValues = {TileDimensions{8, 8},
                                                                   TileDimensions{12, 8}};

// Where the bytes of a tile lie: plane p of row r is the byte at planeBase[p] + r * planeStride[p]
// from the tile's first byte. Bit 7 of every plane byte is the leftmost pixel.
struct TileLayout {
    std::int32_t rows = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t bytes = 0;
    std::array<std::int32_t, 4> planeBase{};
    std::array<std::int32_t, 4> planeStride{};
};

// The file's tile layouts, by bits per pixel: 8 rows, and 12 rows (1 and 2 bits only).
constexpr TileLayout layout8Rows1Bit = {8, 1, 8, {0, 0, 0, 0}, {1, 0, 0, 0}}; // a byte per row
// Planes 0 and 1 interleaved row by row.
constexpr TileLayout layout8Rows2Bits = {8, 2, 16, {0, 1, 0, 0}, {2, 2, 0, 0}};
// The interleaved pairs, then plane 2 alone.
constexpr TileLayout layout8Rows3Bits = {8, 3, 24, {0, 1, 16, 0}, {2, 2, 1, 0}};
// Two interleaved pairs, planes 0/1 then 2/3.
constexpr TileLayout layout8Rows4Bits = {8, 4, 32, {0, 1, 16, 17}, {2, 2, 2, 2}};
constexpr TileLayout layout12Rows1Bit = {12, 1, 12, {0, 0, 0, 0}, {1, 0, 0, 0}};
// All plane-0 bytes, then all plane-1 bytes.
constexpr TileLayout layout12Rows2Bits = {12, 2, 24, {0, 12, 0, 0}, {1, 1, 0, 0}};

// One pixel format: everything the program knows of it. A format travels through the program as
// its colour count; a new format is one more row of `pixelFormats`.
struct PixelFormat {
    const char* comboText; // the format combo's item, leading blanks included
    std::int32_t colourCount;
    std::int32_t bitsPerPixel;
    // By tile-size index (0 "8x8", 1 "8x12"): where a tile's bytes lie, or null when the format
    // has no tiles of that size.
    std::array<const TileLayout*, 2> layouts;
};

// In the format combo's order.
constexpr std::array<PixelFormat, 4> pixelFormats = {{
    {"  2 colors, 1 bit", 2, 1, {&layout8Rows1Bit, &layout12Rows1Bit}},
    {"  4 colors, 2 bit", 4, 2, {&layout8Rows2Bits, &layout12Rows2Bits}},
    {"  8 colors, 3 bit", 8, 3, {&layout8Rows3Bits, nullptr}},
    {" 16 colors, 4 bit", 16, 4, {&layout8Rows4Bits, nullptr}},
}};

// The format of a colour count, or null when none has it.
constexpr const PixelFormat* formatFor(std::int32_t colourCount)
{
    for (const PixelFormat& format : pixelFormats) {
        if (format.colourCount == colourCount) {
            return &format;
        }
    }
    return nullptr;
}

// The formats the combo offers at a tile size: those that have tiles of that size, in table
// order.
bool formatOffered(const PixelFormat& format, std::int32_t tileSizeIndex);

// The colour counts and combo texts in table order (kept for readers that want them whole).
constexpr std::array<std::int32_t, pixelFormats.size()> formatColourCountValues = [] {
    std::array<std::int32_t, pixelFormats.size()> counts{};
    for (std::size_t i = 0; i < pixelFormats.size(); ++i) {
        counts[i] = pixelFormats[i].colourCount;
    }
    return counts;
}();
constexpr std::array<const char*, pixelFormats.size()> formatItemTexts = [] {
    std::array<const char*, pixelFormats.size()> texts{};
    for (std::size_t i = 0; i < pixelFormats.size(); ++i) {
        texts[i] = pixelFormats[i].comboText;
    }
    return texts;
}();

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

// The layout of a tile of `rows` x `columns` pixels in `colourCount` colours, or null when the
// file has no such layout: tiles are 8 columns wide, 8 rows high in any format, 12 rows high only
// in 2 or 4 colours.
const TileLayout* tileLayoutFor(std::int32_t rows, std::int32_t columns, std::int32_t colourCount);

} // namespace tess
