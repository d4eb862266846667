#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tess::sheet {

// A colour with its opacity: red in bits 0-7, green 8-15, blue 16-23 (the program's Colour) and
// alpha in 24-31, so an opaque program colour is colour | opaque.
using Rgba = std::uint32_t;
constexpr Rgba opaque = 0xFF000000u;

constexpr Rgba rgbaOf(Colour colour)
{
    return (colour & 0x00FFFFFFu) | opaque;
}

// A picture as read from a sheet file, top row first: either palette indices with the file's
// palette (an indexed PNG), or one colour per pixel.
struct SheetImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool indexed = false;
    std::vector<std::uint8_t> indices; // width x height, when indexed
    std::vector<Rgba> palette;         // the file's palette, when indexed
    std::vector<Rgba> colours;         // width x height, when not indexed

    std::size_t at(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }
};

// The largest sheet a reader takes. Its header's size is put to `refusal` before anything of that
// size is allocated; the decoder is held to maxWidth x maxHeight besides.
struct SheetBounds {
    std::int32_t maxWidth = INT32_MAX;
    std::int32_t maxHeight = INT32_MAX;
    // Why a sheet of width x height pixels is not taken, or nothing when it is.
    std::function<std::optional<std::string>(std::int64_t width, std::int64_t height)> refusal;
};

} // namespace tess::sheet
