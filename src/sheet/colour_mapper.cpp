/*
 * Maps the sheet's pixels, row by row, to the format's palette indices. For indexed rows, the
 * constructor works out in advance which format index each palette entry gets. It then builds
 * lookup tables keyed by packed byte, so mapRow can expand and check whole bytes at once. For RGBA
 * rows, mapRow searches the format's colours pixel by pixel, with a one-entry cache. A row holding
 * any pixel without an index is scanned again by noteBadPixels, which counts those pixels and
 * describes the first. The mapper holds a reference to the SheetRows, so they must outlive it.
 */
#include "sheet/colour_mapper.h"

#include <cstdio>
#include <cstring>

namespace tess::sheet {

namespace {

// Prints the low byte first, then bytes 1 and 2. The top byte is shown only when it is not 255.
// For example, 0x800000FF gives "#FF0000 with alpha 128".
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

// Pixels sit most significant bits first, and depth must divide 8. For example, at depth 2 with x
// = 5: perByte is 4, so the pixel is in row[1], shift = 8 - 2 × 2 = 4, mask = 3, giving bits 5..4.
unsigned packedIndex(const std::uint8_t* row, std::int32_t x, int depth)
{
    const int perByte = 8 / depth;
    return (row[x / perByte] >> (8 - depth * (x % perByte + 1))) & ((1u << depth) - 1u);
}

} // namespace

ColourMapper::ColourMapper(const SheetRows& rows, const SheetFormat& format) : rows_(rows)
{
    // Copies at most 256 format colours; colourCount_ ends as the number copied.
    for (std::size_t i = 0; i < format.colours.size() && i < colours_.size(); ++i) {
        colours_[i] = rgbaOf(format.colours[i]);
        colourCount_ = i + 1;
    }
    if (!rows.indexed) {
        return;
    }
    std::array<std::uint8_t, 256> byIndex{};
    // Indices past the end of the file's palette keep mapped = -1, so they count as unmapped.
    const unsigned indices = 1u << rows.bitDepth;
    for (unsigned i = 0; i < indices; ++i) {
        // An entry that holds the format's colour of its own index keeps it, so that a palette
        // with a colour twice still gives back each index; any other goes by its colour.
        int mapped = -1;
        if (i < rows.palette.size()) {
            mapped = i < colourCount_ && rows.palette[i] == colours_[i] ? static_cast<int>(i)
                                                                        : indexOf(rows.palette[i]);
        }
        unmapped_[i] = mapped < 0;
        anyUnmapped_ = anyUnmapped_ || mapped < 0;
        byIndex[i] = static_cast<std::uint8_t>(mapped < 0 ? 0 : mapped);
    }
    // One packed byte gives 8 / depth pixels at once.
    perByte_ = 8 / rows.bitDepth;
    // For each possible byte value, pixel k's mapped index goes into bits 8k..8k+7 of the word.
    // Unmapped pixels hold 0.
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint64_t pixels = 0;
        for (int k = 0; k < perByte_; ++k) {
            const std::uint8_t packed = static_cast<std::uint8_t>(byte);
            pixels |= std::uint64_t{byIndex[packedIndex(&packed, k, rows.bitDepth)]} << (8 * k);
        }
        expand_[byte] = pixels;
        for (int k = 0; k < perByte_; ++k) {
            const std::uint8_t packed = static_cast<std::uint8_t>(byte);
            unmappedByte_[byte] =
                unmappedByte_[byte] || unmapped_[packedIndex(&packed, k, rows.bitDepth)];
        }
    }
}

void ColourMapper::mapRow(const std::uint8_t* row, std::int32_t y, std::int32_t used,
                          std::uint8_t* out)
{
    bool bad = false;
    if (rows_.indexed) {
        const std::int32_t bytes = (used + perByte_ - 1) / perByte_;
        for (std::int32_t b = 0; b < bytes; ++b) {
            // Each copy writes all 8 bytes, though only perByte_ of them are meaningful. The next
            // copy overwrites the surplus. The last one can spill past `used`, which is why out
            // needs used + 8 bytes of room. For example, at depth 4 with used = 10, the final copy
            // fills out[8..15].
            std::memcpy(out + b * perByte_, &expand_[row[b]], 8);
        }
        if (anyUnmapped_) {
            // Whole bytes are checked through the table. The pixels of a partial last byte are
            // checked one by one, so padding pixels beyond `used` are never counted. For example,
            // at depth 2 with used = 10, pixels 8 and 9 are checked singly.
            const std::int32_t whole = used / perByte_;
            for (std::int32_t b = 0; b < whole; ++b) {
                bad = bad || unmappedByte_[row[b]];
            }
            for (std::int32_t x = whole * perByte_; x < used; ++x) {
                bad = bad || pixelHasNoIndex(row, x);
            }
        }
    } else {
        for (std::int32_t x = 0; x < used; ++x) {
            Rgba colour;
            std::memcpy(&colour, row + 4 * static_cast<std::size_t>(x), 4);
            // A run of one colour reuses the cached index. An unmatched colour is searched again
            // at every pixel.
            if (colour != lastColour_ || lastIndex_ < 0) {
                lastColour_ = colour;
                lastIndex_ = indexOf(colour);
            }
            bad = bad || lastIndex_ < 0;
            out[x] = static_cast<std::uint8_t>(lastIndex_ < 0 ? 0 : lastIndex_);
        }
    }
    // Only rows holding a bad pixel pay for the second, slower scan.
    if (bad) {
        noteBadPixels(row, y, used);
    }
}

int ColourMapper::indexOf(Rgba colour) const
{
    // A linear search where the first match wins, so a colour the format lists twice maps to its
    // lower index.
    for (std::size_t i = 0; i < colourCount_; ++i) {
        if (colours_[i] == colour) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ColourMapper::pixelHasNoIndex(const std::uint8_t* row, std::int32_t x) const
{
    if (rows_.indexed) {
        return unmapped_[packedIndex(row, x, rows_.bitDepth)];
    }
    Rgba colour;
    std::memcpy(&colour, row + 4 * static_cast<std::size_t>(x), 4);
    return indexOf(colour) < 0;
}

void ColourMapper::noteBadPixels(const std::uint8_t* row, std::int32_t y, std::int32_t used)
{
    for (std::int32_t x = 0; x < used; ++x) {
        // Every bad pixel raises the count. Because of the post-increment, only the first bad
        // pixel, seen while the count was 0, goes on to build the message.
        if (!pixelHasNoIndex(row, x) || badPixels_++ > 0) {
            continue;
        }
        // Either the pixel's colour is none of the format's, or an indexed pixel has no colour.
        Rgba colour = 0;
        std::string what;
        if (rows_.indexed) {
            const unsigned index = packedIndex(row, x, rows_.bitDepth);
            // An index beyond the file's palette has no colour to show, so it gets its own
            // message.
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
