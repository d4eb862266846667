/*
 * Sizes and addresses the pixel bytes of a 24-bit BMP record. rowStride and pixelDataSize compute
 * padded sizes in 64 bits. pixelIndex maps a column and a bottom-based row to a byte offset,
 * taking top-down storage into account. pixel and setPixel read and write through that offset,
 * checking it against the stored bytes. forWriting builds a complete record ready for output.
 */
#include "exchange/bmp_image.h"

#include <limits>

namespace tess {

std::optional<BmpImage> BmpImage::forWriting(std::int32_t width, std::int32_t height)
{
    if (width < 0 || height < 0) {
        return std::nullopt;
    }
    BmpImage image;
    image.width = width;
    image.height = height;
    const std::int64_t dataSize = image.pixelDataSize();
    // The pixel data plus the 54 header bytes must fit fileSize's int32.
    if (dataSize > std::numeric_limits<std::int32_t>::max() - bmpHeaderSize) {
        return std::nullopt;
    }
    // width * height * 3 is at most dataSize, which the check above keeps under INT32_MAX, so this
    // int product cannot overflow.
    image.byteCount = width * height * 3;
    image.imageSize = static_cast<std::uint32_t>(dataSize);
    image.fileSize = bmpHeaderSize + static_cast<std::int32_t>(dataSize);
    image.pixels.assign(static_cast<std::size_t>(dataSize), 0);
    // Padding stays zero; the pixels start white like bytes a file does not hold.
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            image.setPixel(x, y, 0x00FFFFFF);
        }
    }
    return image;
}

std::int64_t BmpImage::rowStride() const
{
    const std::int64_t rowBytes = static_cast<std::int64_t>(width < 0 ? 0 : width) * 3;
    // A width of 5 gives 15 bytes, rounded up to a stride of 16.
    return (rowBytes + 3) / 4 * 4;
}

std::int64_t BmpImage::pixelDataSize() const
{
    const std::int64_t stride = rowStride();
    const std::int64_t rowCount = rows();
    // When stride * rowCount would pass INT64_MAX, the result saturates there instead of
    // overflowing.
    if (rowCount > 0 && stride > std::numeric_limits<std::int64_t>::max() / rowCount) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return stride * rowCount;
}

std::int64_t BmpImage::pixelIndex(std::int32_t x, std::int32_t y) const
{
    if (x < 0 || x >= width || y < 0 || y >= rows()) {
        return -1;
    }
    // Top-down files store the top row first. With 4 rows, y = 0 (the bottom row) lies in stored
    // row 3.
    const std::int64_t storedRow = topDown() ? rows() - 1 - y : y;
    return storedRow * rowStride() + static_cast<std::int64_t>(x) * 3;
}

Colour BmpImage::pixel(std::int32_t x, std::int32_t y) const
{
    const std::int64_t index = pixelIndex(x, y);
    const auto byteAt = [&](std::int64_t i) -> std::uint8_t {
        return index >= 0 && i < static_cast<std::int64_t>(pixels.size())
                   ? pixels[static_cast<std::size_t>(i)]
                   : std::uint8_t{255};
    };
    // An index of -1 makes every byte 255, so a pixel outside the picture reads as white
    // 0x00FFFFFF.
    return rgb(byteAt(index + 2), byteAt(index + 1), byteAt(index));
}

void BmpImage::setPixel(std::int32_t x, std::int32_t y, Colour colour)
{
    const std::int64_t index = pixelIndex(x, y);
    // This also skips pixels beyond the end of a read record, which may hold fewer bytes than its
    // size implies.
    if (index < 0 || index + 3 > static_cast<std::int64_t>(pixels.size())) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    pixels[i] = blueOf(colour);
    pixels[i + 1] = greenOf(colour);
    pixels[i + 2] = redOf(colour);
}

} // namespace tess
