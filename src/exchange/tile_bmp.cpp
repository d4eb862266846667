/*
 * Converts between a palette-indexed Picture and a BMP image. Export looks up each index's palette
 * colour, and import maps each pixel to the nearest palette index. Both flip rows, so that image
 * row y pairs with picture row rows-1-y.
 */
#include "exchange/tile_bmp.h"

#include "exchange/bmp_writer.h"

namespace tess {

bool exportBmp(const Picture& picture, const Palette& palette, const std::string& path)
{
    const std::int32_t width = picture.columns();
    const std::int32_t height = picture.rows();
    // forWriting can refuse the size; then nothing is written.
    std::optional<BmpImage> image = BmpImage::forWriting(width, height);
    if (!image) {
        return false;
    }
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < height; ++y) {
            // For a 3-row picture, image row 0 takes picture row 2, and image row 2 takes picture
            // row 0.
            const std::uint8_t index = picture.at(height - 1 - y, x);
            image->setPixel(x, y, entryColour(palette, index));
        }
    }
    return writeBmp(*image, path);
}

std::optional<Picture> importBmp(const std::string& path, std::int32_t rows, std::int32_t columns,
                                 int colourCount, const Palette& palette,
                                 const std::string& errorLogPath, BmpReadStatus* status)
{
    BmpHolder holder;
    const BmpReadStatus result = readBmpFile(holder, path, errorLogPath);
    if (status != nullptr) {
        *status = result;
    }
    if (result != BmpReadStatus::Ok) {
        return std::nullopt;
    }
    const BmpImage& image = *holder;
    Picture picture(rows, columns);
    for (std::int32_t x = 0; x < picture.columns(); ++x) {
        for (std::int32_t r = picture.rows() - 1; r >= 0; --r) {
            const std::int32_t y = picture.rows() - 1 - r;
            // An image smaller than the picture reads as 0 (black) outside its bounds, so those
            // pixels take the palette entry nearest to black. The extra pixels of a larger image
            // are never read.
            const Colour source = x < image.width && y < image.rows() ? image.pixel(x, y) : 0;
            picture.set(r, x, nearestPaletteIndex(palette, source, colourCount));
        }
    }
    return picture;
}

} // namespace tess
