#pragma once

#include "exchange/png_image.h"

namespace tess::sheet {

// Colours with their opacity, and pictures as read from a sheet file: the PNG reader's own.
using tess::opaque;
using tess::Rgba;
using tess::rgbaOf;
using SheetImage = PngImage;
// The largest sheet a reader takes; its header's size is put to the refusal first.
using SheetBounds = PngBounds;

} // namespace tess::sheet
