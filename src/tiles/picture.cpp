/*
 * Implements Picture::reset and the editor's transforms, each of which builds a new Picture from
 * the input and leaves the input unchanged. The four shifts share `shifted`, which fills every
 * destination pixel from the source pixel one step back along the shift and leaves index 0 where
 * there is none. takenIn chains reducedToColours and then anchoredBottomLeft, with the index
 * nearest to colour 0 among the first colourCount entries as the background.
 */
#include "tiles/picture.h"

#include <algorithm>

namespace tess {

namespace {

// `picture` moved by (rowStep, columnStep); what comes in from outside is index 0.
Picture shifted(const Picture& picture, std::int32_t rowStep, std::int32_t columnStep)
{
    Picture out(picture.rows(), picture.columns());
    for (std::int32_t r = 0; r < out.rows(); ++r) {
        for (std::int32_t c = 0; c < out.columns(); ++c) {
            // For shiftedDown (rowStep 1), output row 0 would read source row -1, which contains()
            // rejects, so it keeps index 0; output row 3 reads source row 2.
            const std::int32_t fromRow = r - rowStep;
            const std::int32_t fromColumn = c - columnStep;
            if (picture.contains(fromRow, fromColumn)) {
                out.set(r, c, picture.at(fromRow, fromColumn));
            }
        }
    }
    return out;
}

} // namespace

void Picture::reset(std::int32_t rows, std::int32_t columns, std::uint8_t index)
{
    // A non-positive rows or columns makes both zero, as the constructor does, so an empty picture
    // never keeps a 0 x N shape.
    rows_ = rows > 0 && columns > 0 ? rows : 0;
    columns_ = rows > 0 && columns > 0 ? columns : 0;
    indices_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), index);
}

Picture flipped(const Picture& picture)
{
    Picture out(picture.rows(), picture.columns());
    for (std::int32_t r = 0; r < out.rows(); ++r) {
        for (std::int32_t c = 0; c < out.columns(); ++c) {
            // With 8 rows, output row 0 reads source row 7 and row 7 reads row 0.
            out.set(r, c, picture.at(out.rows() - 1 - r, c));
        }
    }
    return out;
}

Picture mirrored(const Picture& picture)
{
    Picture out(picture.rows(), picture.columns());
    for (std::int32_t r = 0; r < out.rows(); ++r) {
        for (std::int32_t c = 0; c < out.columns(); ++c) {
            out.set(r, c, picture.at(r, out.columns() - 1 - c));
        }
    }
    return out;
}

Picture shiftedUp(const Picture& picture)
{
    return shifted(picture, -1, 0);
}

Picture shiftedDown(const Picture& picture)
{
    return shifted(picture, 1, 0);
}

Picture shiftedLeft(const Picture& picture)
{
    return shifted(picture, 0, -1);
}

Picture shiftedRight(const Picture& picture)
{
    return shifted(picture, 0, 1);
}

Picture anchoredBottomLeft(const Picture& picture, std::int32_t rows, std::int32_t columns,
                           std::uint8_t background)
{
    Picture out(rows, columns, background);
    // Row r of the result is `below` rows above the bottom; the source's row with as many below.
    for (std::int32_t r = 0; r < out.rows(); ++r) {
        // With a 10-row source in 8 rows, output row 0 reads source row 2, so the top two rows are
        // cut; with a 6-row source, rows 0 and 1 read rows -2 and -1 and keep the background.
        const std::int32_t fromRow = picture.rows() - out.rows() + r;
        for (std::int32_t c = 0; c < out.columns(); ++c) {
            if (picture.contains(fromRow, c)) {
                out.set(r, c, picture.at(fromRow, c));
            }
        }
    }
    return out;
}

Picture reducedToColours(const Picture& picture, const Palette& palette, int colourCount)
{
    Picture out = picture;
    std::uint8_t* index = out.data();
    for (std::size_t k = 0; k < out.byteSize(); ++k) {
        // Indices below the count are kept even when another entry is nearer; only the others are
        // matched by their colour.
        if (index[k] >= colourCount) {
            const Colour colour = entryColour(palette, index[k]);
            index[k] = nearestPaletteIndex(palette, colour, colourCount);
        }
    }
    return out;
}

Picture takenIn(const Picture& picture, std::int32_t rows, std::int32_t columns,
                const Palette& palette, int colourCount)
{
    return anchoredBottomLeft(reducedToColours(picture, palette, colourCount), rows, columns,
                              nearestPaletteIndex(palette, 0, colourCount));
}

} // namespace tess
