#pragma once

#include "platform/geometry.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

namespace tess {

// Sizes of the two headers every file this program writes starts with.
constexpr std::int32_t bmpFileHeaderSize = 14;
constexpr std::int32_t bmpInfoHeaderSize = 40;
constexpr std::int32_t bmpHeaderSize = bmpFileHeaderSize + bmpInfoHeaderSize; // 54
// The older core header (OS/2 1.x, written by ImageMagick's BMP2 and netpbm's ppmtobmp -os2):
// 16-bit width, height, planes and depth, and nothing more.
constexpr std::int32_t bmpCoreHeaderSize = 12;
constexpr std::int32_t bmpResolution = 3780; // pixels per metre (96 dpi)

// A 24-bit uncompressed BMP picture: the header fields as read or to be written, then the pixel
// bytes as they lie in the file (rows padded to 4 bytes, bottom row first unless the height is
// negative). A record read from a file keeps only the pixel bytes the file holds; the others read
// as 255, so a small file that claims a huge picture costs no more than the file itself.
struct BmpImage {
    char tag[2] = {'B', 'M'};
    std::int32_t fileSize = 0;
    std::uint32_t reserved = 0;
    std::int32_t dataOffset = bmpHeaderSize;
    std::int32_t infoHeaderSize = bmpInfoHeaderSize;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: the top row is stored first
    std::int32_t planes = 1;
    std::int32_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t horizontalResolution = bmpResolution;
    std::int32_t verticalResolution = bmpResolution;
    std::uint32_t coloursUsed = 0;
    std::uint32_t importantColours = 0;
    std::int32_t byteCount = 0;       // width x rows x 3: the picture's pixel bytes without padding
    std::vector<std::uint8_t> pixels; // from the data offset on, as far as the file goes

    // A record of the given size with every field as written, white pixels for the caller to
    // set. Nothing when a size is negative or the pixel data would not fit 32-bit sizes.
    static std::optional<BmpImage> forWriting(std::int32_t width, std::int32_t height);

    // The row count; a height of INT32_MIN, which readers reject, counts as INT32_MAX rows.
    std::int32_t rows() const
    {
        return height >= 0 ? height : height == INT32_MIN ? INT32_MAX : -height;
    }
    bool topDown() const { return height < 0; }
    // Bytes per stored row: width x 3 rounded up to a multiple of 4.
    std::int64_t rowStride() const;
    // Bytes of pixel data the picture has in a file, padding included; INT64_MAX when that
    // count does not even fit 64 bits.
    std::int64_t pixelDataSize() const;

    // The colour 0x00BBGGRR of column x, row y counted from the bottom. Bytes the file did not
    // hold read as 255; callers check x against width and y against rows() themselves.
    Colour pixel(std::int32_t x, std::int32_t y) const;
    // Stores the colour as blue, green, red; a pixel outside the stored bytes is left alone.
    void setPixel(std::int32_t x, std::int32_t y, Colour colour);

  private:
    std::int64_t pixelIndex(std::int32_t x, std::int32_t y) const;
};

// What a reader fills: at most one record, possibly none.
using BmpHolder = std::optional<BmpImage>;

} // namespace tess
