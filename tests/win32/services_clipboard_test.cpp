// The clipboard: text, and a picture as PNG bytes beside a bitmap, both ways. Runs against the
// system's (or Wine's) real clipboard.

#include "platform/win32/wic_pictures.h"
#include "platform/win32/win32_services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace tess::test {
namespace {

namespace w = platform::win32;

// A 3 x 2 PNG with a 4-bit palette, as the program's own PNG writer makes them:
// red, green, blue over white, black and (10, 20, 30).
const std::vector<std::uint8_t> palettePng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x04, 0x03, 0x00, 0x00, 0x00, 0x6F,
    0x5A, 0x7B, 0x29, 0x00, 0x00, 0x00, 0x12, 0x50, 0x4C, 0x54, 0x45, 0xFF, 0x00, 0x00, 0x00,
    0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x0A, 0x14, 0x1E, 0x8B,
    0x9C, 0xDF, 0x3B, 0x00, 0x00, 0x00, 0x0E, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60,
    0x54, 0x60, 0x30, 0x09, 0x00, 0x00, 0x01, 0x43, 0x00, 0xA6, 0xDE, 0xCD, 0x5F, 0x5D, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The defaulted == compares the three channels in order, so whole pixel vectors can be checked
// with one EXPECT_EQ.
struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
// The picture above, rows from the top.
const std::vector<Rgb> sheetPixels = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                                      {255, 255, 255}, {0, 0, 0},   {10, 20, 30}};

// Reads the 4-byte pixels in stored order, flags any whose alpha is not 0xFF, and returns them as
// RGB. The loop stops before a trailing partial pixel: a 26-byte buffer yields six pixels, since i
// = 24 fails 27 < 26.
std::vector<Rgb> opaquePixelsOf(const w::BgraPicture& picture)
{
    std::vector<Rgb> pixels;
    for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        EXPECT_EQ(picture.pixels[i + 3], 0xFF) << "pixel " << i / 4 << " is opaque";
        // Each pixel is stored as blue, green, red, alpha, hence the reversed indices.
        pixels.push_back({picture.pixels[i + 2], picture.pixels[i + 1], picture.pixels[i]});
    }
    return pixels;
}

// Returns the bytes held in one clipboard format, or an empty vector when that format is absent. A
// clipboard that cannot be opened also fails the test.
std::vector<std::uint8_t> rawClipboardData(UINT format)
{
    std::vector<std::uint8_t> bytes;
    if (!::OpenClipboard(nullptr)) {
        ADD_FAILURE() << "the clipboard cannot be opened";
        return bytes;
    }
    if (HANDLE memory = ::GetClipboardData(format)) {
        const auto* data = static_cast<const std::uint8_t*>(::GlobalLock(memory));
        bytes.assign(data, data + ::GlobalSize(memory));
        ::GlobalUnlock(memory);
    }
    ::CloseClipboard();
    return bytes;
}

// Puts bytes on the clipboard as another program would: one format, nothing else.
void putRaw(UINT format, const std::vector<std::uint8_t>& bytes)
{
    // ASSERT_TRUE returns from this void helper at once, so nothing is written when the clipboard
    // cannot be opened.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // GMEM_MOVEABLE memory is what SetClipboardData takes, and after a successful call the
    // clipboard owns the block, so it is not freed here.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(memory), bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    EXPECT_NE(::SetClipboardData(format, memory), nullptr);
    ::CloseClipboard();
}

// Leaves the clipboard with no formats at all, the starting point for checking that nothing is
// found.
void emptyClipboard()
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
}

// Reads four bytes at offset at in the host's byte order, which is little-endian on Windows.
// memcpy avoids an unaligned load. There is no bounds check, so callers assert the length first.
std::uint32_t u32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(Win32Clipboard, TextComesBackAsItWent)
{
    // The texts cover CRLF line ends, multi-byte UTF-8 up to a four-byte sequence, and the empty
    // string, which must come back as an empty text and not as nothing.
    const std::string texts[] = {
        "TileData 8x8 2bpp\r\n0011223344556677\r\n",
        "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xA8",
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // An empty PNG argument puts text only, which is why no picture is found afterwards.
        ASSERT_TRUE(w::putOnClipboard(nullptr, text, {}));
        EXPECT_EQ(w::clipboardText(), text);
        EXPECT_FALSE(w::clipboardHasImage());
        EXPECT_EQ(w::clipboardImagePng(), std::nullopt);
    }
}

TEST(Win32Clipboard, TextOfAnOlderProgramIsReadToo)
{
    const std::string ansi = "plain ANSI text";
    // The byte range runs one past the last character to take the string's terminating zero, which
    // CF_TEXT data ends with.
    putRaw(CF_TEXT, std::vector<std::uint8_t>(ansi.begin(), ansi.end() + 1));
    // Only CF_TEXT was put, yet the same text must be read.
    EXPECT_EQ(w::clipboardText(), ansi);
}

TEST(Win32Clipboard, AnEmptyClipboardHoldsNothing)
{
    emptyClipboard();
    EXPECT_EQ(w::clipboardText(), std::nullopt);
    EXPECT_FALSE(w::clipboardHasImage());
    EXPECT_EQ(w::clipboardImagePng(), std::nullopt);
}

TEST(Win32Clipboard, ThePictureGoesAsTheSamePngBytesAndAsABitmap)
{
    const std::string text = "TileData 3 tiles";
    ASSERT_TRUE(w::putOnClipboard(nullptr, text, palettePng));
    EXPECT_EQ(w::clipboardText(), text);
    EXPECT_TRUE(w::clipboardHasImage());
    EXPECT_EQ(w::clipboardImagePng(), palettePng) << "byte for byte, not converted";
    // RegisterClipboardFormatW gives the same id for the same name in every process, so this reads
    // the "PNG" format as another program would.
    EXPECT_EQ(rawClipboardData(::RegisterClipboardFormatW(L"PNG")), palettePng);

    // The bitmap, as a program that only takes bitmaps reads it.
    const std::vector<std::uint8_t> dib = rawClipboardData(CF_DIB);
    // 40 header bytes plus 3 x 2 pixels of 4 bytes each, so at least 64 bytes.
    ASSERT_GE(dib.size(), 40u + 3 * 2 * 4);
    // These offsets are those of BITMAPINFOHEADER: size at 0, width at 4, height at 8, bit count
    // at 14, compression at 16.
    EXPECT_EQ(u32(dib, 0), 40u);
    EXPECT_EQ(u32(dib, 4), 3u);
    EXPECT_EQ(u32(dib, 8), 2u) << "rows from the bottom";
    EXPECT_EQ(dib[14], 32);
    EXPECT_EQ(u32(dib, 16), static_cast<std::uint32_t>(BI_RGB));
    std::vector<Rgb> pixels;
    // A positive height stores rows bottom first, so stored row 1 is the picture's top row, and
    // reading rows 1 then 0 gives sheetPixels' order. For row 1, x 0 the pixel starts at 40 + 3 *
    // 4 = 52.
    for (int row = 1; row >= 0; --row) {
        for (int x = 0; x < 3; ++x) {
            const std::size_t at = 40 + static_cast<std::size_t>(row * 3 + x) * 4;
            pixels.push_back({dib[at + 2], dib[at + 1], dib[at]});
        }
    }
    EXPECT_EQ(pixels, sheetPixels);
}

TEST(Win32Clipboard, APictureThatCannotBeReadPutsNothing)
{
    // This text is the clipboard content that must survive the failed call below.
    ASSERT_TRUE(w::putOnClipboard(nullptr, "before", {}));
    std::vector<std::uint8_t> broken = palettePng;
    // Cut to its first 40 bytes, the PNG cannot be decoded, so putOnClipboard must fail and leave
    // the clipboard as it was.
    broken.resize(40);
    EXPECT_FALSE(w::putOnClipboard(nullptr, "after", broken));
    EXPECT_EQ(w::clipboardText(), "before") << "what the clipboard held stays";
    EXPECT_FALSE(w::clipboardHasImage());
}

// A DIB with the sheet's pixels, as other programs put them: `bits` per pixel, rows from the
// bottom or (with a negative height) from the top, each row padded to four bytes.
std::vector<std::uint8_t> foreignDib(int bits, bool topDown)
{
    // A 40-byte BITMAPINFOHEADER comes first, then the colour table for 8 bits, then the rows.
    std::vector<std::uint8_t> dib(40, 0);
    const auto put32 = [&dib](std::size_t at, std::uint32_t v) { std::memcpy(&dib[at], &v, 4); };
    put32(0, 40);
    put32(4, 3);
    // For top-down the height is -2, stored through the cast as 0xFFFFFFFE, which the signed
    // height field reads back as -2.
    put32(8, static_cast<std::uint32_t>(topDown ? -2 : 2));
    // One plane, at offset 12.
    dib[12] = 1;
    dib[14] = static_cast<std::uint8_t>(bits);
    // Only the 8-bit case has a colour table: the six sheet colours as blue, green, red, zero, so
    // each pixel byte is its own index into sheetPixels.
    if (bits == 8) {
        put32(32, 6); // six colours used
        for (const Rgb& c : sheetPixels) {
            dib.insert(dib.end(), {c.b, c.g, c.r, 0});
        }
    }
    // Each row holds 3 pixels of bits/8 bytes, rounded up to a multiple of four: 24 bits give 9 →
    // 12, 32 bits give 12 → 12, and 8 bits give 3 → 4.
    const std::size_t rowBytes = (static_cast<std::size_t>(3 * bits / 8) + 3) & ~std::size_t{3};
    for (int i = 0; i < 2; ++i) {
        // Top-down stores picture row 0 first; bottom-up stores row 1 first.
        const int row = topDown ? i : 1 - i;
        std::vector<std::uint8_t> bytes;
        for (int x = 0; x < 3; ++x) {
            const std::size_t index = static_cast<std::size_t>(row * 3 + x);
            const Rgb& c = sheetPixels[index];
            if (bits == 8) {
                bytes.push_back(static_cast<std::uint8_t>(index));
            } else {
                bytes.insert(bytes.end(), {c.b, c.g, c.r});
                if (bits == 32) {
                    bytes.push_back(0); // unused in BI_RGB, and often 0
                }
            }
        }
        bytes.resize(rowBytes, 0);
        dib.insert(dib.end(), bytes.begin(), bytes.end());
    }
    return dib;
}

TEST(Win32Clipboard, AnotherProgramsBitmapComesAsAPngOfTheSamePixels)
{
    struct Case {
        const char* name;
        int bits;
        bool topDown;
    };
    const Case cases[] = {
        {"24 bits, from the bottom, padded rows", 24, false},
        {"32 bits, from the top", 32, true},
        {"8 bits with a colour table", 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only CF_DIB is put, so the PNG read back has to be made from the bitmap.
        putRaw(CF_DIB, foreignDib(c.bits, c.topDown));
        EXPECT_TRUE(w::clipboardHasImage());
        const auto png = w::clipboardImagePng();
        ASSERT_TRUE(png.has_value());
        ASSERT_GE(png->size(), 8u);
        // The first eight bytes must be the PNG signature, taken from palettePng instead of being
        // spelled out.
        EXPECT_EQ(std::vector<std::uint8_t>(png->begin(), png->begin() + 8),
                  std::vector<std::uint8_t>(palettePng.begin(), palettePng.begin() + 8))
            << "a PNG file";
        const auto picture = w::decodePicture(*png);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, 3);
        EXPECT_EQ(picture->height, 2);
        // Decoding again and comparing pixels checks row order, padding and colour-table lookup at
        // once.
        EXPECT_EQ(opaquePixelsOf(*picture), sheetPixels);
    }
}

TEST(Win32Clipboard, ABitmapHeaderThatDoesNotFitItsBytesIsNoPicture)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> dib;
    };
    // The 8-bit bottom-up bitmap is the base, and each case changes one thing about it.
    const std::vector<std::uint8_t> whole = foreignDib(8, false);
    const auto withColours = [&whole](std::uint32_t count) {
        std::vector<std::uint8_t> dib = whole;
        // Offset 32 is the header's colours-used count, which sets how long the colour table is
        // taken to be.
        std::memcpy(&dib[32], &count, 4);
        return dib;
    };
    std::vector<std::uint8_t> oddHeader = whole;
    // The header size field becomes 41 instead of 40.
    oddHeader[0] = 41;
    const Case cases[] = {
        {"cut inside its header", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 20)},
        {"a colour table longer than the data", withColours(200)},
        {"more colours than a table may hold", withColours(0x10000)},
        {"a header size no bitmap has", oddHeader},
    };
    // The untouched bitmap converts, so each failure below comes from its one change alone.
    ASSERT_NE(w::bmpFileOfDib(whole), std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(w::bmpFileOfDib(c.dib), std::nullopt);
    }
}

TEST(Win32Clipboard, ItIsOpenedEvenWhileAnotherProgramHoldsItForAMoment)
{
    // Set once the other thread holds the clipboard, or once it has failed to open it, so the wait
    // below ends either way.
    std::atomic<bool> holding = false;
    std::thread other([&holding] {
        if (::OpenClipboard(nullptr)) {
            holding = true;
            ::Sleep(150);
            ::CloseClipboard();
        }
        // Also reached when OpenClipboard failed, so the main thread is not left waiting.
        holding = true;
    });
    while (!holding) {
        ::Sleep(1);
    }
    // Called while the clipboard may still be held for about 150 ms, so success means
    // putOnClipboard kept trying until it could open it.
    EXPECT_TRUE(w::putOnClipboard(nullptr, "waited for", {}));
    // Joined before reading, so the other thread has closed the clipboard by then.
    other.join();
    EXPECT_EQ(w::clipboardText(), "waited for");
}

} // namespace
} // namespace tess::test
