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

std::optional<TileLayout> tileLayoutFor(std::int32_t rows, std::int32_t columns,
                                        std::int32_t colourCount)
{
    if (columns != 8) {
        return std::nullopt;
    }
    const std::int32_t bits = bitsPerPixel(colourCount);
    TileLayout layout;
    layout.rows = rows;
    layout.bitsPerPixel = bits;
    if (rows == 8) {
        switch (bits) {
        case 1: // one plane byte per row
            layout.planeStride = {1, 0, 0, 0};
            break;
        case 2: // planes 0 and 1 interleaved row by row
            layout.planeBase = {0, 1, 0, 0};
            layout.planeStride = {2, 2, 0, 0};
            break;
        case 3: // the interleaved pairs, then plane 2 alone
            layout.planeBase = {0, 1, 16, 0};
            layout.planeStride = {2, 2, 1, 0};
            break;
        case 4: // two interleaved pairs, planes 0/1 then 2/3
            layout.planeBase = {0, 1, 16, 17};
            layout.planeStride = {2, 2, 2, 2};
            break;
        default:
            return std::nullopt;
        }
        layout.bytes = 8 * bits;
        return layout;
    }
    if (rows == 12) {
        switch (bits) {
        case 1:
            layout.planeStride = {1, 0, 0, 0};
            break;
        case 2: // all twelve plane-0 bytes, then all twelve plane-1 bytes
            layout.planeBase = {0, 12, 0, 0};
            layout.planeStride = {1, 1, 0, 0};
            break;
        default:
            return std::nullopt;
        }
        layout.bytes = 12 * bits;
        return layout;
    }
    return std::nullopt;
}

} // namespace tess
