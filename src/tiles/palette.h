#pragma once

#include "core/shared_array.h"
#include "platform/geometry.h"

namespace tess {

// The colours pixels are shown and painted with; filled once at start-up with all 256 entries a
// 256-colour format indexes. The formats of 16 colours or fewer use entries 0-15.
using Palette = SharedArray<Colour>;

// The entries of the first palette row, the colours of the formats up to 16 colours.
constexpr int paletteSize = 16;
// All entries, the colours of the 256-colour formats.
constexpr int fullPaletteSize = 256;

// Appends the 256 default colours in index order, no two of them equal:
//  - 0-15: the program's own 16 colours;
//  - 16-231: a 6x6x6 colour cube, entry 16 + 36 * r + 6 * g + b with each channel at
//    16 + 46 * level (16, 62, 108, 154, 200, 246), red level r, green g, blue b;
//  - 232-255: 24 greys from dark to light, entry 232 + k at 5 + 10 * k in every channel.
// Neither the cube's levels nor the greys' values are those of entries 0-15, so every colour
// names one entry.
void fillDefaultPalette(Palette& palette);
// The default colour of an entry 0-255.
Colour defaultPaletteColour(int index);
// The colour of an entry; black for an index the palette does not have.
inline Colour entryColour(const Palette& palette, int index)
{
    return index >= 0 && index < palette.size() ? palette[index] : Colour{0};
}

// Which part of a 256-entry palette a format of 16 colours or fewer shows: a row of 16 entries,
// and for 2 and 4 colours a group of 4 entries within the row (SNES 2-bit backgrounds use them).
// The 256-colour formats show every entry; their palette panel shows the chosen row.
struct PaletteChoice {
    int row = 0;     // 0-15
    int quarter = 0; // 0-3; counts for formats of 4 colours or fewer
};
constexpr int paletteRows = 16;
constexpr int paletteRowQuarters = 4;

// The entry a format's index 0 shows: row * 16, plus quarter * 4 for 4 colours or fewer; 0 for
// formats of more than 16 colours.
int firstEntryOf(PaletteChoice choice, int colourCount);
// The colours a format of `colourCount` colours draws with: 16 entries from firstEntryOf on for
// formats of 16 colours or fewer (the format indexes the first `colourCount` of them), all 256
// for the 256-colour formats; entries `entries` lacks are black.
Palette coloursFor(const Palette& entries, PaletteChoice choice, int colourCount);

// Index of the first entry equal to `colour`; 0 when none is (or the palette is empty).
int paletteIndexOf(const Palette& palette, Colour colour);
// The index among 0 .. count-1 whose colour is nearest to `colour` by the sum of the channel
// differences; ties keep the lower index. 0 for an empty palette.
std::uint8_t nearestPaletteIndex(const Palette& palette, Colour colour, int count);
// The colour of that entry (0 for an empty palette).
Colour nearestPaletteColour(const Palette& palette, Colour colour, int count);

} // namespace tess
