#include "exchange/tile_bmp.h"

#include "exchange/bmp_writer.h"

namespace tess {

bool exportBmp(const Tile& tile, const std::string& path)
{
    const std::int32_t width = tile.columns();
    const std::int32_t height = tile.rows();
    std::optional<BmpImage> image = BmpImage::forWriting(width, height);
    if (!image) {
        return false;
    }
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < height; ++y) {
            image->setPixel(x, y, tile.cell(height - 1 - y, x).colour);
        }
    }
    return writeBmp(*image, path);
}

bool importBmp(Tile& tile, const std::string& path, int colourCount, const Palette& palette,
               const std::string& errorLogPath, BmpReadStatus* status)
{
    BmpHolder holder;
    const BmpReadStatus result = readBmpFile(holder, path, errorLogPath);
    if (status != nullptr) {
        *status = result;
    }
    if (result != BmpReadStatus::Ok) {
        return false;
    }
    const BmpImage& image = *holder;
    const std::int32_t width = tile.columns();
    const std::int32_t height = tile.rows();
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t r = height - 1; r >= 0; --r) {
            const std::int32_t y = height - 1 - r;
            const Colour source = x < image.width && y < image.rows() ? image.pixel(x, y) : 0;
            tile.cell(r, x).colour = nearestPaletteColour(palette, source, colourCount);
        }
    }
    return true;
}

} // namespace tess
