#include "tiles/codec.h"

#include "tiles/tile_pixels.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tess {

namespace {

// The layout for this tile in this format, when the tile is built, the palette covers the format
// and the bytes lie wholly inside the file.
const TileLayout* usableLayout(const Tile& tile, std::int32_t offset, std::int32_t colourCount,
                               const Document& document, const Palette& palette)
{
    if (!tile.cells) {
        return nullptr;
    }
    const TileLayout* layout =
        tileLayoutFor(tile.cells->rows(), tile.cells->columns(), colourCount);
    if (!layout || palette.size() < colourCount) {
        return nullptr;
    }
    const std::int64_t end = std::int64_t{offset} + layout->bytes;
    if (offset < 0 || end > fileSize(document)) {
        return nullptr;
    }
    return layout;
}

} // namespace

bool decodeTile(Tile& tile, std::int32_t offset, std::int32_t colourCount, const Document& document,
                const Palette& palette)
{
    const TileLayout* layout = usableLayout(tile, offset, colourCount, document, palette);
    if (!layout) {
        return false;
    }
    tile.startOffset = offset;
    tile.endOffset = offset + layout->bytes;

    std::array<Colour, 16> colours{};
    for (std::int32_t i = 0; i < colourCount; ++i) {
        colours[static_cast<std::size_t>(i)] = palette[i];
    }

    const std::uint8_t* bytes = document.rom.data() + offset;
    PixelCell* cell = tile.cells->cells().data();
    for (std::int32_t r = 0; r < layout->rows; ++r) {
        const std::uint64_t indices = rowIndices(*layout, bytes, r);
        for (int c = 0; c < 8; ++c, ++cell) {
            cell->colour = colours[(indices >> (8 * c)) & 0xFF];
        }
    }
    return true;
}

bool encodeTile(const Tile& tile, std::int32_t offset, std::int32_t colourCount, Document& document,
                const Palette& palette)
{
    const TileLayout* layout = usableLayout(tile, offset, colourCount, document, palette);
    if (!layout) {
        return false;
    }

    // The palette's index lookup, over a local copy so the search stays inline: the first entry
    // equal to the colour, 0 when none is.
    std::array<Colour, paletteSize> entries{};
    const std::int32_t entryCount = std::min<std::int32_t>(palette.size(), paletteSize);
    for (std::int32_t i = 0; i < entryCount; ++i) {
        entries[static_cast<std::size_t>(i)] = palette[i];
    }
    const auto indexOf = [&](Colour colour) {
        if (palette.size() > paletteSize) {
            return paletteIndexOf(palette, colour); // a palette longer than usual: search it all
        }
        for (std::int32_t i = 0; i < entryCount; ++i) {
            if (entries[static_cast<std::size_t>(i)] == colour) {
                return i;
            }
        }
        return 0;
    };

    // The block is built whole before anything in the file changes.
    std::array<std::uint8_t, 32> block{};
    const int planes = layout->bitsPerPixel;
    const int indexMask = (1 << planes) - 1;
    const PixelCell* cell = tile.cells->cells().data();
    for (std::int32_t r = 0; r < layout->rows; ++r) {
        std::array<std::uint8_t, 4> planeBytes{};
        for (int c = 0; c < 8; ++c, ++cell) {
            // Index bits at or above the format's depth are dropped.
            const int index = indexOf(cell->colour) & indexMask;
            const auto bit = static_cast<std::uint8_t>(0x80u >> c);
            for (std::size_t p = 0; p < planeBytes.size(); ++p) {
                if ((index >> p) & 1) {
                    planeBytes[p] |= bit;
                }
            }
        }
        for (int p = 0; p < planes; ++p) {
            block[static_cast<std::size_t>(layout->planeBase[p] + r * layout->planeStride[p])] =
                planeBytes[static_cast<std::size_t>(p)];
        }
    }
    std::memcpy(document.rom.data() + offset, block.data(),
                static_cast<std::size_t>(layout->bytes));
    document.fileModified = true;
    return true;
}

} // namespace tess
