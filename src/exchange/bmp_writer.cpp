/*
 * Turns a BmpImage record into BMP file bytes. The header fields are written little-endian in
 * header order. For a 24-bit record with a byte count, the pixel data follows, padded with 255 up
 * to pixelDataSize(). writeBmp passes those bytes to writeFileAtomically.
 */
#include "exchange/bmp_writer.h"

#include "exchange/safe_files.h"

#include <algorithm>

namespace tess {

namespace {

// Keeps only the low 16 bits, low byte first: 24 gives 0x18, 0x00.
void put16(std::vector<std::uint8_t>& out, std::int32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Writes the low byte first: 54 gives 36 00 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

// Signed fields such as a negative height are written as their two's-complement pattern, so -4
// becomes FC FF FF FF.
void put32(std::vector<std::uint8_t>& out, std::int32_t value)
{
    put32(out, static_cast<std::uint32_t>(value));
}

} // namespace

std::vector<std::uint8_t> encodeBmp(const BmpImage& image)
{
    // A record of another depth, or with no byte count, gets the 54 header bytes only, whatever
    // its pixels hold.
    const bool withPixels = image.bitsPerPixel == 24 && image.byteCount > 0;
    const std::int64_t dataSize = withPixels ? image.pixelDataSize() : 0;
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(bmpHeaderSize + dataSize));
    out.push_back(static_cast<std::uint8_t>(image.tag[0]));
    out.push_back(static_cast<std::uint8_t>(image.tag[1]));
    put32(out, image.fileSize);
    put32(out, image.reserved);
    put32(out, image.dataOffset);
    put32(out, image.infoHeaderSize);
    put32(out, image.width);
    put32(out, image.height);
    put16(out, image.planes);
    put16(out, image.bitsPerPixel);
    put32(out, image.compression);
    put32(out, image.imageSize);
    put32(out, image.horizontalResolution);
    put32(out, image.verticalResolution);
    put32(out, image.coloursUsed);
    put32(out, image.importantColours);
    if (withPixels) {
        // Pixels beyond dataSize are dropped, and a shorter pixel store is padded below.
        const auto stored = std::min(static_cast<std::size_t>(dataSize), image.pixels.size());
        out.insert(out.end(), image.pixels.begin(),
                   image.pixels.begin() + static_cast<std::ptrdiff_t>(stored));
        // Bytes a read record never held are written as they read: 255.
        out.resize(static_cast<std::size_t>(bmpHeaderSize + dataSize), 255);
    }
    return out;
}

bool writeBmp(const BmpImage& image, const std::string& path)
{
    return writeFileAtomically(path, encodeBmp(image));
}

} // namespace tess
