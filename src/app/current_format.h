#pragma once

#include "tiles/tile_format.h"

#include <cstdint>

namespace tess {

struct Application;

// The format the user chose last. The choice is recorded when the format combo reports a
// selection change (or is filled), not read from the combo when needed: an edited combo text
// reports no selection and must not change the format the commands use.
const PixelFormat& currentFormat(const Application& app);
// The shape of the tile size chosen now.
TileDimensions currentTileShape(const Application& app);

// Takes the format combo's selection as the current format, when it names one.
void recordFormatChoice(Application& app);

} // namespace tess
