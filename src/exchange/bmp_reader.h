#pragma once

#include "exchange/bmp_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tess {

enum class BmpReadStatus {
    Ok,
    CannotOpen,        // missing, not a plain file, or no permission
    ReadError,         // opened, but reading failed
    TruncatedHeader,   // shorter than its headers (54 bytes, 26 with a core header)
    WrongDepth,        // not 24 bits per pixel (the header dump is written)
    UnsupportedHeader, // an information header of neither 12 nor at least 40 bytes, or compressed
    BadDimensions,     // width not positive, height zero
    TooLarge,          // the pixel data would not fit 32-bit sizes
    BadDataOffset,     // pixel data said to start inside the headers
};

// One sentence for the user about why a file was not taken.
std::string_view describeBmpReadStatus(BmpReadStatus status);

// The header fields, or nothing when the bytes end inside the headers. Every 32-bit field is read
// whole, little-endian and signed where a negative value means something (the height). A 12-byte
// core header has 16-bit width, height, planes and depth only; the fields it lacks read as 0,
// and its height is never negative.
std::optional<BmpImage> decodeBmpHeader(std::span<const std::uint8_t> bytes);

// Reads a 24-bit picture from bytes in memory. The holder's old record is discarded first; on
// any rejection the holder holds none. A 24-bit file whose pixel data stops early is accepted and
// the bytes it lacks read as 255. When `errorLogPath` is not empty, a file of another depth
// writes the header dump there.
BmpReadStatus readBmpBytes(BmpHolder& holder, std::span<const std::uint8_t> bytes,
                           const std::string& errorLogPath = {});

// The same from a file. A file that cannot be opened leaves the holder untouched. Only the
// header and the pixel bytes are read, so the file's size bounds the memory used.
BmpReadStatus readBmpFile(BmpHolder& holder, const std::string& path,
                          const std::string& errorLogPath);

inline bool readBmp(BmpHolder& holder, const std::string& path, const std::string& errorLogPath)
{
    return readBmpFile(holder, path, errorLogPath) == BmpReadStatus::Ok;
}

// The nine lines that explain a rejected depth: tag, file size, data offset, planes, width,
// height, bits per pixel, compression and image size.
std::string bmpHeaderDump(const BmpImage& header);
// Replaces the log file with the dump, creating its folder when missing; false when it cannot.
bool writeBmpHeaderDump(const BmpImage& header, const std::string& logPath);

} // namespace tess
