// Writes the program's icon as a Windows .ico file for the resource script:
//   icon_ico OUTPUT.ico
// with the pictures of icon 105 (16, 32 and 48 pixels), drawn by the same code as the icon the
// windows show. Each picture is a 32-bit bitmap with its alpha and an AND mask from it.

#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One picture as the .ico holds it: a BITMAPINFOHEADER of twice the height, the rows from the
// bottom in BGRA, then the mask's rows (1 = transparent), each padded to four bytes.
Bytes pictureOf(const tess::platform::IconImage& image)
{
    Bytes out;
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    const std::uint32_t maskRow = ((width + 31) / 32) * 4;
    put32(out, 40);
    put32(out, width);
    put32(out, height * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // BI_RGB
    put32(out, width * height * 4 + maskRow * height);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (std::uint32_t y = height; y-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) {
            put32(out, image.pixels[y * width + x]); // 0xAARRGGBB is B, G, R, A in memory
        }
    }
    for (std::uint32_t y = height; y-- > 0;) {
        Bytes row(maskRow, 0);
        for (std::uint32_t x = 0; x < width; ++x) {
            if ((image.pixels[y * width + x] >> 24) < 0x80) {
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_ico OUTPUT.ico\n");
        return 2;
    }
    const tess::platform::IconResource* icon =
        tess::resources::iconResource(tess::resources::iconId);
    if (icon == nullptr) {
        return 1;
    }
    std::vector<Bytes> pictures;
    for (const auto& image : icon->images) {
        pictures.push_back(pictureOf(image));
    }
    Bytes file;
    put16(file, 0);
    put16(file, 1); // an icon
    put16(file, static_cast<std::uint32_t>(pictures.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& image = icon->images[i];
        file.push_back(static_cast<std::uint8_t>(image.width >= 256 ? 0 : image.width));
        file.push_back(static_cast<std::uint8_t>(image.height >= 256 ? 0 : image.height));
        file.push_back(0); // no palette
        file.push_back(0);
        put16(file, 1);
        put16(file, 32);
        put32(file, static_cast<std::uint32_t>(pictures[i].size()));
        put32(file, offset);
        offset += static_cast<std::uint32_t>(pictures[i].size());
    }
    for (const Bytes& picture : pictures) {
        file.insert(file.end(), picture.begin(), picture.end());
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return out ? 0 : 1;
}
