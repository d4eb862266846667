#include "tiles/tile_format.h"

namespace tess {

void fillFormatColourCounts(SharedArray<std::int32_t>& formatColourCounts)
{
    formatColourCounts.release();
    for (std::int32_t count : formatColourCountValues) {
        formatColourCounts.append(count);
    }
}

void fillTileSizeDimensions(SharedArray<TileDimensions>& tileSizeDimensions)
{
    tileSizeDimensions.release();
    for (const TileDimensions& d : tileSizeDimensionValues) {
        tileSizeDimensions.append(d);
    }
}

std::int32_t bitsPerPixel(std::int32_t colourCount)
{
    switch (colourCount) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 16:
        return 4;
    default:
        return 0;
    }
}

std::int32_t bytesPerTile(std::int32_t colourCount, std::int32_t tileSizeIndex)
{
    if (tileSizeIndex == 1) {
        return colourCount == 4 ? 24 : 12;
    }
    const std::int32_t bits = bitsPerPixel(colourCount);
    return bits == 0 ? 8 : 8 * bits;
}

namespace {

// The six layouts of the file: by bits per pixel for 8 rows, and for 12 rows.
constexpr TileLayout layout8x8[4] = {
    {8, 1, 8, {0, 0, 0, 0}, {1, 0, 0, 0}},    // one plane byte per row
    {8, 2, 16, {0, 1, 0, 0}, {2, 2, 0, 0}},   // planes 0 and 1 interleaved row by row
    {8, 3, 24, {0, 1, 16, 0}, {2, 2, 1, 0}},  // the interleaved pairs, then plane 2 alone
    {8, 4, 32, {0, 1, 16, 17}, {2, 2, 2, 2}}, // two interleaved pairs, planes 0/1 then 2/3
};
constexpr TileLayout layout8x12[2] = {
    {12, 1, 12, {0, 0, 0, 0}, {1, 0, 0, 0}},
    {12, 2, 24, {0, 12, 0, 0}, {1, 1, 0, 0}}, // all plane-0 bytes, then all plane-1 bytes
};

} // namespace

const TileLayout* tileLayoutFor(std::int32_t rows, std::int32_t columns, std::int32_t colourCount)
{
    const std::int32_t bits = bitsPerPixel(colourCount);
    if (columns != 8 || bits == 0) {
        return nullptr;
    }
    if (rows == 8) {
        return &layout8x8[bits - 1];
    }
    if (rows == 12 && bits <= 2) {
        return &layout8x12[bits - 1];
    }
    return nullptr;
}

} // namespace tess
