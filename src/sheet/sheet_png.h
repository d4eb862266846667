#pragma once

#include "sheet/sheet_image.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tess::sheet {

// True when the bytes start with the PNG signature.
bool looksLikePng(std::span<const std::uint8_t> bytes);

// An indexed PNG of width x height pixels whose palette is `palette` (at most 16 entries, stored
// in the fewest bits per pixel that hold them). `rowIndices(y)` gives row y's `width` palette
// indices, rows asked for top to bottom. Nothing, with `error` set, when libpng refuses.
std::optional<std::vector<std::uint8_t>>
encodeIndexedPng(std::int32_t width, std::int32_t height, std::span<const Colour> palette,
                 const std::function<const std::uint8_t*(std::int32_t y)>& rowIndices,
                 std::string& error);

// Decodes a PNG of any colour type and depth. An indexed file keeps its indices and palette
// (transparency included); every other file becomes 8-bit colours with alpha, taken as stored
// (no gamma conversion), so a colour written exactly reads back exactly. `acceptSize` sees the
// picture's size before any pixel memory is taken and may refuse it with a message. Nothing,
// with `error` set, when the file is not a PNG libpng can read or the size is refused.
std::optional<SheetImage>
decodePng(std::span<const std::uint8_t> bytes,
          const std::function<std::optional<std::string>(std::int32_t, std::int32_t)>& acceptSize,
          std::string& error);

} // namespace tess::sheet
