#pragma once

#include "platform/geometry.h"

#include <cstdint>

namespace tess::test {

// The desktop shows pixels as 0xRRGGBB; the program keeps colours as 0x00BBGGRR.
inline std::uint32_t shown(Colour colour)
{
    return (static_cast<std::uint32_t>(redOf(colour)) << 16) |
           (static_cast<std::uint32_t>(greenOf(colour)) << 8) | blueOf(colour);
}

} // namespace tess::test
