#pragma once

#include "exchange/bmp_reader.h"
#include "tiles/palette.h"
#include "tiles/tile.h"

#include <string>

namespace tess {

// Writes the tile's picture as a 24-bit BMP, the tile's top row at the top of the picture.
// False when the file could not be written; then nothing is left at `path`.
bool exportBmp(const Tile& tile, const std::string& path);

// Takes the tile's picture from a BMP file, anchored at the bottom-left corner: a larger picture
// is cut to the tile, cells the picture does not reach become the colour nearest to black. Every
// colour is replaced by the nearest of the first `colourCount` palette entries. A file that cannot
// be opened or is rejected leaves the tile as it was; the return value says whether the tile was
// changed, `status` (when given) why not. The tile is not redrawn.
bool importBmp(Tile& tile, const std::string& path, int colourCount, const Palette& palette,
               const std::string& errorLogPath, BmpReadStatus* status = nullptr);

} // namespace tess
