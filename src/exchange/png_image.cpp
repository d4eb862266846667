/*
 * Wraps libpng for reading any PNG and for writing paletted ones. Reading goes through
 * PngRowReader. start reads the header through a custom read function over a FILE or a byte span,
 * applies the caller's bounds, keeps the palette with its alpha, and sets transforms so that
 * non-palette pictures arrive as 4-byte RGBA rows. readRow then hands out rows in order, and
 * finish reads the chunks after the pixels. readPngFile and readPngBytes drive a reader through
 * readRest into a PngImage. writeIndexedPng packs index rows to the smallest depth that holds the
 * palette and streams them to a sink.
 */
#include "exchange/png_image.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace tess {

namespace {

// libpng reports errors by a long jump back to the setjmp of the function that called it. Every
// C++ object that changes while libpng runs therefore lives in a job object, never in the jumping
// function's own frame, and the job frees the libpng structures on every way out.
struct PngErrorSlot {
    // The message onPngError stores. failure() and outOfMemory() read it, and writeIndexedPng
    // returns it as it is.
    std::string error;
};

// The error pointer given at creation must be a PngErrorSlot. The jump lands in whichever step
// function set the jump buffer last.
[[noreturn]] void onPngError(png_structp png, png_const_charp message)
{
    static_cast<PngErrorSlot*>(png_get_error_ptr(png))->error = message ? message : "libpng error";
    png_longjmp(png, 1);
}

// Warnings are dropped.
void onPngWarning(png_structp, png_const_charp) {}

struct WriteJob : PngErrorSlot {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Borrowed from writeIndexedPng's caller and valid only during that call.
    const std::function<bool(const std::uint8_t*, std::size_t)>* sink = nullptr;
    // One packed row, reused for every row of the picture.
    std::vector<std::uint8_t> packed;
    ~WriteJob() { png_destroy_write_struct(&png, &info); }
};

void onPngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* job = static_cast<WriteJob*>(png_get_io_ptr(png));
    // A false from the sink becomes a libpng error, so runWrite returns false with this message.
    if (!(*job->sink)(data, length)) {
        png_error(png, "the file cannot be written");
    }
}

// Nothing to flush: the sink already has every byte handed to it.
void onPngFlush(png_structp) {}

// Smallest PNG depth that holds every index: 1 or 2 entries give 1 bit, 3 to 4 give 2, 5 to 16
// give 4, and more give 8.
int bitDepthFor(std::size_t paletteSize)
{
    return paletteSize <= 2 ? 1 : paletteSize <= 4 ? 2 : paletteSize <= 16 ? 4 : 8;
}

// Packs a row of indices into `depth`-bit pixels, the leftmost pixel in the high bits.
void packRow(const std::uint8_t* indices, std::int32_t width, int depth, std::uint8_t* out)
{
    // At depth 2 this gives 4 pixels per byte and mask 3; a width of 10 gives 8 whole pixels.
    const int perByte = 8 / depth;
    const auto mask = static_cast<unsigned>((1u << depth) - 1u);
    const std::int32_t whole = width / perByte * perByte;
    std::int32_t x = 0;
    // A dedicated two-pixel loop; the general loop would produce the same bytes.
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
    // Fills the last partial byte, with absent pixels as zero bits. Width 10 at depth 2 ends with
    // pixels 8 and 9, then four zero bits.
    if (x < width) {
        unsigned byte = 0;
        for (int k = 0; k < perByte; ++k) {
            byte = (byte << depth) | (x + k < width ? indices[x + k] & mask : 0u);
        }
        *out = static_cast<std::uint8_t>(byte);
    }
}

bool runWrite(WriteJob* job, std::int32_t width, std::int32_t height,
              std::span<const Colour> palette,
              const std::function<const std::uint8_t*(std::int32_t)>* rowIndices)
{
    // Catches errors from every call below, sink failures included. The job's destructor frees the
    // structures afterwards.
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
    // Large enough because writeIndexedPng refuses palettes of more than 256 entries.
    png_color entries[256];
    for (std::size_t i = 0; i < palette.size(); ++i) {
        entries[i] = {redOf(palette[i]), greenOf(palette[i]), blueOf(palette[i])};
    }
    png_set_PLTE(job->png, job->info, entries, static_cast<int>(palette.size()));
    png_write_info(job->png, job->info);
    // Bytes per packed row, rounded up: width 10 at depth 2 is 20 bits, which is 3 bytes.
    job->packed.resize(static_cast<std::size_t>((std::int64_t{width} * depth + 7) / 8));
    for (std::int32_t y = 0; y < height; ++y) {
        // Each row from the caller must hold width indices. Bits above the depth are masked off.
        packRow((*rowIndices)(y), width, depth, job->packed.data());
        png_write_row(job->png, job->packed.data());
    }
    png_write_end(job->png, job->info);
    return true;
}

} // namespace

// The bytes come from an open file or from memory, through our own reading function, so that a
// file that ends early is told apart from one that is damaged.
struct PngRowReader::Job : PngErrorSlot {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // When set, bytes come from the file; otherwise from `bytes`, starting at `at`.
    std::FILE* file = nullptr;
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    // Set only when a read runs out of bytes, so failure() can report a short file rather than
    // damage.
    bool cutShort = false;
    ~Job() { png_destroy_read_struct(&png, &info, nullptr); }

    bool take(std::uint8_t* out, std::size_t length)
    {
        if (file) {
            return std::fread(out, 1, length, file) == length;
        }
        // The subtraction cannot wrap because `at` never passes the size.
        if (bytes.size() - at < length) {
            return false;
        }
        std::memcpy(out, bytes.data() + at, length);
        at += length;
        return true;
    }

    // The next `length` bytes without taking them; false when there are fewer.
    bool peek(std::uint8_t* out, std::size_t length)
    {
        if (!file) {
            // The comma expression copies the bytes and then yields true.
            return bytes.size() - at >= length &&
                   (std::memcpy(out, bytes.data() + at, length), true);
        }
        // Reads ahead and seeks back, so libpng still receives these bytes. A failed ftell or seek
        // counts as no peek.
        const long start = std::ftell(file);
        const bool got = start >= 0 && std::fread(out, 1, length, file) == length;
        return std::fseek(file, start, SEEK_SET) == 0 && got;
    }
};

namespace {

void onPngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* job = static_cast<PngRowReader::Job*>(png_get_io_ptr(png));
    // This is the only way bytes reach libpng here, so any shortage is reported as a cut-short
    // file.
    if (!job->take(out, length)) {
        job->cutShort = true;
        png_error(png, "the file ends early");
    }
}

// Each step that calls libpng has its own landing place for libpng's long jump.
bool readHeader(PngRowReader::Job* job, int signatureBytes, const PngBounds& bounds)
{
    png_structp png = job->png;
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, job, onPngRead);
    // Tells libpng how many signature bytes were already consumed before reading resumes.
    png_set_sig_bytes(png, signatureBytes);
    // No larger picture than the caller takes: libpng checks the header against these before it
    // allocates anything of the picture's size.
    png_set_user_limits(png, static_cast<png_uint_32>(std::max(bounds.maxWidth, 1)),
                        static_cast<png_uint_32>(std::max(bounds.maxHeight, 1)));
    // Only the header, palette, transparency and pixels matter here. Every other chunk is passed
    // over unread: libpng reads the ones it knows (suggested palettes, profiles, texts) whole,
    // allocated at the size they claim before a byte of them is there, so a fifty-byte file could
    // ask for 2 GB.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, job->info);
    return true;
}

bool setUpTransforms(png_structp png, png_infop info, int* passes)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // Non-palette pictures become 8-bit RGBA. Low depths and tRNS are expanded to bytes and alpha,
    // 16-bit samples are stripped, grey becomes RGB, and opaque 0xFF is added when there is no
    // alpha. Palette pictures stay packed indices at their own depth.
    const int colourType = png_get_color_type(png, info);
    if (colourType != PNG_COLOR_TYPE_PALETTE) {
        png_set_expand(png);
        if (png_get_bit_depth(png, info) == 16) {
            png_set_strip_16(png);
        }
        if (!(colourType & PNG_COLOR_MASK_COLOR)) {
            png_set_gray_to_rgb(png);
        }
        if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        }
    }
    *passes = png_set_interlace_handling(png);
    // Without this, png_get_rowbytes would report the untransformed row size.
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
    // Decodes every pass of an interlaced picture into the given rows at once.
    png_read_image(png, rows);
    return true;
}

bool readEnd(png_structp png)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // Reads past the pixels to the end chunk, so a file cut after its pixels still fails here.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

PngRowReader::PngRowReader() : job_(new Job) {}

PngRowReader::~PngRowReader()
{
    // Deleting the job also frees libpng's structures.
    delete job_;
}

bool PngRowReader::start(std::FILE* file, int signatureBytes, const PngBounds& bounds,
                         std::string& error)
{
    // The reader does not close the file; the caller keeps it open until finish.
    job_->file = file;
    return start(signatureBytes, bounds, error);
}

bool PngRowReader::start(std::span<const std::uint8_t> bytes, int signatureBytes,
                         const PngBounds& bounds, std::string& error)
{
    job_->bytes = bytes;
    // Skips the signature bytes already checked, clamped to 0 to 8. readPngBytes passes 8, so
    // reading begins at the first chunk.
    job_->at = static_cast<std::size_t>(std::clamp<int>(signatureBytes, 0, 8));
    if (bytes.size() < job_->at) {
        error = "the PNG file is cut short";
        return false;
    }
    return start(signatureBytes, bounds, error);
}

bool PngRowReader::outOfMemory() const
{
    // An out-of-memory report is recognised by its exact text, in either capitalisation.
    return job_->error == "Out of Memory" || job_->error == "Out of memory";
}

std::string PngRowReader::failure() const
{
    // A short read also raises a libpng error, so cutShort is checked first.
    if (job_->cutShort) {
        return "the PNG file is cut short";
    }
    if (outOfMemory()) {
        return "not enough memory to read the PNG file";
    }
    return "the PNG file is damaged (" + job_->error + ")";
}

bool PngRowReader::start(int signatureBytes, const PngBounds& bounds, std::string& error)
{
    // The job is passed as its PngErrorSlot base, so the cast in onPngError matches.
    job_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, static_cast<PngErrorSlot*>(job_),
                                       onPngError, onPngWarning);
    if (job_->png) {
        job_->info = png_create_info_struct(job_->png);
    }
    if (!job_->png || !job_->info) {
        error = "libpng could not start";
        return false;
    }
    // The header's size is put to the caller before libpng reads it: a size refused is told as
    // the caller words it, not as a damaged header.
    std::uint8_t header[16];
    // The 16 bytes ahead are read as a chunk's length, type, width and height. The early check
    // applies only when they form an IHDR chunk, which happens when the signature was already
    // consumed.
    if (bounds.refusal && job_->peek(header, sizeof header) &&
        std::memcmp(header + 4, "IHDR", 4) == 0) {
        // Big-endian, built in 64 bits so a set top bit stays positive: 00 00 01 00 gives 256.
        const auto big = [](const std::uint8_t* p) {
            return std::int64_t{p[0]} << 24 | std::int64_t{p[1]} << 16 | std::int64_t{p[2]} << 8 |
                   std::int64_t{p[3]};
        };
        if (auto refused = bounds.refusal(big(header + 8), big(header + 12))) {
            error = *refused;
            return false;
        }
    }
    if (!readHeader(job_, signatureBytes, bounds)) {
        error = failure();
        return false;
    }
    png_structp png = job_->png;
    png_infop info = job_->info;
    width_ = static_cast<std::int32_t>(png_get_image_width(png, info));
    height_ = static_cast<std::int32_t>(png_get_image_height(png, info));
    // Asked again with libpng's values, covering the case where the early peek did not apply.
    if (bounds.refusal) {
        if (auto refused = bounds.refusal(width_, height_)) {
            error = *refused;
            return false;
        }
    }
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
            // An entry without a tRNS value is opaque; alpha goes in the top byte.
            const Rgba a = alpha && i < alphaCount ? alpha[i] : 0xFF;
            palette_.push_back(rgb(entries[i].red, entries[i].green, entries[i].blue) | (a << 24));
        }
    }
    int passes = 1;
    if (!setUpTransforms(png, info, &passes)) {
        error = failure();
        return false;
    }
    rowBytes_ = png_get_rowbytes(png, info);
    // Indexed rows stay packed (width 10 at 4 bits is 5 bytes); other rows hold 4 bytes per pixel.
    // Any other size is a layout readRest cannot unpack.
    const std::size_t expected =
        indexed_ ? (static_cast<std::size_t>(width_) * static_cast<std::size_t>(bitDepth_) + 7) / 8
                 : static_cast<std::size_t>(width_) * 4;
    if (rowBytes_ != expected) {
        error = "the PNG's rows are not laid out as expected";
        return false;
    }
    // libpng reports one pass for a picture that is not interlaced.
    interlaced_ = passes > 1;
    return true;
}

bool PngRowReader::readRow(std::uint8_t* row, std::string& error)
{
    // nextRow_ counts the rows already handed out, up to height_.
    if (nextRow_ >= height_) {
        error = "no rows left";
        return false;
    }
    if (!interlaced_) {
        if (!readOneRow(job_->png, row)) {
            error = failure();
            return false;
        }
    } else {
        // The first call decodes the whole picture, rowBytes_ times height_ bytes, into whole_.
        // Later calls copy from it.
        if (whole_.empty()) {
            whole_.resize(rowBytes_ * static_cast<std::size_t>(height_));
            std::vector<png_bytep> rows(static_cast<std::size_t>(height_));
            for (std::size_t y = 0; y < rows.size(); ++y) {
                rows[y] = whole_.data() + y * rowBytes_;
            }
            if (!readAllRows(job_->png, rows.data())) {
                error = failure();
                return false;
            }
        }
        std::memcpy(row, whole_.data() + static_cast<std::size_t>(nextRow_) * rowBytes_, rowBytes_);
    }
    // Indexed rows are handed out packed, as read.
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

bool PngRowReader::finish(std::string& error)
{
    // Meant to be called after the last row.
    if (!readEnd(job_->png)) {
        error = failure();
        return false;
    }
    return true;
}

bool isPngSignature(std::span<const std::uint8_t> bytes)
{
    // All 8 signature bytes must be present; fewer is not a PNG.
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool writeIndexedPng(std::int32_t width, std::int32_t height, std::span<const Colour> palette,
                     const std::function<const std::uint8_t*(std::int32_t y)>& rowIndices,
                     const std::function<bool(const std::uint8_t*, std::size_t)>& sink,
                     std::string& error)
{
    // Checked before libpng starts. More than 256 entries would not fit 8-bit indices.
    if (width <= 0 || height <= 0 || palette.empty() || palette.size() > 256) {
        error = "the picture has no pixels or no usable palette";
        return false;
    }
    // The job lives in this frame, above runWrite's setjmp, so a long jump never skips its
    // destructor.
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
        // Either libpng's message or the sink's "the file cannot be written".
        error = job.error;
        return false;
    }
    return true;
}

namespace {

// The rows of a started reader, unpacked into one index or one colour per pixel.
std::optional<PngImage> readRest(PngRowReader& reader, std::string& error)
{
    PngImage image;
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
                // Indices come from the high bits first. At depth 2, x 5 is in byte 1 at shift 8 -
                // 2 * (1 + 1) = 4.
                const int perByte = 8 / depth;
                const unsigned byte = row[static_cast<std::size_t>(x / perByte)];
                const int shift = 8 - depth * (x % perByte + 1);
                image.indices[image.at(x, y)] =
                    static_cast<std::uint8_t>((byte >> shift) & ((1u << depth) - 1u));
            } else {
                // Copies one RGBA pixel, already in Rgba's byte order after readRow.
                std::memcpy(&image.colours[image.at(x, y)], row.data() + 4 * x, 4);
            }
        }
    }
    // The chunks after the pixels must also read cleanly, or no image is returned.
    if (!reader.finish(error)) {
        return std::nullopt;
    }
    return image;
}

} // namespace

std::optional<PngImage> readPngFile(const std::string& path, std::string& error,
                                    const PngBounds& bounds)
{
    // Declared before the reader, so the reader is destroyed first and the file closes after
    // libpng is done with it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        error = "cannot open the file";
        return std::nullopt;
    }
    PngRowReader reader;
    // No signature bytes are consumed, so libpng checks the signature itself.
    if (!reader.start(file.get(), 0, bounds, error)) {
        return std::nullopt;
    }
    return readRest(reader, error);
}

std::optional<PngImage> readPngBytes(std::span<const std::uint8_t> bytes, std::string& error,
                                     const PngBounds& bounds)
{
    // The signature is checked here, so the reader skips all 8 bytes.
    if (!isPngSignature(bytes)) {
        error = "the file is not a PNG";
        return std::nullopt;
    }
    PngRowReader reader;
    if (!reader.start(bytes, 8, bounds, error)) {
        return std::nullopt;
    }
    return readRest(reader, error);
}

} // namespace tess
