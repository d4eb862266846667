/*
 * Moves pictures between file bytes and 32-bit BGRA pixels. decodePicture and encodePng go through
 * the Windows Imaging Component, each inside a ComScope, and turn any failed step into nullopt.
 * dibOf and bmpFileOfDib build Windows bitmap layouts by hand with the little-endian helpers.
 * dibOf lays a picture out as a bottom-up 32-bit DIB after a 40-byte info header, and bmpFileOfDib
 * puts the 14-byte BMP file header in front of a DIB, working out where its pixels start.
 */
#include "platform/win32/wic_pictures.h"

#include "platform/win32/com_scope.h"

#include <wincodec.h>

#include <algorithm>
#include <cstring>

namespace tess::platform::win32 {

namespace {

// Far beyond any tile sheet; keeps a hostile header from asking for gigabytes.
constexpr std::uint64_t maxPixels = 64ull * 1024 * 1024;

// Little-endian, low byte first, into bytes already there: `out` must hold at least at + 2 bytes.
void putU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void putU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Little-endian reads; the callers check the span's size before each offset they use.
std::uint32_t u32At(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// An in-process WIC factory; COM must be initialised on the thread first, so each caller makes its
// ComScope before this.
bool makeFactory(ComRef<IWICImagingFactory>& factory)
{
    return SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_PPV_ARGS(factory.put())));
}

} // namespace

std::optional<BgraPicture> decodePicture(std::span<const std::uint8_t> file)
{
    // InitializeFromMemory takes the size as a DWORD, so larger input is refused rather than cut
    // short.
    if (file.empty() || file.size() > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    // Declared before the references so it is destroyed after them: every interface is released
    // while COM is still initialised.
    ComScope com;
    ComRef<IWICImagingFactory> factory;
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> frame;
    ComRef<IWICFormatConverter> converter;
    // WIC only reads the memory; its interface is not const.
    auto* bytes = const_cast<BYTE*>(file.data());
    // Only the first frame is decoded, and the converter turns whatever format it has into 32-bit
    // BGRA.
    if (!makeFactory(factory) || FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(bytes, static_cast<DWORD>(file.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) ||
        FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return std::nullopt;
    }
    UINT width = 0;
    UINT height = 0;
    // The size is checked before allocating: 64 Mi pixels at 4 bytes each caps the buffer at 256
    // MiB and keeps width × 4 within a UINT for the stride.
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 ||
        static_cast<std::uint64_t>(width) * height > maxPixels) {
        return std::nullopt;
    }
    BgraPicture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(picture.pixels.size()),
                                     picture.pixels.data()))) {
        return std::nullopt;
    }
    return picture;
}

std::optional<std::vector<std::uint8_t>> encodePng(const BgraPicture& picture)
{
    const auto width = static_cast<UINT>(picture.width);
    const auto height = static_cast<UINT>(picture.height);
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(width) * height * 4) {
        return std::nullopt;
    }
    // Scans every fourth byte from index 3, the alpha, and stops at the first that is not 0xFF.
    bool opaque = true;
    for (std::size_t i = 3; i < picture.pixels.size() && opaque; i += 4) {
        opaque = picture.pixels[i] == 0xFF;
    }
    // An opaque picture goes as plain RGB, as other programs write theirs.
    std::vector<std::uint8_t> rows;
    UINT stride = width * 4;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    if (opaque) {
        format = GUID_WICPixelFormat24bppBGR;
        // Rows of three-byte pixels padded to four bytes: width 5 gives 15, rounded up to 16.
        stride = (width * 3 + 3) & ~3u;
        rows.assign(static_cast<std::size_t>(stride) * height, 0);
        for (UINT y = 0; y < height; ++y) {
            for (UINT x = 0; x < width; ++x) {
                const std::size_t from = (static_cast<std::size_t>(y) * width + x) * 4;
                const std::size_t to = static_cast<std::size_t>(y) * stride + x * 3;
                // The first three bytes of each BGRA pixel are already B, G, R, the order 24bppBGR
                // takes; the alpha is dropped.
                std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(from), 3,
                            rows.begin() + static_cast<std::ptrdiff_t>(to));
            }
        }
    } else {
        rows = picture.pixels;
    }

    ComScope com;
    ComRef<IWICImagingFactory> factory;
    ComRef<IStream> stream;
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    ComRef<IPropertyBag2> options;
    // SetPixelFormat may replace the format with the nearest one the encoder takes; a changed GUID
    // is refused, so the rows are never read in a format they are not in.
    WICPixelFormatGUID taken = format;
    // The HGLOBAL stream grows as the encoder writes and frees its memory with the stream.
    if (!makeFactory(factory) || FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())) ||
        FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.put(), options.put())) ||
        FAILED(frame->Initialize(options.get())) || FAILED(frame->SetSize(width, height)) ||
        FAILED(frame->SetPixelFormat(&taken)) || !IsEqualGUID(taken, format) ||
        FAILED(frame->WritePixels(height, stride, static_cast<UINT>(rows.size()), rows.data())) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
        return std::nullopt;
    }
    STATSTG facts{};
    // Read takes a ULONG count, so a stream over 0x7FFFFFFF bytes is refused.
    if (FAILED(stream->Stat(&facts, STATFLAG_NONAME)) || facts.cbSize.QuadPart > 0x7FFFFFFFu) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> png(static_cast<std::size_t>(facts.cbSize.QuadPart));
    LARGE_INTEGER start{};
    ULONG read = 0;
    // The encoder leaves the position at the end; reading starts again from the first byte, and a
    // short read fails.
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream->Read(png.data(), static_cast<ULONG>(png.size()), &read)) ||
        read != png.size()) {
        return std::nullopt;
    }
    return png;
}

// Expects the pixels to hold width × height × 4 bytes, as decodePicture makes them.
std::vector<std::uint8_t> dibOf(const BgraPicture& picture)
{
    constexpr std::size_t headerSize = 40;
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    const std::size_t rowBytes = width * 4;
    std::vector<std::uint8_t> dib(headerSize + rowBytes * height, 0);
    putU32(dib, 0, headerSize);
    putU32(dib, 4, static_cast<std::uint32_t>(picture.width));
    putU32(dib, 8, static_cast<std::uint32_t>(picture.height)); // positive: rows from the bottom
    putU16(dib, 12, 1);
    putU16(dib, 14, 32);
    putU32(dib, 16, 0); // BI_RGB
    putU32(dib, 20, static_cast<std::uint32_t>(rowBytes * height));
    for (std::size_t y = 0; y < height; ++y) {
        // Picture row y goes to row height − 1 − y of the DIB: with height 3, the top row lands
        // last.
        std::memcpy(dib.data() + headerSize + (height - 1 - y) * rowBytes,
                    picture.pixels.data() + y * rowBytes, rowBytes);
    }
    return dib;
}

std::optional<std::vector<std::uint8_t>> bmpFileOfDib(std::span<const std::uint8_t> dib)
{
    constexpr std::size_t fileHeaderSize = 14;
    if (dib.size() < 12) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = u32At(dib, 0);
    std::size_t colourTable = 0;
    std::size_t masks = 0;
    // bcBitCount sits at offset 10; up to 8 bits per pixel, a full table of 1 << bits entries
    // follows.
    if (headerSize == 12) { // BITMAPCOREHEADER: three-byte colour entries
        const std::uint16_t bits = u16At(dib, 10);
        colourTable = bits <= 8 ? (std::size_t{1} << bits) * 3 : 0;
    } else if ((headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 ||
                headerSize == 108 || headerSize == 124) &&
               dib.size() >= 40) {
        const std::uint16_t bits = u16At(dib, 14);
        const std::uint32_t compression = u32At(dib, 16);
        // biClrUsed, when not 0, gives the number of colour entries; above 256 the DIB is refused.
        const std::uint32_t used = u32At(dib, 32);
        if (used > 256) {
            return std::nullopt;
        }
        // An 8-bit DIB with biClrUsed 0 has 256 × 4 = 1024 bytes of table, so its pixels start at
        // 40 + 1024 = 1064.
        const std::size_t entries = used != 0 ? used : bits <= 8 ? (std::size_t{1} << bits) : 0;
        colourTable = entries * 4;
        // A plain info header is followed by the masks that BI_BITFIELDS (3) and
        // BI_ALPHABITFIELDS (6) name; the later headers hold them.
        if (headerSize == 40 && (compression == 3 || compression == 6)) {
            masks = compression == 3 ? 12 : 16;
        }
    } else {
        return std::nullopt;
    }
    const std::size_t pixelsAt = headerSize + masks + colourTable;
    // The pixels must start inside the DIB, and the file with its header must fit the 32-bit size
    // field.
    if (pixelsAt >= dib.size() || dib.size() > 0xFFFFFFFFu - fileHeaderSize) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> file(fileHeaderSize + dib.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    putU32(file, 2, static_cast<std::uint32_t>(file.size()));
    // bfOffBits counts from the file's start: 14 + 1064 = 1078 for the 8-bit example.
    putU32(file, 10, static_cast<std::uint32_t>(fileHeaderSize + pixelsAt));
    std::copy(dib.begin(), dib.end(), file.begin() + fileHeaderSize);
    return file;
}

} // namespace tess::platform::win32
