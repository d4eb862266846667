#pragma once

#include "document/document.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/surface.h"
#include "tiles/palette.h"
#include "tiles/picture.h"
#include "tiles/pixel_cell.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace tess::test {

inline Palette defaultPalette()
{
    Palette p;
    fillDefaultPalette(p);
    return p;
}

// A document whose buffer holds exactly `bytes`.
inline Document documentWith(const std::vector<std::uint8_t>& bytes)
{
    Document document;
    // At least one byte, so the compiler never sees a copy into an empty block.
    auto block = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(bytes.size(), 1));
    std::copy(bytes.begin(), bytes.end(), block.get());
    document.rom.replace(std::move(block), static_cast<std::int32_t>(bytes.size()));
    document.fileLoaded = true;
    return document;
}

inline std::vector<std::uint8_t> bytesOf(const Document& document)
{
    const std::uint8_t* data = document.rom.data();
    return std::vector<std::uint8_t>(data, data + document.rom.size());
}

// A palette of 256 distinct colours, none of them the fixtures' background: every index a
// picture can hold draws in a colour of its own.
inline Palette wholePalette()
{
    Palette p;
    for (std::uint32_t i = 0; i < 256; ++i) {
        p.append(static_cast<Colour>(0x00100000u + i * 0x00000301u));
    }
    return p;
}

// A rows x columns picture whose pixel (r, c) is indexOf(r, c).
template <typename IndexOf>
Picture pictureOf(std::int32_t rows, std::int32_t columns, IndexOf indexOf)
{
    Picture picture(rows, columns);
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            picture.set(r, c, static_cast<std::uint8_t>(indexOf(r, c)));
        }
    }
    return picture;
}

// A scripted platform that records error boxes, a surface to draw on, and the palette indices
// are drawn in (the default 16 colours unless a test changes it).
struct DrawFixture {
    static constexpr Colour background = 0x00F0F0F0;

    platform::ScriptedPlatform platform;
    platform::Surface surface{300, 300, background};
    Palette palette = defaultPalette();

    DrawTarget target() { return DrawTarget{platform, surface, palette}; }

    int rectangleFailures() const
    {
        int count = 0;
        for (const auto& box : platform.messageBoxes) {
            if (box.text == "rectangle failure" && box.caption == "ERROR") {
                ++count;
            }
        }
        return count;
    }
};

} // namespace tess::test
