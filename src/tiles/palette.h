#pragma once

#include "core/shared_array.h"
#include "platform/geometry.h"

namespace tess {

// The 16 colours pixels are shown and painted with; filled once at start-up.
using Palette = SharedArray<Colour>;

constexpr int paletteSize = 16;

// Appends the 16 default colours in index order.
void fillDefaultPalette(Palette& palette);
// The colour of an entry; black for an index the palette does not have.
inline Colour entryColour(const Palette& palette, int index)
{
    return index >= 0 && index < palette.size() ? palette[index] : Colour{0};
}

// Index of the first entry equal to `colour`; 0 when none is (or the palette is empty).
int paletteIndexOf(const Palette& palette, Colour colour);
// The index among 0 .. count-1 whose colour is nearest to `colour` by the sum of the channel
// differences; ties keep the lower index. 0 for an empty palette.
std::uint8_t nearestPaletteIndex(const Palette& palette, Colour colour, int count);
// The colour of that entry (0 for an empty palette).
Colour nearestPaletteColour(const Palette& palette, Colour colour, int count);

} // namespace tess
