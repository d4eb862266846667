#pragma once

#include "sheet/sheet_format.h"
#include "sheet/sheet_source.h"

#include <array>
#include <cstdint>
#include <string>

namespace tess::sheet {

// The index a pixel gets when its colour is none of the format's.
constexpr std::uint8_t noIndex = 0xFF;

// Turns rows of the sheet into the format's palette indices by colour: noIndex where a pixel's
// colour is none of the format's, and the first such pixel (top to bottom, left to right) named.
class ColourMapper {
  public:
    ColourMapper(const SheetRows& rows, const SheetFormat& format);

    // Maps the first `used` pixels of row y into `out`, which has room for `used` + 8 bytes.
    void mapRow(const std::uint8_t* row, std::int32_t y, std::int32_t used, std::uint8_t* out);

    std::int64_t badPixels() const { return badPixels_; }
    // The first such pixel, where it is and why it has no index.
    const std::string& firstBadPixel() const { return firstBad_; }

  private:
    std::uint8_t indexOf(Rgba colour) const;
    void noteBadPixels(const std::uint8_t* row, std::int32_t y, std::int32_t used,
                       const std::uint8_t* out);

    const SheetRows& rows_;
    std::array<Rgba, 16> colours_{};
    std::size_t colourCount_ = 0;
    int perByte_ = 1;
    // By packed byte of an indexed file: the mapped indices of its pixels, one per byte.
    std::array<std::uint64_t, 256> expand_{};
    Rgba lastColour_ = 0;
    std::uint8_t lastIndex_ = noIndex;
    std::int64_t badPixels_ = 0;
    std::string firstBad_;
};

} // namespace tess::sheet
