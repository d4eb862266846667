// tessarine.exe's icon file is made from the icon's one source, resources/icon.cpp
// (scripts/make-windows-icon.sh): the two must not drift apart.

#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace tess::test {

namespace {

std::uint32_t read32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    // Little-endian 32-bit read; at() throws on a short file instead of reading past it.
    return static_cast<std::uint32_t>(bytes.at(at)) |
           (static_cast<std::uint32_t>(bytes.at(at + 1)) << 8) |
           (static_cast<std::uint32_t>(bytes.at(at + 2)) << 16) |
           (static_cast<std::uint32_t>(bytes.at(at + 3)) << 24);
}

} // namespace

TEST(IconFile, HoldsThePicturesTheProgramDraws)
{
    std::ifstream in(TESSARINE_ICON_FILE, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << TESSARINE_ICON_FILE;
    // The whole icon file, byte by byte.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const platform::IconResource* icon = resources::iconResource(resources::iconId);
    ASSERT_NE(icon, nullptr);
    ASSERT_GE(bytes.size(), 6u);
    // The ICO header's image count is the little-endian 16-bit value in bytes 4 and 5. It must
    // match the image count of the icon resource.
    const std::size_t count = bytes[4] | (bytes[5] << 8);
    ASSERT_EQ(count, icon->images.size()) << "run scripts/make-windows-icon.sh";
    for (std::size_t i = 0; i < count; ++i) {
        const platform::IconImage& image = icon->images[i];
        // Directory entries follow the 6-byte header at 16 bytes each. Byte 0 holds the width
        // modulo 256, and bytes 12..15 hold the offset of the image data.
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(bytes.at(entry), image.width % 256);
        const std::size_t at = read32(bytes, entry + 12);
        // The image data opens with a bitmap header whose first field is its own size and whose
        // second is the width.
        EXPECT_EQ(read32(bytes, at + 4), static_cast<std::uint32_t>(image.width));
        // The colour rows from the bottom, BGRA: each pixel as the program draws it.
        const std::size_t rows = at + read32(bytes, at);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // Picture row y is stored at height - 1 - y, so in a 16-row image row 0 is the
                // last row stored.
                const std::size_t from =
                    rows + 4 * (static_cast<std::size_t>(image.height - 1 - y) * image.width + x);
                // Each 4-byte stored pixel, read little-endian, must equal the program's 32-bit
                // pixel value.
                ASSERT_EQ(read32(bytes, from),
                          image.pixels[static_cast<std::size_t>(y) * image.width + x])
                    << "picture " << i << " at " << x << ", " << y
                    << ": run scripts/make-windows-icon.sh";
            }
        }
    }
}

} // namespace tess::test
