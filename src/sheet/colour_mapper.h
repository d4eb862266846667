#pragma once

#include "sheet/sheet_format.h"
#include "sheet/sheet_source.h"

#include <array>
#include <cstdint>
#include <string>

namespace tess::sheet {

// Turns rows of the sheet into the format's palette indices: an indexed file's pixel keeps its
// index when the file's palette has the format's colour of that index there, and any other pixel
// gets the first index of its colour. A pixel whose colour is none of the format's gets index 0
// and is counted, the first such pixel (top to bottom, left to
// right) named; every index 0-255 is a colour of some format, so none can mark it.
class ColourMapper {
  public:
    ColourMapper(const SheetRows& rows, const SheetFormat& format);

    // Maps the first `used` pixels of row y into `out`, which has room for `used` + 8 bytes.
    void mapRow(const std::uint8_t* row, std::int32_t y, std::int32_t used, std::uint8_t* out);

    std::int64_t badPixels() const { return badPixels_; }
    // The first such pixel, where it is and why it has no index.
    const std::string& firstBadPixel() const { return firstBad_; }

  private:
    // The format's index of a colour, or -1.
    int indexOf(Rgba colour) const;
    bool pixelHasNoIndex(const std::uint8_t* row, std::int32_t x) const;
    void noteBadPixels(const std::uint8_t* row, std::int32_t y, std::int32_t used);

    const SheetRows& rows_;
    std::array<Rgba, 256> colours_{};
    std::size_t colourCount_ = 0;
    int perByte_ = 1;
    // By packed byte of an indexed file: the mapped indices of its pixels, one per byte.
    std::array<std::uint64_t, 256> expand_{};
    // By palette index of an indexed file: whether its colour is none of the format's (or the
    // file's palette has no such entry).
    std::array<bool, 256> unmapped_{};
    // By packed byte: whether any of its pixels has such an index.
    std::array<bool, 256> unmappedByte_{};
    bool anyUnmapped_ = false;
    Rgba lastColour_ = 0;
    int lastIndex_ = -1;
    std::int64_t badPixels_ = 0;
    std::string firstBad_;
};

} // namespace tess::sheet
