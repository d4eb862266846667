#pragma once

#include "core/shared_array.h"
#include "platform/geometry.h"

namespace tess {

// The 16 colours pixels are shown and painted with; filled once at start-up.
using Palette = SharedArray<Colour>;

constexpr int paletteSize = 16;

// Appends the 16 default colours in index order.
void fillDefaultPalette(Palette& palette);
// Index of the first entry equal to `colour`; 0 when none is (or the palette is empty).
int paletteIndexOf(const Palette& palette, Colour colour);
// The colour of the entry among 0 .. count-1 nearest to `colour` by the sum of the channel
// differences; ties keep the lower index.
Colour nearestPaletteColour(const Palette& palette, Colour colour, int count);

} // namespace tess
