#pragma once

#include <png.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tess::test {

// A PNG as another program might write it, made with libpng's own writer: any colour type, bit
// depth and interlacing, with a palette, transparency and a gamma chunk when given.
struct PngLayout {
    std::uint32_t width = 8;
    std::uint32_t height = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;         // PLTE
    std::vector<std::uint8_t> paletteAlpha; // tRNS of an indexed picture
    std::optional<png_color_16> colourKey;  // tRNS of a grey or RGB picture
    std::optional<double> gamma;            // gAMA
    // The samples of pixel x, y in channel order (index; grey; grey, alpha; red, green, blue;
    // red, green, blue, alpha), each below 2^bitDepth.
    std::function<std::vector<unsigned>(std::uint32_t x, std::uint32_t y)> samples;
};

inline void appendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The file's bytes; empty when libpng refused the layout.
inline std::vector<std::uint8_t> pngOf(const PngLayout& layout)
{
    const int channels = layout.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : layout.colourType == PNG_COLOR_TYPE_RGB     ? 3
                         : layout.colourType == PNG_COLOR_TYPE_GA      ? 2
                                                                       : 1;
    const std::size_t bitsPerRow = std::size_t{layout.width} * channels * layout.bitDepth;
    std::vector<std::vector<std::uint8_t>> rows(layout.height,
                                                std::vector<std::uint8_t>((bitsPerRow + 7) / 8));
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        std::size_t bit = 0;
        for (std::uint32_t x = 0; x < layout.width; ++x) {
            for (const unsigned sample : layout.samples(x, y)) {
                for (int b = layout.bitDepth - 1; b >= 0; --b, ++bit) {
                    if ((sample >> b) & 1u) {
                        rows[y][bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
                    }
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) {
        pointers.push_back(row.data());
    }
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // An index past the palette is a fault of the file, written on purpose here.
    png_set_benign_errors(png, 1);
    png_set_write_fn(png, &out, appendToVector, nullptr);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) {
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    }
    if (!layout.paletteAlpha.empty()) {
        png_set_tRNS(png, info, layout.paletteAlpha.data(),
                     static_cast<int>(layout.paletteAlpha.size()), nullptr);
    }
    if (layout.colourKey) {
        png_color_16 key = *layout.colourKey;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (layout.gamma) {
        png_set_gAMA(png, info, *layout.gamma);
    }
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace tess::test
