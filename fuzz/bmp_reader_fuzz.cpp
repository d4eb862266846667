// Feeds arbitrary bytes to the BMP reader. Whatever it accepts must answer every pixel without
// reading outside what it stored, and a small accepted picture must survive a write and a
// second read unchanged.
#include "exchange/bmp_reader.h"
#include "exchange/bmp_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void checkRoundTrip(const tess::BmpImage& image)
{
    // Only small pictures: a huge claimed size would make the written copy huge too.
    if (image.width > 64 || image.rows() > 64) {
        return;
    }
    std::optional<tess::BmpImage> copy = tess::BmpImage::forWriting(image.width, image.rows());
    if (!copy) {
        std::abort();
    }
    for (std::int32_t y = 0; y < image.rows(); ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            copy->setPixel(x, y, image.pixel(x, y));
        }
    }
    const std::vector<std::uint8_t> bytes = tess::encodeBmp(*copy);
    tess::BmpHolder again;
    if (tess::readBmpBytes(again, bytes) != tess::BmpReadStatus::Ok) {
        std::abort();
    }
    for (std::int32_t y = 0; y < image.rows(); ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            if (again->pixel(x, y) != image.pixel(x, y)) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto header = tess::decodeBmpHeader(bytes)) {
        // The dump must format any header.
        if (tess::bmpHeaderDump(*header).empty()) {
            std::abort();
        }
    }
    tess::BmpHolder holder;
    const tess::BmpReadStatus status = tess::readBmpBytes(holder, bytes);
    if ((status == tess::BmpReadStatus::Ok) != holder.has_value()) {
        std::abort();
    }
    if (!holder) {
        return 0;
    }
    const tess::BmpImage& image = *holder;
    if (image.pixels.size() > size || image.width <= 0 || image.rows() <= 0) {
        std::abort();
    }
    // The corners and a band of pixels, whatever the claimed size.
    const std::int32_t lastX = image.width - 1;
    const std::int32_t lastY = image.rows() - 1;
    std::uint32_t mix = image.pixel(0, 0) ^ image.pixel(lastX, 0) ^ image.pixel(0, lastY) ^
                        image.pixel(lastX, lastY);
    for (std::int32_t y = 0; y <= std::min(lastY, 15); ++y) {
        for (std::int32_t x = 0; x <= std::min(lastX, 15); ++x) {
            mix ^= image.pixel(x, y);
        }
    }
    if (mix > 0x00FFFFFF) {
        std::abort();
    }
    checkRoundTrip(image);
    return 0;
}
