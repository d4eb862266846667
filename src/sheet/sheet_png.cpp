#include "sheet/sheet_png.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>

namespace tess::sheet {

namespace {

// libpng reports errors by a long jump back to the setjmp of the function that called it. Every
// C++ object that changes while libpng runs therefore lives in a job the caller owns, never in the
// jumping function's own frame, and the job frees the libpng structures on every way out.
struct PngJob {
    std::string error;
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message)
{
    static_cast<PngJob*>(png_get_error_ptr(png))->error = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

struct WriteJob : PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> packed;
    ~WriteJob() { png_destroy_write_struct(&png, &info); }
};

void onPngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto& out = static_cast<WriteJob*>(png_get_io_ptr(png))->out;
    out.insert(out.end(), data, data + length);
}

void onPngFlush(png_structp) {}

int bitDepthFor(std::size_t paletteSize)
{
    return paletteSize <= 2 ? 1 : paletteSize <= 4 ? 2 : paletteSize <= 16 ? 4 : 8;
}

// Packs a row of indices into `depth`-bit pixels, the leftmost pixel in the high bits.
void packRow(const std::uint8_t* indices, std::int32_t width, int depth, std::uint8_t* out)
{
    if (depth == 8) {
        std::memcpy(out, indices, static_cast<std::size_t>(width));
        return;
    }
    const int perByte = 8 / depth;
    const auto mask = static_cast<std::uint8_t>((1u << depth) - 1u);
    for (std::int32_t x = 0; x < width; x += perByte) {
        unsigned byte = 0;
        for (int k = 0; k < perByte; ++k) {
            byte <<= depth;
            if (x + k < width) {
                byte |= indices[x + k] & mask;
            }
        }
        *out++ = static_cast<std::uint8_t>(byte);
    }
}

bool runWrite(WriteJob* job, std::int32_t width, std::int32_t height,
              std::span<const Colour> palette,
              const std::function<const std::uint8_t*(std::int32_t)>* rowIndices)
{
    if (setjmp(png_jmpbuf(job->png))) {
        return false;
    }
    const int depth = bitDepthFor(palette.size());
    png_set_write_fn(job->png, job, onPngWrite, onPngFlush);
    png_set_IHDR(job->png, job->info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[256];
    for (std::size_t i = 0; i < palette.size(); ++i) {
        entries[i] = {redOf(palette[i]), greenOf(palette[i]), blueOf(palette[i])};
    }
    png_set_PLTE(job->png, job->info, entries, static_cast<int>(palette.size()));
    png_write_info(job->png, job->info);
    job->packed.resize(static_cast<std::size_t>((std::int64_t{width} * depth + 7) / 8));
    for (std::int32_t y = 0; y < height; ++y) {
        packRow((*rowIndices)(y), width, depth, job->packed.data());
        png_write_row(job->png, job->packed.data());
    }
    png_write_end(job->png, job->info);
    return true;
}

struct ReadJob : PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    const std::function<std::optional<std::string>(std::int32_t, std::int32_t)>* acceptSize =
        nullptr;
    SheetImage image;
    std::vector<png_bytep> rows;
    ~ReadJob() { png_destroy_read_struct(&png, &info, nullptr); }
};

void onPngRead(png_structp png, png_bytep data, png_size_t length)
{
    auto* job = static_cast<ReadJob*>(png_get_io_ptr(png));
    if (length > job->bytes.size() - job->position) {
        png_error(png, "the file ends before the picture does");
    }
    std::memcpy(data, job->bytes.data() + job->position, length);
    job->position += length;
}

bool runRead(ReadJob* job)
{
    if (setjmp(png_jmpbuf(job->png))) {
        return false;
    }
    png_set_read_fn(job->png, job, onPngRead);
    // A sheet of a large file is tall; the size is checked against the file instead.
    png_set_user_limits(job->png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(job->png, job->info);

    const auto width = static_cast<std::int32_t>(png_get_image_width(job->png, job->info));
    const auto height = static_cast<std::int32_t>(png_get_image_height(job->png, job->info));
    const int colourType = png_get_color_type(job->png, job->info);
    const int depth = png_get_bit_depth(job->png, job->info);
    if (auto refusal = (*job->acceptSize)(width, height)) {
        job->error = std::move(*refusal);
        return false;
    }
    SheetImage& image = job->image;
    image.width = width;
    image.height = height;
    image.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (image.indexed) {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(job->png, job->info, &entries, &count);
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        if (png_get_valid(job->png, job->info, PNG_INFO_tRNS)) {
            png_get_tRNS(job->png, job->info, &alpha, &alphaCount, nullptr);
        }
        for (int i = 0; i < count; ++i) {
            const Rgba a = alpha && i < alphaCount ? alpha[i] : 0xFF;
            image.palette.push_back(rgb(entries[i].red, entries[i].green, entries[i].blue) |
                                    (a << 24));
        }
        if (depth < 8) {
            png_set_packing(job->png);
        }
    } else {
        png_set_expand(job->png);
        if (depth == 16) {
            png_set_strip_16(job->png);
        }
        if (!(colourType & PNG_COLOR_MASK_COLOR)) {
            png_set_gray_to_rgb(job->png);
        }
        if (!(colourType & PNG_COLOR_MASK_ALPHA) &&
            !png_get_valid(job->png, job->info, PNG_INFO_tRNS)) {
            png_set_filler(job->png, 0xFF, PNG_FILLER_AFTER);
        }
    }
    png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);

    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t pixelBytes = image.indexed ? 1 : 4;
    if (png_get_rowbytes(job->png, job->info) != static_cast<std::size_t>(width) * pixelBytes) {
        png_error(job->png, "unexpected row size");
    }
    png_bytep base;
    if (image.indexed) {
        image.indices.resize(pixels);
        base = image.indices.data();
    } else {
        image.colours.resize(pixels);
        base = reinterpret_cast<png_bytep>(image.colours.data());
    }
    job->rows.resize(static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) {
        job->rows[static_cast<std::size_t>(y)] =
            base + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * pixelBytes;
    }
    png_read_image(job->png, job->rows.data());
    png_read_end(job->png, nullptr);
    return true;
}

} // namespace

bool looksLikePng(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::optional<std::vector<std::uint8_t>>
encodeIndexedPng(std::int32_t width, std::int32_t height, std::span<const Colour> palette,
                 const std::function<const std::uint8_t*(std::int32_t y)>& rowIndices,
                 std::string& error)
{
    if (width <= 0 || height <= 0 || palette.empty() || palette.size() > 16) {
        error = "the picture has no pixels or no usable palette";
        return std::nullopt;
    }
    WriteJob job;
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, static_cast<PngJob*>(&job), onPngError,
                                      onPngWarning);
    if (job.png) {
        job.info = png_create_info_struct(job.png);
    }
    if (!job.png || !job.info) {
        error = "libpng could not start";
        return std::nullopt;
    }
    if (!runWrite(&job, width, height, palette, &rowIndices)) {
        error = job.error;
        return std::nullopt;
    }
    return std::move(job.out);
}

std::optional<SheetImage>
decodePng(std::span<const std::uint8_t> bytes,
          const std::function<std::optional<std::string>(std::int32_t, std::int32_t)>& acceptSize,
          std::string& error)
{
    ReadJob job;
    job.bytes = bytes;
    job.acceptSize = &acceptSize;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, static_cast<PngJob*>(&job), onPngError,
                                     onPngWarning);
    if (job.png) {
        job.info = png_create_info_struct(job.png);
    }
    if (!job.png || !job.info) {
        error = "libpng could not start";
        return std::nullopt;
    }
    if (!runRead(&job)) {
        error = job.error;
        return std::nullopt;
    }
    if constexpr (std::endian::native == std::endian::big) {
        for (Rgba& c : job.image.colours) {
            c = (c >> 24) | ((c >> 8) & 0xFF00u) | ((c << 8) & 0xFF0000u) | (c << 24);
        }
    }
    return std::move(job.image);
}

} // namespace tess::sheet
