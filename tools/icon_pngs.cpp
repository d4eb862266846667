// Writes the program's icon as PNG files for the desktop's icon theme:
//   icon_pngs OUTPUT_FOLDER SIZE...
// makes OUTPUT_FOLDER/SIZExSIZE/apps/tessarine.png for each size, drawn by the same code as the
// icon the windows show. The PNGs are uncompressed (stored deflate blocks): small pictures, and
// no compression library needed.

#include "resources/resources.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Table-driven CRC-32 with the reflected polynomial 0xEDB88320, as PNG uses; the table is built
// once, on the first call. The value is inverted on the way in and out, so a previous result
// passed as crc continues the checksum, and 0 starts a new one.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFFU] ^ (crc >> 8);
    }
    return ~crc;
}

void putBig32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void chunk(Bytes& png, const char* type, const Bytes& data)
{
    // The length counts only the data, while the CRC covers type and data, hence the combined
    // buffer.
    putBig32(png, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    putBig32(png, crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes zlibStored(const Bytes& raw)
{
    // 0x78 0x01 is a zlib header for deflate with a 32K window; 0x7801 is 30721, 31 times 991, as
    // the header check requires.
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    // do-while gives empty input one final empty block; blocks hold at most 65535 bytes, so 70000
    // bytes become blocks of 65535 and 4465. Each header is the last-block flag with stored type,
    // then LEN and its complement NLEN, little-endian.
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, appended big-endian as zlib requires.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, (b << 16) | a);
    return out;
}

Bytes pngOf(const tess::platform::IconImage& image)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBig32(header, static_cast<std::uint32_t>(image.width));
    putBig32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    chunk(png, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < image.height; ++y) {
        // Each scanline starts with its filter type byte.
        raw.push_back(0); // no filter
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb =
                image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x)];
            // The 0xAARRGGBB pixel is reordered into PNG's byte order R, G, B, A.
            raw.insert(raw.end(),
                       {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                        static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)});
        }
    }
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    return png;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    for (int i = 2; i < argc; ++i) {
        // atoi yields 0 for text that is not a number, which is below 16 and rejected.
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "icon size %s is not between 16 and 1024\n", argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path apps = folder / name / "apps";
        std::error_code error;
        // A failure here is not reported directly; it shows up when the file below cannot be
        // written.
        std::filesystem::create_directories(apps, error);
        const Bytes png = pngOf(tess::resources::programIconPicture(size));
        std::ofstream out(apps / "tessarine.png", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        // flush reports failure to open as well as failure to write, since both leave the stream
        // failed.
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", (apps / "tessarine.png").c_str());
            return 1;
        }
    }
    return 0;
}
