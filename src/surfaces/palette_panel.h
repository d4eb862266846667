#pragma once

#include "core/shared_array.h"
#include "tiles/palette.h"
#include "tiles/pixel_cell.h"

#include <cstdint>

namespace tess {

// The colour picker at the right edge of the main window: one square per colour of the current
// format in two columns, and below them the two overlapping squares that show the colours of the
// left and the right mouse button.
class PalettePanel {
  public:
    // Swatches of `swatchSize` pixels for `colourCount` palette entries from `firstIndex` on (2,
    // 4, 8 or 16; more than 16 gives 16, fewer than 2 gives 2) with their top-left corner at
    // (x, y). A 256-colour format shows one row of 16 entries, from its first index.
    PalettePanel(std::int32_t x, std::int32_t y, std::int32_t swatchSize, std::int32_t colourCount,
                 const Palette& palette, std::int32_t firstIndex = 0);

    // Swatches in order, then the right-colour cell, then the left-colour cell on top of it.
    void draw(DrawTarget target) const;
    // The colour cells of the two buttons show the colour of a palette index.
    void showLeftIndex(DrawTarget target, std::uint8_t index);
    void showRightIndex(DrawTarget target, std::uint8_t index);

    // The colour cells show these colours from now on, without drawing.
    void setButtonColours(Colour left, Colour right);

    // The palette index of the first swatch containing the point (bounds inclusive), or -1 when
    // none does; the two colour cells are never hit.
    int swatchAt(std::int32_t x, std::int32_t y) const;

    const SharedArray<PixelCell>& swatches() const { return swatches_; }
    const PixelCell& leftColourCell() const { return leftColourCell_; }
    const PixelCell& rightColourCell() const { return rightColourCell_; }

  private:
    SharedArray<PixelCell> swatches_;
    PixelCell leftColourCell_;
    PixelCell rightColourCell_;
    std::int32_t firstIndex_ = 0;
};

} // namespace tess
