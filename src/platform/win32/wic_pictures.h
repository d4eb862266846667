#pragma once

// Pictures through the Windows Imaging Component: the clipboard's PNG and bitmap forms are
// converted here, by the system's own codecs.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tess::platform::win32 {

// Rows from the top, four bytes a pixel: blue, green, red, alpha.
struct BgraPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// A picture file of any kind WIC reads (PNG, BMP, ...); nothing when it cannot be read or is
// larger than the clipboard sensibly carries.
std::optional<BgraPicture> decodePicture(std::span<const std::uint8_t> file);

// A PNG file of the picture: RGB when every pixel is opaque, else RGBA.
std::optional<std::vector<std::uint8_t>> encodePng(const BgraPicture& picture);

// The CF_DIB form of the picture: a BITMAPINFOHEADER and 32-bit rows from the bottom.
std::vector<std::uint8_t> dibOf(const BgraPicture& picture);

// A clipboard DIB (CF_DIB or CF_DIBV5: header, masks, colour table, pixels) as a BMP file, with
// the file header that says where its pixels start; nothing when the header does not fit.
std::optional<std::vector<std::uint8_t>> bmpFileOfDib(std::span<const std::uint8_t> dib);

} // namespace tess::platform::win32
