#pragma once

#include "exchange/bmp_image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tess {

// The file bytes of a record: the 54 header bytes with its fields, then, when it is a 24-bit
// picture with pixels, its pixel data (rows padded to 4 bytes, as stored).
std::vector<std::uint8_t> encodeBmp(const BmpImage& image);

// Writes the record to `path`. The whole file is written or nothing is: false when the file
// cannot be created or written, and then no partial file is left behind.
bool writeBmp(const BmpImage& image, const std::string& path);

} // namespace tess
