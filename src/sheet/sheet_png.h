#pragma once

// The sheet tool reads and writes PNG sheets with the program's PNG reader and writer.
#include "exchange/png_image.h"
#include "sheet/sheet_image.h"

namespace tess::sheet {

using tess::isPngSignature;
using tess::PngRowReader;
using tess::readPngBytes;
using tess::readPngFile;
using tess::writeIndexedPng;

} // namespace tess::sheet
