#pragma once

#include "platform/geometry.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tess {

// A colour with its opacity: red in bits 0-7, green 8-15, blue 16-23 (the program's Colour) and
// alpha in 24-31, so an opaque program colour is colour | opaque.
using Rgba = std::uint32_t;
constexpr Rgba opaque = 0xFF000000u;

constexpr Rgba rgbaOf(Colour colour)
{
    return (colour & 0x00FFFFFFu) | opaque;
}

// A PNG read whole, top row first: either palette indices with the file's palette (an indexed
// file), or one colour per pixel.
struct PngImage {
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

// The largest picture a reader takes. Its header's size is put to `refusal` before anything of
// that size is allocated; the decoder is held to maxWidth x maxHeight besides.
struct PngBounds {
    std::int32_t maxWidth = INT32_MAX;
    std::int32_t maxHeight = INT32_MAX;
    // Why a picture of width x height pixels is not taken, or nothing when it is.
    std::function<std::optional<std::string>(std::int64_t width, std::int64_t height)> refusal;
};

// The eight bytes every PNG file starts with.
bool isPngSignature(std::span<const std::uint8_t> bytes);

// Writes an indexed PNG of width x height pixels whose palette is `palette` (at most 256 entries,
// stored in the fewest bits per pixel that hold them). `rowIndices(y)` gives row y's `width`
// palette indices, rows asked for top to bottom; the file's bytes go to `sink` as they are made,
// which returns false to stop. False, with `error` set, when libpng or the sink gives up.
bool writeIndexedPng(std::int32_t width, std::int32_t height, std::span<const Colour> palette,
                     const std::function<const std::uint8_t*(std::int32_t y)>& rowIndices,
                     const std::function<bool(const std::uint8_t*, std::size_t)>& sink,
                     std::string& error);

// Reads a PNG row by row. An indexed file gives its rows as stored (indices packed at
// `bitDepth` bits, the leftmost pixel in the high bits) with its palette, transparency included;
// every other file gives rows of 8-bit red, green, blue and alpha, taken as stored (no gamma
// conversion), so a colour written exactly reads back exactly. An interlaced file is read whole
// on the first row asked for.
class PngRowReader {
  public:
    PngRowReader();
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    // Reads the header from `file`, whose first `signatureBytes` bytes (0 or 8) were read
    // already. False, with `error` set, when it is not a PNG libpng can read or its size is one
    // `bounds` refuses; the size is checked before any row is allocated.
    bool start(std::FILE* file, int signatureBytes, const PngBounds& bounds, std::string& error);
    // The same from a PNG in memory (its first `signatureBytes` bytes checked already), which
    // must outlive the reader.
    bool start(std::span<const std::uint8_t> bytes, int signatureBytes, const PngBounds& bounds,
               std::string& error);
    // The next row, rowBytes() of them, top to bottom; false with `error` set on a damaged file.
    bool readRow(std::uint8_t* row, std::string& error);
    // Reads what follows the last row; false with `error` set when the file is damaged there.
    bool finish(std::string& error);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    bool indexed() const { return indexed_; }
    int bitDepth() const { return bitDepth_; }
    const std::vector<Rgba>& palette() const { return palette_; }
    std::size_t rowBytes() const { return rowBytes_; }
    // The last failure was for want of memory, not a fault of the file.
    bool outOfMemory() const;

    // The libpng state and where the bytes come from; libpng's callbacks reach it.
    struct Job;

  private:
    bool start(int signatureBytes, const PngBounds& bounds, std::string& error);
    std::string failure() const;

    Job* job_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool indexed_ = false;
    int bitDepth_ = 8;
    std::vector<Rgba> palette_;
    std::size_t rowBytes_ = 0;
    bool interlaced_ = false;
    std::vector<std::uint8_t> whole_; // an interlaced picture, once read
    std::int32_t nextRow_ = 0;
};

// A whole PNG file as a picture: an indexed one as one index per pixel with its palette, any
// other as colours. Nothing, with `error` set, when it cannot be read.
std::optional<PngImage> readPngFile(const std::string& path, std::string& error,
                                    const PngBounds& bounds = {});
// The same from a PNG file's bytes in memory, signature included.
std::optional<PngImage> readPngBytes(std::span<const std::uint8_t> bytes, std::string& error,
                                     const PngBounds& bounds = {});

} // namespace tess
