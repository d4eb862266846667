#pragma once

#include "exchange/bmp_reader.h"
#include "tiles/palette.h"
#include "tiles/picture.h"

#include <optional>
#include <string>

namespace tess {

// Writes the picture as a 24-bit BMP in the palette's colours, its top row at the top of the
// image. False when the file could not be written; then nothing is left at `path`.
bool exportBmp(const Picture& picture, const Palette& palette, const std::string& path);

// Takes a rows x columns picture from a BMP file, anchored at the bottom-left corner: a larger
// image is cut to the picture, pixels the image does not reach become the colour nearest to
// black. Every colour becomes the index of the nearest of the first `colourCount` palette
// entries. Nothing when the file cannot be opened or is rejected; `status` (when given) says why.
std::optional<Picture> importBmp(const std::string& path, std::int32_t rows, std::int32_t columns,
                                 int colourCount, const Palette& palette,
                                 const std::string& errorLogPath, BmpReadStatus* status = nullptr);

} // namespace tess
