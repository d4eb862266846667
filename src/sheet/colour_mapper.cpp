#include "sheet/colour_mapper.h"

#include <cstdio>
#include <cstring>

namespace tess::sheet {

namespace {

std::string hexColour(Rgba colour)
{
    char text[32];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu,
                  (colour >> 16) & 0xFFu);
    std::string out = text;
    if ((colour >> 24) != 0xFFu) {
        out += " with alpha " + std::to_string(colour >> 24);
    }
    return out;
}

unsigned packedIndex(const std::uint8_t* row, std::int32_t x, int depth)
{
    const int perByte = 8 / depth;
    return (row[x / perByte] >> (8 - depth * (x % perByte + 1))) & ((1u << depth) - 1u);
}

} // namespace

ColourMapper::ColourMapper(const SheetRows& rows, const SheetFormat& format) : rows_(rows)
{
    for (std::size_t i = 0; i < format.colours.size() && i < colours_.size(); ++i) {
        colours_[i] = rgbaOf(format.colours[i]);
        colourCount_ = i + 1;
    }
    if (!rows.indexed) {
        return;
    }
    std::array<std::uint8_t, 256> byIndex;
    byIndex.fill(noIndex);
    for (std::size_t i = 0; i < rows.palette.size() && i < byIndex.size(); ++i) {
        byIndex[i] = indexOf(rows.palette[i]);
    }
    // One packed byte gives 8 / depth pixels at once.
    perByte_ = 8 / rows.bitDepth;
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint64_t pixels = 0;
        for (int k = 0; k < perByte_; ++k) {
            const std::uint8_t packed = static_cast<std::uint8_t>(byte);
            pixels |= std::uint64_t{byIndex[packedIndex(&packed, k, rows.bitDepth)]} << (8 * k);
        }
        expand_[byte] = pixels;
    }
}

void ColourMapper::mapRow(const std::uint8_t* row, std::int32_t y, std::int32_t used,
                          std::uint8_t* out)
{
    if (rows_.indexed) {
        const std::int32_t bytes = (used + perByte_ - 1) / perByte_;
        for (std::int32_t b = 0; b < bytes; ++b) {
            std::memcpy(out + b * perByte_, &expand_[row[b]], 8);
        }
    } else {
        for (std::int32_t x = 0; x < used; ++x) {
            Rgba colour;
            std::memcpy(&colour, row + 4 * static_cast<std::size_t>(x), 4);
            if (colour != lastColour_ || lastIndex_ == noIndex) {
                lastColour_ = colour;
                lastIndex_ = indexOf(colour);
            }
            out[x] = lastIndex_;
        }
    }
    if (std::memchr(out, noIndex, static_cast<std::size_t>(used)) != nullptr) {
        noteBadPixels(row, y, used, out);
    }
}

std::uint8_t ColourMapper::indexOf(Rgba colour) const
{
    for (std::size_t i = 0; i < colourCount_; ++i) {
        if (colours_[i] == colour) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return noIndex;
}

void ColourMapper::noteBadPixels(const std::uint8_t* row, std::int32_t y, std::int32_t used,
                                 const std::uint8_t* out)
{
    for (std::int32_t x = 0; x < used; ++x) {
        if (out[x] != noIndex || badPixels_++ > 0) {
            continue;
        }
        // Either the pixel's colour is none of the format's, or an indexed pixel has no colour.
        Rgba colour = 0;
        std::string what;
        if (rows_.indexed) {
            const unsigned index = packedIndex(row, x, rows_.bitDepth);
            if (index < rows_.palette.size()) {
                colour = rows_.palette[index];
            } else {
                what = "uses palette index " + std::to_string(index) +
                       ", which the PNG's palette does not have";
            }
        } else {
            std::memcpy(&colour, row + 4 * static_cast<std::size_t>(x), 4);
        }
        if (what.empty()) {
            what = "is " + hexColour(colour) + ", which is not one of the " +
                   std::to_string(colourCount_) + " colours of the format";
        }
        firstBad_ = "pixel x " + std::to_string(x) + ", y " + std::to_string(y) + " " + what;
    }
}

} // namespace tess::sheet
