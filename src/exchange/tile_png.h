#pragma once

#include "tiles/palette.h"
#include "tiles/picture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tess {

// How the pixels of an indexed PNG become the format's indices. Pictures of any other kind are
// always taken by colour.
enum class PngIndices {
    // Each pixel's index as it stands in the file, whatever the colours (exact even where two
    // entries share one), when the file's palette is the program's at every index the picture
    // uses, as Export writes it; by colour when another program has sorted or trimmed it (Import).
    AsStored,
    // Each pixel's colour, by its palette entry (a picture on the clipboard from another program).
    ByColour,
};

// A picture taken from a PNG, or, when it is not taken, one sentence for the user saying why.
struct TakenPicture {
    std::optional<Picture> picture;
    std::string error;
    // The pixels whose colour none of the format's colours has, which took the nearest one.
    std::int32_t mappedPixels = 0;
};

// The largest PNG file Import reads; a tile's picture is a few hundred bytes.
constexpr std::size_t maxTilePngFileSize = std::size_t{16} << 20;

// The bytes of an indexed PNG of the picture whose palette is the first `colourCount` entries of
// `palette` (2 to 256 of them; entries the palette lacks are black). An index at or above the
// count is written as the nearest of the count's colours. Nothing when libpng gives up.
std::optional<std::vector<std::uint8_t>> encodeTilePng(const Picture& picture,
                                                       const Palette& palette, int colourCount);

// Writes that PNG to `path`, whole or not at all. False when it could not be written.
bool exportPng(const Picture& picture, const Palette& palette, int colourCount,
               const std::string& path);

// Takes a rows x columns picture in `colourCount` colours from a PNG file's bytes. The picture
// must be exactly that size; any other size is refused from its header. Every pixel must be
// opaque and every index of an indexed file must have a colour in its palette. Indices kept must
// be below `colourCount`. Colours become the nearest of the first `colourCount` palette entries,
// as a BMP's do; 16-bit channels are cut to 8, interlacing is undone and the gamma is not
// applied.
TakenPicture pictureFromPng(std::span<const std::uint8_t> bytes, std::int32_t rows,
                            std::int32_t columns, int colourCount, const Palette& palette,
                            PngIndices indices);

// The same from a file (indices AsStored), read whole up to maxTilePngFileSize.
TakenPicture importPng(const std::string& path, std::int32_t rows, std::int32_t columns,
                       int colourCount, const Palette& palette);

// Whether the file at `path` starts with the PNG signature. False when it cannot be read.
bool isPngFile(const std::string& path);

// Whether the name ends in ".png", in any letter case: Export writes such a name as a PNG.
bool hasPngExtension(std::string_view name);

} // namespace tess
