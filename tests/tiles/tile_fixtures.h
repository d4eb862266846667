#pragma once

#include "document/document.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/surface.h"
#include "tiles/palette.h"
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

// A scripted platform that records error boxes and a surface to draw on.
struct DrawFixture {
    static constexpr Colour background = 0x00F0F0F0;

    platform::ScriptedPlatform platform;
    platform::Surface surface{300, 300, background};

    DrawTarget target() { return DrawTarget{platform, surface}; }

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
