/*
 * Reads PNG sheets row by row and writes palette PNGs through libpng, which reports errors by a
 * long jump. Each libpng step runs in a small helper with its own setjmp, and the job objects hold
 * the libpng structures and the error text that onPngError stores. A PngRowReader is used in
 * order: start, then readRow once per row, then finish. Interlaced images are decoded whole on the
 * first readRow. readPngFile drives the reader to fill a SheetImage, and writeIndexedPng packs
 * rows it gets from a callback and passes the bytes to a sink.
 */
#include "sheet/sheet_png.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace tess::sheet {

namespace {

// libpng reports errors by a long jump back to the setjmp of the function that called it. Every
// C++ object that changes while libpng runs therefore lives in a job object, never in the jumping
// function's own frame, and the job frees the libpng structures on every way out.
struct PngErrorSlot {
    // Set by onPngError just before the jump; after a failed step the caller copies it into its
    // own `error`.
    std::string error;
};

// Stores the message in the slot passed at creation, using a fallback text when the message is
// null, then jumps to the most recent setjmp; it never returns.
[[noreturn]] void onPngError(png_structp png, png_const_charp message)
{
    static_cast<PngErrorSlot*>(png_get_error_ptr(png))->error = message ? message : "libpng error";
    png_longjmp(png, 1);
}

// Warnings are dropped, so only errors stop a read or write.
void onPngWarning(png_structp, png_const_charp) {}

// Lives in writeIndexedPng's frame, above runWrite's setjmp, so the jump never skips it; its
// destructor frees the libpng structures on every way out.
struct WriteJob : PngErrorSlot {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::function<bool(const std::uint8_t*, std::size_t)>* sink = nullptr;
    std::vector<std::uint8_t> packed;
    ~WriteJob() { png_destroy_write_struct(&png, &info); }
};

// A false from the sink becomes png_error, which jumps back to runWrite, and writeIndexedPng then
// reports "the file cannot be written".
void onPngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* job = static_cast<WriteJob*>(png_get_io_ptr(png));
    if (!(*job->sink)(data, length)) {
        png_error(png, "the file cannot be written");
    }
}

void onPngFlush(png_structp) {}

// Gives the smallest palette bit depth that holds the palette: 2 colours give 1, 3 give 2, 16 give
// 4, and 17 give 8.
int bitDepthFor(std::size_t paletteSize)
{
    return paletteSize <= 2 ? 1 : paletteSize <= 4 ? 2 : paletteSize <= 16 ? 4 : 8;
}

// Packs a row of indices into `depth`-bit pixels, the leftmost pixel in the high bits.
void packRow(const std::uint8_t* indices, std::int32_t width, int depth, std::uint8_t* out)
{
    // For example, depth 2 gives 4 pixels per byte and mask 3.
    const int perByte = 8 / depth;
    const auto mask = static_cast<unsigned>((1u << depth) - 1u);
    // Pixels that fill whole bytes; width 10 at depth 2 gives 8, leaving 2 for the tail byte.
    const std::int32_t whole = width / perByte * perByte;
    std::int32_t x = 0;
    if (depth == 4) {
        for (; x < whole; x += 2) {
            *out++ =
                static_cast<std::uint8_t>(((indices[x] & mask) << 4) | (indices[x + 1] & mask));
        }
    } else {
        for (; x < whole; x += perByte) {
            unsigned byte = 0;
            for (int k = 0; k < perByte; ++k) {
                byte = (byte << depth) | (indices[x + k] & mask);
            }
            *out++ = static_cast<std::uint8_t>(byte);
        }
    }
    // Leftover pixels go into one last byte, padded with zero bits on the right; two pixels a and
    // b at depth 2 give aabb0000.
    if (x < width) {
        unsigned byte = 0;
        for (int k = 0; k < perByte; ++k) {
            byte = (byte << depth) | (x + k < width ? indices[x + k] & mask : 0u);
        }
        *out = static_cast<std::uint8_t>(byte);
    }
}

// setjmp is here so the jump lands in a frame that holds no live C++ objects. The steps run in
// order: header, palette, info, each row, then the end.
bool runWrite(WriteJob* job, std::int32_t width, std::int32_t height,
              std::span<const Colour> palette,
              const std::function<const std::uint8_t*(std::int32_t)>* rowIndices)
{
    if (setjmp(png_jmpbuf(job->png))) {
        return false;
    }
    const int depth = bitDepthFor(palette.size());
    png_set_write_fn(job->png, job, onPngWrite, onPngFlush);
    // Larger compressed chunks: fewer, bigger writes.
    png_set_compression_buffer_size(job->png, 1u << 17);
    png_set_IHDR(job->png, job->info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Room for 256 entries, though writeIndexedPng lets at most 16 through.
    png_color entries[256];
    for (std::size_t i = 0; i < palette.size(); ++i) {
        entries[i] = {redOf(palette[i]), greenOf(palette[i]), blueOf(palette[i])};
    }
    png_set_PLTE(job->png, job->info, entries, static_cast<int>(palette.size()));
    png_write_info(job->png, job->info);
    // Bytes per packed row, rounded up; width 10 at depth 2 gives 20 bits, so 3 bytes. The 64-bit
    // product cannot overflow.
    job->packed.resize(static_cast<std::size_t>((std::int64_t{width} * depth + 7) / 8));
    for (std::int32_t y = 0; y < height; ++y) {
        // The callback must return `width` indices for row y; bits above the depth are masked off.
        packRow((*rowIndices)(y), width, depth, job->packed.data());
        png_write_row(job->png, job->packed.data());
    }
    png_write_end(job->png, job->info);
    return true;
}

} // namespace

// Created on the heap by the reader, so the slot address given to libpng stays fixed for the
// reader's lifetime.
struct PngRowReader::Job : PngErrorSlot {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Job() { png_destroy_read_struct(&png, &info, nullptr); }
};

namespace {

// Each step that calls libpng has its own landing place for libpng's long jump.
bool readHeader(png_structp png, png_infop info, std::FILE* file, int signatureBytes)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    // Tells libpng how many signature bytes the caller has already read from the file.
    png_set_sig_bytes(png, signatureBytes);
    // A sheet of a large file is tall; its size is checked against the file instead.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    return true;
}

// Non-palette images are turned into 8-bit red, green, blue, alpha. Low depths and tRNS are
// expanded, 16-bit samples are cut to 8, grey is spread to colour, and opaque alpha is added when
// there is none. Palette images stay packed indices at the file's depth.
bool setUpTransforms(png_structp png, png_infop info, int* passes)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const int colourType = png_get_color_type(png, info);
    if (colourType != PNG_COLOR_TYPE_PALETTE) {
        png_set_expand(png);
        if (png_get_bit_depth(png, info) == 16) {
            png_set_strip_16(png);
        }
        if (!(colourType & PNG_COLOR_MASK_COLOR)) {
            png_set_gray_to_rgb(png);
        }
        // A tRNS chunk is already turned into alpha by png_set_expand, so filler is added only
        // when neither alpha nor tRNS is present.
        if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        }
    }
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool readOneRow(png_structp png, png_bytep row)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_row(png, row, nullptr);
    return true;
}

bool readAllRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

bool readEnd(png_structp png)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_end(png, nullptr);
    return true;
}

} // namespace

PngRowReader::PngRowReader() : job_(new Job) {}

PngRowReader::~PngRowReader()
{
    delete job_;
}

// Creates the structures, reads the header, and records the size and, for palette images, the
// palette with its alpha. It then sets up transforms and checks the row layout; it must succeed
// before readRow is called.
bool PngRowReader::start(std::FILE* file, int signatureBytes, std::string& error)
{
    job_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, static_cast<PngErrorSlot*>(job_),
                                       onPngError, onPngWarning);
    if (job_->png) {
        job_->info = png_create_info_struct(job_->png);
    }
    if (!job_->png || !job_->info) {
        error = "libpng could not start";
        return false;
    }
    if (!readHeader(job_->png, job_->info, file, signatureBytes)) {
        error = job_->error;
        return false;
    }
    png_structp png = job_->png;
    png_infop info = job_->info;
    width_ = static_cast<std::int32_t>(png_get_image_width(png, info));
    height_ = static_cast<std::int32_t>(png_get_image_height(png, info));
    indexed_ = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (indexed_) {
        bitDepth_ = png_get_bit_depth(png, info);
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_get_tRNS(png, info, &alpha, &alphaCount, nullptr);
        }
        for (int i = 0; i < count; ++i) {
            // Entries past the tRNS count are opaque; alpha goes in the top byte of Rgba.
            const Rgba a = alpha && i < alphaCount ? alpha[i] : 0xFF;
            palette_.push_back(rgb(entries[i].red, entries[i].green, entries[i].blue) | (a << 24));
        }
    }
    int passes = 1;
    if (!setUpTransforms(png, info, &passes)) {
        error = job_->error;
        return false;
    }
    rowBytes_ = png_get_rowbytes(png, info);
    // Palette rows are packed at the file depth, so width 10 at depth 4 gives 5 bytes; other rows
    // are 4 bytes per pixel. Any other layout is refused, so callers can size row buffers from
    // rowBytes.
    const std::size_t expected =
        indexed_ ? (static_cast<std::size_t>(width_) * static_cast<std::size_t>(bitDepth_) + 7) / 8
                 : static_cast<std::size_t>(width_) * 4;
    if (rowBytes_ != expected) {
        error = "the PNG's rows are not laid out as expected";
        return false;
    }
    // png_set_interlace_handling reports more than one pass only for an interlaced image.
    interlaced_ = passes > 1;
    return true;
}

// `row` must hold rowBytes bytes. Each call gives the next row, top to bottom; after `height`
// calls it fails.
bool PngRowReader::readRow(std::uint8_t* row, std::string& error)
{
    if (nextRow_ >= height_) {
        error = "no rows left";
        return false;
    }
    if (!interlaced_) {
        if (!readOneRow(job_->png, row)) {
            error = job_->error;
            return false;
        }
    } else {
        // Interlaced rows are known only after every pass, so the first call decodes the whole
        // image into whole_, which costs rowBytes × height bytes. Later calls copy from that
        // buffer.
        if (whole_.empty()) {
            whole_.resize(rowBytes_ * static_cast<std::size_t>(height_));
            std::vector<png_bytep> rows(static_cast<std::size_t>(height_));
            for (std::size_t y = 0; y < rows.size(); ++y) {
                rows[y] = whole_.data() + y * rowBytes_;
            }
            if (!readAllRows(job_->png, rows.data())) {
                error = job_->error;
                return false;
            }
        }
        std::memcpy(row, whole_.data() + static_cast<std::size_t>(nextRow_) * rowBytes_, rowBytes_);
    }
    if (!indexed_) {
        if constexpr (std::endian::native == std::endian::big) {
            // Rows hold bytes red, green, blue, alpha; Rgba keeps red in the low byte.
            for (std::size_t i = 0; i + 3 < rowBytes_; i += 4) {
                std::swap(row[i], row[i + 3]);
                std::swap(row[i + 1], row[i + 2]);
            }
        }
    }
    ++nextRow_;
    return true;
}

// Reads the chunks after the image data; it belongs after every row has been read.
bool PngRowReader::finish(std::string& error)
{
    if (!readEnd(job_->png)) {
        error = job_->error;
        return false;
    }
    return true;
}

// Fewer than eight bytes never match.
bool isPngSignature(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool writeIndexedPng(std::int32_t width, std::int32_t height, std::span<const Colour> palette,
                     const std::function<const std::uint8_t*(std::int32_t y)>& rowIndices,
                     const std::function<bool(const std::uint8_t*, std::size_t)>& sink,
                     std::string& error)
{
    // A palette of 1 to 16 colours keeps the depth at 1, 2 or 4.
    if (width <= 0 || height <= 0 || palette.empty() || palette.size() > 16) {
        error = "the picture has no pixels or no usable palette";
        return false;
    }
    WriteJob job;
    job.sink = &sink;
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, static_cast<PngErrorSlot*>(&job),
                                      onPngError, onPngWarning);
    if (job.png) {
        job.info = png_create_info_struct(job.png);
    }
    if (!job.png || !job.info) {
        error = "libpng could not start";
        return false;
    }
    if (!runWrite(&job, width, height, palette, &rowIndices)) {
        error = job.error;
        return false;
    }
    return true;
}

std::optional<SheetImage> readPngFile(const std::string& path, std::string& error)
{
    // The file is closed on every return.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        error = "cannot open the file";
        return std::nullopt;
    }
    PngRowReader reader;
    // Zero signature bytes: libpng reads and checks the signature itself.
    if (!reader.start(file.get(), 0, error)) {
        return std::nullopt;
    }
    SheetImage image;
    image.width = reader.width();
    image.height = reader.height();
    image.indexed = reader.indexed();
    image.palette = reader.palette();
    const auto pixels =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    std::vector<std::uint8_t> row(reader.rowBytes());
    if (image.indexed) {
        image.indices.resize(pixels);
    } else {
        image.colours.resize(pixels);
    }
    const int depth = reader.bitDepth();
    for (std::int32_t y = 0; y < image.height; ++y) {
        if (!reader.readRow(row.data(), error)) {
            return std::nullopt;
        }
        for (std::int32_t x = 0; x < image.width; ++x) {
            if (image.indexed) {
                // Unpacks from the high bits first; at depth 2, x = 5 reads byte 1 with shift 8 −
                // 2 × 2 = 4.
                const int perByte = 8 / depth;
                const unsigned byte = row[static_cast<std::size_t>(x / perByte)];
                const int shift = 8 - depth * (x % perByte + 1);
                image.indices[image.at(x, y)] =
                    static_cast<std::uint8_t>((byte >> shift) & ((1u << depth) - 1u));
            } else {
                // Copies the four bytes readRow laid out in Rgba order.
                std::memcpy(&image.colours[image.at(x, y)], row.data() + 4 * x, 4);
            }
        }
    }
    // Trailing chunks are checked too, so a file that is damaged after its pixels still fails.
    if (!reader.finish(error)) {
        return std::nullopt;
    }
    return image;
}

} // namespace tess::sheet
