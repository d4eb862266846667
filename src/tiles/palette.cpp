/*
 * Supplies the 256 default colours and maps a format's colour indexes onto palette entries.
 * defaultPaletteColour computes each default entry and fillDefaultPalette appends them in order.
 * firstEntryOf and coloursFor pick the window of entries a format draws with. The nearest-colour
 * lookups match any colour against the first entries of a palette.
 */
#include "tiles/palette.h"

#include <algorithm>
#include <cstdlib>

namespace tess {

namespace {

constexpr Colour defaultColours[paletteSize] = {
    0x00010000, 0x00FFFFFF, 0x00808080, 0x00404040, 0x00285A8C, 0x000000FF, 0x00005AFF, 0x00008CFF,
    0x0000BEFF, 0x0000FFFF, 0x0000FFBE, 0x0000FF00, 0x00FFFF00, 0x00FF0000, 0x00FF0096, 0x00FF00FF,
};

// Sum of the absolute channel differences; e.g. (10, 20, 30) against (13, 15, 30) gives 3 + 5 + 0
// = 8.
int distance(Colour a, Colour b)
{
    return std::abs(redOf(a) - redOf(b)) + std::abs(greenOf(a) - greenOf(b)) +
           std::abs(blueOf(a) - blueOf(b));
}

} // namespace

Colour defaultPaletteColour(int index)
{
    if (index < 0 || index >= fullPaletteSize) {
        return 0;
    }
    if (index < paletteSize) {
        return defaultColours[index];
    }
    // Splits the cube position into base-6 digits; e.g. index 100 gives cube 84, red level 84 / 36
    // = 2, green 84 / 6 % 6 = 2, blue 84 % 6 = 0, so (108, 108, 16).
    if (index < 232) {
        const int cube = index - 16;
        const auto level = [](int l) { return static_cast<std::uint8_t>(16 + 46 * l); };
        return rgb(level(cube / 36), level(cube / 6 % 6), level(cube % 6));
    }
    // Entry 232 gives 5 and entry 255 gives 235.
    const auto grey = static_cast<std::uint8_t>(5 + 10 * (index - 232));
    return rgb(grey, grey, grey);
}

void fillDefaultPalette(Palette& palette)
{
    for (int i = 0; i < fullPaletteSize; ++i) {
        palette.append(defaultPaletteColour(i));
    }
}

int firstEntryOf(PaletteChoice choice, int colourCount)
{
    if (colourCount > paletteSize) {
        return 0;
    }
    const int row = std::clamp(choice.row, 0, paletteRows - 1);
    // Out-of-range choices are clamped. E.g. a 4-colour format on row 3, quarter 2 starts at 3 *
    // 16 + 2 * 4 = 56; a 16-colour format ignores the quarter and starts at 48.
    const int quarter =
        colourCount <= 4 ? std::clamp(choice.quarter, 0, paletteRowQuarters - 1) : 0;
    return row * paletteSize + quarter * 4;
}

Palette coloursFor(const Palette& entries, PaletteChoice choice, int colourCount)
{
    const int first = firstEntryOf(choice, colourCount);
    const int count = colourCount > paletteSize ? fullPaletteSize : paletteSize;
    Palette colours;
    for (int i = 0; i < count; ++i) {
        colours.append(entryColour(entries, first + i));
    }
    return colours;
}

int paletteIndexOf(const Palette& palette, Colour colour)
{
    for (std::int32_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == colour) {
            return i;
        }
    }
    return 0;
}

std::uint8_t nearestPaletteIndex(const Palette& palette, Colour colour, int count)
{
    // A count of zero or less skips the loop and gives index 0; the strict < keeps the lower index
    // on a tie.
    count = std::min(count, palette.size());
    int best = 0;
    int bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const int d = distance(colour, palette[i]);
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<std::uint8_t>(best);
}

Colour nearestPaletteColour(const Palette& palette, Colour colour, int count)
{
    return palette.empty() ? 0 : palette[nearestPaletteIndex(palette, colour, count)];
}

} // namespace tess
