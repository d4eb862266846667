// Feeds arbitrary bytes to the PNG reading path of the desktop program: Import's (indices kept)
// and Paste's (by colour), into 8x8 and 8x12 tiles of 4 and 256 colours. An accepted picture
// must have the tile's shape with every index among the format's colours, and must come back
// unchanged through Export's writer; a refused one must say why in a sentence.
#include "exchange/tile_png.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

const tess::Palette& defaultPalette()
{
    static const tess::Palette palette = [] {
        tess::Palette p;
        tess::fillDefaultPalette(p);
        return p;
    }();
    return palette;
}

void take(std::span<const std::uint8_t> bytes, std::int32_t rows, int colourCount,
          tess::PngIndices indices)
{
    const tess::Palette& palette = defaultPalette();
    const tess::TakenPicture taken =
        tess::pictureFromPng(bytes, rows, 8, colourCount, palette, indices);
    if (!taken.picture) {
        if (taken.error.empty() || taken.error.back() != '.') {
            std::abort();
        }
        return;
    }
    const tess::Picture& picture = *taken.picture;
    if (!taken.error.empty() || picture.rows() != rows || picture.columns() != 8) {
        std::abort();
    }
    for (std::size_t i = 0; i < picture.byteSize(); ++i) {
        if (picture.data()[i] >= colourCount) {
            std::abort();
        }
    }
    const auto written = tess::encodeTilePng(picture, palette, colourCount);
    if (!written) {
        std::abort();
    }
    const tess::TakenPicture again =
        tess::pictureFromPng(*written, rows, 8, colourCount, palette, tess::PngIndices::AsStored);
    if (!again.picture || *again.picture != picture) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    for (const std::int32_t rows : {8, 12}) {
        for (const int colourCount : {4, 256}) {
            take(bytes, rows, colourCount, tess::PngIndices::AsStored);
            take(bytes, rows, colourCount, tess::PngIndices::ByColour);
        }
    }
    return 0;
}
