/*
 * Turns an icon resource's pictures into a Windows icon of a requested size. nearest picks the
 * picture to scale from among the whole ones. makeIcon samples that picture pixel by pixel into a
 * 32-bit top-down DIB section for the colour plane, and builds a one-bit mask from each pixel's
 * alpha as it goes. It then joins the two with CreateIconIndirect and deletes its own bitmaps.
 */
#include "platform/win32/icon_handle.h"

#include <cstring>
#include <vector>

namespace tess::platform::win32 {

namespace {

// A picture counts only with a positive size and at least width × height pixels; extra pixels are
// allowed and never read.
bool whole(const IconImage& image)
{
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() >=
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

const IconImage* nearest(const IconResource& icon, int size)
{
    const IconImage* best = nullptr;
    for (const IconImage& image : icon.images) {
        if (!whole(image)) {
            continue;
        }
        if (best == nullptr) {
            best = &image;
            continue;
        }
        // Only widths are compared. With size 32 and widths 16, 48, 64 the result is 48, the
        // narrowest that fits; with 16 and 24 it is 24, the widest; on equal widths the first one
        // stays.
        const bool fits = image.width >= size;
        const bool bestFits = best->width >= size;
        if ((fits && (!bestFits || image.width < best->width)) ||
            (!fits && !bestFits && image.width > best->width)) {
            best = &image;
        }
    }
    return best;
}

} // namespace

HICON makeIcon(const IconResource& icon, int size)
{
    const IconImage* image = nearest(icon, size);
    if (image == nullptr || size <= 0) {
        return nullptr;
    }
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = size;
    header.bV5Height = -size; // top-down
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    // The masks make each source pixel read as 0xAARRGGBB, so the picture's pixels are copied into
    // the section unchanged.
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP colour = ::CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header),
                                        DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (colour == nullptr || bits == nullptr) {
        return nullptr;
    }
    // Nearest pixel of the picture for each pixel of the icon; the mask is the alpha's.
    auto* out = static_cast<std::uint32_t*>(bits);
    // For size 20 this is (35 / 16) × 2 = 4 bytes: 20 bits need three, padded to a whole WORD.
    const int rowBytes = ((size + 15) / 16) * 2; // monochrome rows are WORD-aligned
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(rowBytes) * size, 0);
    for (int y = 0; y < size; ++y) {
        const int sy = y * image->height / size;
        for (int x = 0; x < size; ++x) {
            const int sx = x * image->width / size;
            const std::uint32_t pixel =
                image->pixels[static_cast<std::size_t>(sy) * image->width + sx];
            out[static_cast<std::size_t>(y) * size + x] = pixel;
            // An alpha below half sets the mask bit, which marks the pixel transparent wherever
            // the AND mask is used.
            if ((pixel >> 24) < 0x80) {
                mask[static_cast<std::size_t>(y) * rowBytes + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    HBITMAP monochrome = ::CreateBitmap(size, size, 1, 1, mask.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = monochrome;
    // CreateIconIndirect keeps its own copies of the bitmaps, so both are deleted here whether or
    // not it succeeded.
    HICON result = monochrome != nullptr ? ::CreateIconIndirect(&info) : nullptr;
    ::DeleteObject(colour);
    if (monochrome != nullptr) {
        ::DeleteObject(monochrome);
    }
    return result;
}

} // namespace tess::platform::win32
