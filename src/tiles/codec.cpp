/*
 * Reads and writes tile pixels at file offsets. tileInFile checks that a tile's bytes lie inside
 * the file, and each decode checks it before passing those bytes to decodeTilePixels.
 * encodePicture turns a picture of the layout's shape into its stored bytes.
 */
#include "tiles/codec.h"

#include "tiles/tile_pixels.h"

namespace tess {

bool tileInFile(const TileLayout& layout, std::int32_t offset, const Document& document)
{
    // The sum is 64-bit so that an offset near the int32 limit does not wrap. Example: offset 100,
    // 32 bytes, a file of 128: the end is 132, so the tile is refused.
    const std::int64_t end = std::int64_t{offset} + layout.bytes;
    return offset >= 0 && end <= fileSize(document);
}

bool decodePicture(Picture& picture, std::int32_t offset, const TileLayout& layout,
                   const Document& document)
{
    if (!tileInFile(layout, offset, document)) {
        return false;
    }
    // The picture is reset only when its shape differs from rows x 8.
    if (picture.rows() != layout.rows || picture.columns() != 8) {
        picture.reset(layout.rows, 8);
    }
    decodeTilePixels(layout, document.rom.data() + offset, picture.data(), 8);
    return true;
}

std::optional<std::vector<std::uint8_t>> encodePicture(const Picture& picture,
                                                       const TileLayout& layout)
{
    if (picture.rows() != layout.rows || picture.columns() != 8) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(layout.bytes));
    encodeTilePixels(layout, picture.data(), 8, bytes.data());
    return bytes;
}

bool decodeTile(Tile& tile, std::int32_t offset, const PixelFormat& format,
                const Document& document)
{
    // When the format has no layout for the tile's shape, the tile is refused before any bytes are
    // read.
    const TileLayout* layout = tileLayoutFor(tile.rows(), tile.columns(), format);
    return layout != nullptr && decodeTile(tile, offset, *layout, document);
}

bool decodeTile(Tile& tile, std::int32_t offset, const TileLayout& layout, const Document& document)
{
    // The picture has the tile's shape: checking it spares a look at the tile's cells.
    if (tile.picture_.rows() != layout.rows || tile.picture_.columns() != 8 ||
        !tileInFile(layout, offset, document)) {
        return false;
    }
    decodeTilePixels(layout, document.rom.data() + offset, tile.picture_.data(), 8);
    tile.startOffset = offset;
    tile.endOffset = offset + layout.bytes;
    return true;
}

} // namespace tess
