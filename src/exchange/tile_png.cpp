/*
 * Moves a tile's indexed picture to and from PNG. Export reduces the picture to the format's
 * colours, writes an indexed PNG through a sink that collects the bytes in memory, then replaces
 * the file whole. Import reads the file into memory under a size cap. pictureFromPng then holds
 * the decoder to the tile's exact size and checks the file's palette against the program's to
 * decide whether the stored indices can be kept. It turns each pixel into an index and refuses the
 * whole picture at the first bad pixel. Refusals carry one sentence for the user, and pixels that
 * took a nearest colour are counted.
 */
#include "exchange/tile_png.h"

#include "core/file_system.h"
#include "exchange/png_image.h"
#include "exchange/safe_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace tess {

namespace {

// The reader's phrases as sentences for a message box.
std::string sentence(std::string text)
{
    // An empty message stays empty. Otherwise "bad header" becomes "Bad header.", and text already
    // ending in a period gets no second one.
    if (!text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (text.back() != '.') {
            text += '.';
        }
    }
    return text;
}

std::string hexColour(Rgba colour)
{
    // Seven characters plus the terminator: '#' and two hex digits each for red, green and blue,
    // taken from the low three bytes in that order.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu,
                  (colour >> 16) & 0xFFu);
    return text;
}

std::string pixelName(std::int32_t x, std::int32_t y)
{
    return "Pixel x " + std::to_string(x) + ", y " + std::to_string(y);
}

TakenPicture refused(std::string error)
{
    return {std::nullopt, std::move(error)};
}

// The format's index of one pixel, or why it has none.
struct PixelIndex {
    int index = -1;
    std::string error;
    bool mapped = false; // its colour is not the index's own
};

// Whether every palette entry the picture uses has the colour of the program's entry of that
// number, as Export writes it. A program that sorted or trimmed the palette (ImageMagick keeps
// only the colours a picture uses) gives its indices other meanings; those pictures go by colour.
bool paletteIsOurs(const PngImage& image, const Palette& palette)
{
    // Only the indices the picture actually uses are checked, so entries that differ but are
    // unused do not stop the indices being kept.
    std::array<bool, 256> used{};
    for (const std::uint8_t index : image.indices) {
        used[index] = true;
    }
    for (std::size_t i = 0; i < used.size(); ++i) {
        // An index past the end of the file's palette, or one whose colour (alpha dropped) differs
        // from the program's entry, means the stored indices cannot be kept.
        if (used[i] &&
            (i >= image.palette.size() ||
             (image.palette[i] & 0x00FFFFFFu) != entryColour(palette, static_cast<int>(i)))) {
            return false;
        }
    }
    return true;
}

PixelIndex indexOfPixel(const PngImage& image, std::int32_t x, std::int32_t y, int colourCount,
                        const Palette& palette, bool keepIndices)
{
    const std::size_t at = image.at(x, y);
    Rgba colour = 0;
    if (image.indexed) {
        // A stored index with no palette entry refuses the picture whatever keepIndices says.
        const unsigned stored = image.indices[at];
        if (stored >= image.palette.size()) {
            return {-1, pixelName(x, y) + " uses palette index " + std::to_string(stored) +
                            ", which the PNG's palette does not have."};
        }
        colour = image.palette[stored];
        // The stored index is kept only for an opaque entry. A translucent entry falls through to
        // the alpha check below and is refused there.
        if ((colour & opaque) == opaque && keepIndices) {
            // With colourCount 16, stored index 20 is refused rather than mapped, since kept
            // indices must be the format's own.
            if (stored >= static_cast<unsigned>(colourCount)) {
                return {-1, pixelName(x, y) + " uses palette index " + std::to_string(stored) +
                                ", but the format has only " + std::to_string(colourCount) +
                                " colours."};
            }
            return {static_cast<int>(stored), {}};
        }
    } else {
        colour = image.colours[at];
    }
    // This check covers both indexed pixels taken by colour and pixels of a non-indexed file.
    if ((colour & opaque) != opaque) {
        return {-1, pixelName(x, y) + " is " + hexColour(colour) + " with alpha " +
                        std::to_string(colour >> 24) +
                        "; a tile's pixels are opaque, so the picture is not taken."};
    }
    const std::uint8_t nearest = nearestPaletteIndex(palette, colour & 0x00FFFFFFu, colourCount);
    // mapped is true only when the nearest entry's colour differs from the pixel's, so an exact
    // match is not counted.
    return {nearest, {}, entryColour(palette, nearest) != (colour & 0x00FFFFFFu)};
}

} // namespace

std::optional<std::vector<std::uint8_t>> encodeTilePng(const Picture& picture,
                                                       const Palette& palette, int colourCount)
{
    // For example, colourCount 0 becomes 1, and a count above fullPaletteSize is cut down to it.
    const int count = std::clamp(colourCount, 1, fullPaletteSize);
    // Indices at or above count become the nearest of the count's colours, so every written index
    // has an entry among the count colours.
    const Picture inFormat = reducedToColours(picture, palette, count);
    std::vector<Colour> colours(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        colours[static_cast<std::size_t>(i)] = entryColour(palette, i);
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    const bool made = writeIndexedPng(
        inFormat.columns(), inFormat.rows(), colours,
        [&](std::int32_t y) {
            // Rows lie one after another in the picture's data, columns bytes each, so row y
            // starts at y times columns.
            return inFormat.data() + static_cast<std::size_t>(y) * inFormat.columns();
        },
        [&](const std::uint8_t* data, std::size_t length) {
            bytes.insert(bytes.end(), data, data + length);
            return true;
        },
        error);
    // The error text is dropped; the caller learns only that encoding failed.
    if (!made) {
        return std::nullopt;
    }
    return bytes;
}

bool exportPng(const Picture& picture, const Palette& palette, int colourCount,
               const std::string& path)
{
    const std::optional<std::vector<std::uint8_t>> bytes =
        encodeTilePng(picture, palette, colourCount);
    // Nothing is written when encoding fails.
    return bytes && writeFileAtomically(path, *bytes);
}

TakenPicture pictureFromPng(std::span<const std::uint8_t> bytes, std::int32_t rows,
                            std::int32_t columns, int colourCount, const Palette& palette,
                            PngIndices indices)
{
    if (!isPngSignature(bytes)) {
        return refused("The picture is not a PNG image.");
    }
    // Only a picture of the tile's own size is taken: it is refused from its header, before
    // libpng allocates anything of the size the file claims.
    PngBounds bounds;
    // The bounds are kept at least 1, so a zero-sized tile still gives the decoder positive
    // limits.
    bounds.maxWidth = std::max(columns, 1);
    bounds.maxHeight = std::max(rows, 1);
    // Captures rows and columns by reference; the function lives only in bounds, which ends with
    // this call.
    bounds.refusal = [&](std::int64_t width, std::int64_t height) -> std::optional<std::string> {
        if (width == columns && height == rows) {
            return std::nullopt;
        }
        return "The picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; the tile is " + std::to_string(columns) + " x " + std::to_string(rows) +
               ".";
    };
    std::string error;
    const std::optional<PngImage> image = readPngBytes(bytes, error, bounds);
    if (!image) {
        return refused(sentence(error));
    }
    // With ByColour or a non-indexed file the picture always goes by colour. An indexed AsStored
    // file keeps its indices only when its palette matches the program's at every used index.
    const bool keepIndices =
        indices == PngIndices::AsStored && image->indexed && paletteIsOurs(*image, palette);
    Picture picture(rows, columns);
    std::int32_t mapped = 0;
    // The refusal admits only an image of exactly rows x columns, so every (x, y) here lies inside
    // it.
    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::int32_t x = 0; x < columns; ++x) {
            PixelIndex pixel = indexOfPixel(*image, x, y, colourCount, palette, keepIndices);
            if (pixel.index < 0) {
                // The first bad pixel refuses the whole picture; no partial picture is returned.
                return refused(std::move(pixel.error));
            }
            picture.set(y, x, static_cast<std::uint8_t>(pixel.index));
            // For example, three pixels without an exact format colour give mappedPixels 3.
            mapped += pixel.mapped ? 1 : 0;
        }
    }
    return {std::move(picture), {}, mapped};
}

TakenPicture importPng(const std::string& path, std::int32_t rows, std::int32_t columns,
                       int colourCount, const Palette& palette)
{
    InputFile file(path);
    // Folders and other non-regular files are refused before their size is looked at.
    if (!file.isOpen() || !file.isRegular()) {
        return refused("The file could not be opened.");
    }
    // The cap is checked before the buffer is allocated, so an oversized file never gets one.
    if (file.size() > static_cast<std::int64_t>(maxTilePngFileSize)) {
        return refused("The PNG file is too large to be a tile's picture.");
    }
    // A negative size allocates nothing and is refused just below.
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0)));
    if (file.size() < 0 || !file.readExactly(bytes.data(), bytes.size())) {
        return refused("The file could not be read.");
    }
    return pictureFromPng(bytes, rows, columns, colourCount, palette, PngIndices::AsStored);
}

bool isPngFile(const std::string& path)
{
    InputFile file(path);
    std::uint8_t signature[8];
    // Only the first eight bytes are read.
    return file.isOpen() && file.isRegular() && file.readAt(0, signature, sizeof signature) &&
           isPngSignature(signature);
}

bool hasPngExtension(std::string_view name)
{
    // A name shorter than four characters cannot end in ".png".
    if (name.size() < 4) {
        return false;
    }
    // Only the last four characters are lowered, so "Tile.PNG" and "x.Png" both match.
    std::string ending(name.substr(name.size() - 4));
    for (char& c : ending) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ending == ".png";
}

} // namespace tess
