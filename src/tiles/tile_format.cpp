/*
 * Looks up rows of the constant format tables: a format by short name or alias, by its place among
 * the formats offered at a tile size, and a tile layout by its shape.
 */
#include "tiles/tile_format.h"

namespace tess {

const PixelFormat* formatNamed(std::string_view name)
{
    // An alias is swapped for its format's name before the lookup; names match exactly, case
    // included.
    for (const auto& [alias, target] : pixelFormatAliases) {
        if (name == alias) {
            name = target;
        }
    }
    for (const PixelFormat& format : pixelFormats) {
        if (name == format.name) {
            return &format;
        }
    }
    return nullptr;
}

const PixelFormat* offeredFormat(std::int32_t tileSizeIndex, std::int32_t comboIndex)
{
    if (comboIndex < 0) {
        return nullptr;
    }
    for (const PixelFormat& format : pixelFormats) {
        // The countdown runs only for offered formats, since && skips it otherwise: at size 1 only
        // snes1 and snes2 are offered, so index 1 gives snes2 and index 2 gives null.
        if (format.offeredAt(tileSizeIndex) && comboIndex-- == 0) {
            return &format;
        }
    }
    return nullptr;
}

const TileLayout* tileLayoutFor(std::int32_t rows, std::int32_t columns, const PixelFormat& format)
{
    for (std::size_t size = 0; size < tileSizeDimensionValues.size(); ++size) {
        const TileDimensions& shape = tileSizeDimensionValues[size];
        if (shape.rows == rows && shape.columns == columns) {
            return format.layouts[size];
        }
    }
    return nullptr;
}

} // namespace tess
