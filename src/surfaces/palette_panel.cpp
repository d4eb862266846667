/*
 * Lays out and draws the colour picker. The constructor places the swatches in two columns and
 * puts the two button colour cells below the taller one. draw paints them all, the show methods
 * repaint one button cell in a palette index's colour, and swatchAt maps a point back to a palette
 * index.
 */
#include "surfaces/palette_panel.h"

namespace tess {

namespace {

// Conversion goes toward zero, so 22.5 becomes 22; positions here are fractional multiples of the
// swatch size.
std::int32_t truncated(double value)
{
    return static_cast<std::int32_t>(value);
}

// How many swatches a colour count shows: the entries come in groups of 2, 2, 4 and 8.
std::int32_t swatchCountFor(std::int32_t colourCount)
{
    // Example: 16 or more colours give 16 swatches, 5 give 8, 3 give 4, and 0 or 1 give 2.
    if (colourCount > 8) {
        return 16;
    }
    if (colourCount > 4) {
        return 8;
    }
    if (colourCount > 2) {
        return 4;
    }
    return 2;
}

Colour entry(const Palette& palette, std::int32_t index)
{
    // A palette that was never filled shows its entries as black rather than reading past it.
    return entryColour(palette, index);
}

} // namespace

PalettePanel::PalettePanel(std::int32_t x, std::int32_t y, std::int32_t swatchSize,
                           std::int32_t colourCount, const Palette& palette,
                           std::int32_t firstIndex)
    : firstIndex_(firstIndex)
{
    const double b = swatchSize;
    const std::int32_t count = swatchCountFor(colourCount);
    // With 16 swatches, the first 8 stack at x and the next 8 stack two swatch widths to the
    // right.
    const std::int32_t leftColumn = count / 2;
    const std::int32_t rightColumn = count - leftColumn;
    for (std::int32_t k = 0; k < count; ++k) {
        const bool left = k < leftColumn;
        const std::int32_t position = left ? k : k - leftColumn;
        PixelCell swatch;
        // Swatches in a column are 1.5 sizes apart: with size 15 and y 0, position 3 sits at
        // trunc(67.5) = 67.
        swatch.place(left ? x : x + 2 * swatchSize, truncated(1.5 * b * position + y), swatchSize,
                     entry(palette, firstIndex + k));
        swatches_.append(swatch);
    }
    // The button cells start below the columns: with size 15, 8 swatches per column and y 0, the
    // left cell's top is 180 + 15 = 195. The right cell sits 15 further right and 15 further down,
    // so the two overlap.
    leftColourCell_.place(x, truncated(y + 1.5 * b * rightColumn + b), 2 * swatchSize,
                          entry(palette, 0));
    rightColourCell_.place(x + swatchSize, truncated(y + 1.5 * b * rightColumn + 2 * b),
                           2 * swatchSize, entry(palette, 1));
}

void PalettePanel::draw(DrawTarget target) const
{
    for (const PixelCell& swatch : swatches_) {
        swatch.draw(target);
    }
    // The right cell is drawn first so that the left one lies on top where they overlap.
    rightColourCell_.draw(target);
    leftColourCell_.draw(target);
}

void PalettePanel::showLeftIndex(DrawTarget target, std::uint8_t index)
{
    leftColourCell_.setColourAndDraw(target, target.colourOf(index));
}

void PalettePanel::showRightIndex(DrawTarget target, std::uint8_t index)
{
    rightColourCell_.setColourAndDraw(target, target.colourOf(index));
}

void PalettePanel::setButtonColours(Colour left, Colour right)
{
    leftColourCell_.colour = left;
    rightColourCell_.colour = right;
}

int PalettePanel::swatchAt(std::int32_t x, std::int32_t y) const
{
    // The result is firstIndex_ plus the swatch's position, so a panel starting at index 16
    // returns 16 for its first swatch.
    for (std::int32_t k = 0; k < swatches_.size(); ++k) {
        const PixelCell& swatch = swatches_[k];
        if (swatch.left <= x && x <= swatch.right && swatch.top <= y && y <= swatch.bottom) {
            return firstIndex_ + k;
        }
    }
    return -1;
}

} // namespace tess
