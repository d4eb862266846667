#pragma once

#include <cstdint>

namespace tess {

// A colour as the program keeps it: 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

constexpr std::uint8_t redOf(Colour c)
{
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t greenOf(Colour c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t blueOf(Colour c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}
constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}

// A rectangle with right and bottom exclusive, as a fill uses it.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

} // namespace tess
