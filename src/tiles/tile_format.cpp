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

bool formatOffered(const PixelFormat& format, std::int32_t tileSizeIndex)
{
    return tileSizeIndex >= 0 && tileSizeIndex < static_cast<std::int32_t>(format.layouts.size()) &&
           format.layouts[static_cast<std::size_t>(tileSizeIndex)] != nullptr;
}

std::int32_t bitsPerPixel(std::int32_t colourCount)
{
    const PixelFormat* format = formatFor(colourCount);
    return format != nullptr ? format->bitsPerPixel : 0;
}

std::int32_t bytesPerTile(std::int32_t colourCount, std::int32_t tileSizeIndex)
{
    const std::int32_t size = tileSizeIndex == 1 ? 1 : 0;
    const PixelFormat* format = formatFor(colourCount);
    if (format != nullptr && format->layouts[static_cast<std::size_t>(size)] != nullptr) {
        return format->layouts[static_cast<std::size_t>(size)]->bytes;
    }
    // No tiles of that size: a byte per row keeps the view's paging moving.
    return tileSizeDimensionValues[static_cast<std::size_t>(size)].rows;
}

const TileLayout* tileLayoutFor(std::int32_t rows, std::int32_t columns, std::int32_t colourCount)
{
    const PixelFormat* format = formatFor(colourCount);
    if (format == nullptr) {
        return nullptr;
    }
    for (std::size_t size = 0; size < tileSizeDimensionValues.size(); ++size) {
        const TileDimensions& shape = tileSizeDimensionValues[size];
        if (shape.rows == rows && shape.columns == columns) {
            return format->layouts[size];
        }
    }
    return nullptr;
}

} // namespace tess
