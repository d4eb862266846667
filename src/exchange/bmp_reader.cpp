/*
 * Reads a 24-bit BMP from either a memory span or an open file, through one ByteSource interface.
 * readFrom takes at most the first 54 bytes, and decodeBmpHeader turns them into a BmpImage from
 * either a core header or an information header. The record is then checked field by field, each
 * rejection giving its own BmpReadStatus, before any pixel bytes are read. The holder is emptied
 * first and filled only on Ok. A wrong depth also writes a text dump of the header to the error
 * log path, when one is given. describeBmpReadStatus gives the user-facing text for each status.
 */
#include "exchange/bmp_reader.h"

#include "core/file_system.h"
#include "exchange/safe_files.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tess {

namespace {

// Where the reader takes its bytes from: memory or an open file.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::int64_t size() const = 0;
    // Fills `out` with `count` bytes from `offset`; false on a read failure.
    virtual bool read(std::int64_t offset, std::uint8_t* out, std::size_t count) = 0;
};

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    bool read(std::int64_t offset, std::uint8_t* out, std::size_t count) override
    {
        if (count > 0) {
            // No bounds are checked here. readFrom asks only for bytes below size(), at 0 and at
            // dataOffset, and a zero count skips the pointer arithmetic when dataOffset lies past
            // the end.
            std::memcpy(out, bytes_.data() + offset, count);
        }
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes_;
};

class FileSource : public ByteSource {
  public:
    explicit FileSource(InputFile& file) : file_(file) {}
    std::int64_t size() const override { return file_.size(); }
    bool read(std::int64_t offset, std::uint8_t* out, std::size_t count) override
    {
        return file_.readAt(offset, out, count);
    }

  private:
    InputFile& file_;
};

std::uint32_t u32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t i32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(u32(p));
}

std::int32_t u16(const std::uint8_t* p)
{
    // The result is 0..65535, so a core header's width and height are never negative and its
    // pictures are always bottom-up.
    return static_cast<std::int32_t>(p[0] | (p[1] << 8));
}

// How many bytes the headers take, as far as the bytes tell: 54, or 26 for a core header.
std::int32_t bmpHeadersLength(std::span<const std::uint8_t> bytes)
{
    // Eighteen bytes are needed to see the information-header size. Shorter input is assumed to
    // need 54 and fails in decodeBmpHeader.
    const bool core = bytes.size() >= static_cast<std::size_t>(bmpFileHeaderSize + 4) &&
                      i32(bytes.data() + bmpFileHeaderSize) == bmpCoreHeaderSize;
    return core ? bmpFileHeaderSize + bmpCoreHeaderSize : bmpHeaderSize;
}

BmpReadStatus readFrom(ByteSource& source, BmpHolder& holder, const std::string& errorLogPath)
{
    holder.reset();
    // The information header's size, right after the file header, says how long the headers are.
    std::uint8_t header[bmpHeaderSize];
    // A negative size clamps to 0 and a large file to 54, so the stack buffer is never overrun.
    const auto available = static_cast<std::size_t>(
        std::clamp<std::int64_t>(source.size(), 0, std::int64_t{bmpHeaderSize}));
    if (available < bmpFileHeaderSize + 4) {
        return BmpReadStatus::TruncatedHeader;
    }
    if (!source.read(0, header, available)) {
        return BmpReadStatus::ReadError;
    }
    // A core-header file of 26 to 53 bytes decodes; an information header needs all 54 bytes.
    const std::optional<BmpImage> decoded = decodeBmpHeader(std::span(header, available));
    if (!decoded) {
        return BmpReadStatus::TruncatedHeader;
    }
    BmpImage image = *decoded;
    if (image.bitsPerPixel != 24) {
        if (!errorLogPath.empty()) {
            writeBmpHeaderDump(image, errorLogPath);
        }
        return BmpReadStatus::WrongDepth;
    }
    // Only the 12-byte core header or headers of 40 bytes or more pass. Only the first 40 bytes of
    // a longer header are decoded, and dataOffset still locates the pixels. The core path sets
    // compression to 0.
    if ((image.infoHeaderSize != bmpCoreHeaderSize && image.infoHeaderSize < bmpInfoHeaderSize) ||
        image.compression != 0) {
        return BmpReadStatus::UnsupportedHeader;
    }
    // INT32_MIN has no positive negation, so it is rejected here even though rows() would map it.
    if (image.width <= 0 || image.height == 0 ||
        image.height == std::numeric_limits<std::int32_t>::min()) {
        return BmpReadStatus::BadDimensions;
    }
    // Checked before anything is allocated: the sizes must fit the 32-bit counts of the record.
    const std::int64_t dataSize = image.pixelDataSize();
    // This also keeps byteCount below in range, since width * rows * 3 never exceeds stride *
    // rows.
    if (dataSize > std::numeric_limits<std::int32_t>::max()) {
        return BmpReadStatus::TooLarge;
    }
    // The sum is done in 64 bits, so a huge infoHeaderSize cannot wrap. Pixel data may not start
    // inside the headers.
    if (image.dataOffset < std::int64_t{bmpFileHeaderSize} + image.infoHeaderSize) {
        return BmpReadStatus::BadDataOffset;
    }
    image.byteCount = image.width * image.rows() * 3;
    // Only the bytes the file holds are kept; the rest of the picture reads as 255.
    const std::int64_t stored64 = std::max<std::int64_t>(0, source.size() - image.dataOffset);
    const auto stored = static_cast<std::size_t>(std::min(stored64, dataSize));
    image.pixels.resize(stored);
    if (!source.read(image.dataOffset, image.pixels.data(), stored)) {
        return BmpReadStatus::ReadError;
    }
    // The holder is filled only here, after every check and read has passed.
    holder = std::move(image);
    return BmpReadStatus::Ok;
}

void appendLine(std::string& out, const char* label, std::int64_t value)
{
    out += label;
    out += std::to_string(value);
    out += '\n';
}

} // namespace

std::string_view describeBmpReadStatus(BmpReadStatus status)
{
    switch (status) {
    case BmpReadStatus::Ok:
        return "The bitmap was read.";
    case BmpReadStatus::CannotOpen:
        return "The file could not be opened.";
    case BmpReadStatus::ReadError:
        return "The file could not be read.";
    case BmpReadStatus::TruncatedHeader:
        return "The file is too short to be a bitmap.";
    case BmpReadStatus::WrongDepth:
        return "Only 24-bit bitmaps can be read.";
    case BmpReadStatus::UnsupportedHeader:
        return "The bitmap is compressed or has a header this program does not know.";
    case BmpReadStatus::BadDimensions:
        return "The bitmap's width or height is not valid.";
    case BmpReadStatus::TooLarge:
        return "The bitmap is too large.";
    case BmpReadStatus::BadDataOffset:
        return "The bitmap's pixel data offset is not valid.";
    }
    // Reached only for a value outside the listed enumerators.
    return "The file could not be read.";
}

std::optional<BmpImage> decodeBmpHeader(std::span<const std::uint8_t> bytes)
{
    const std::int32_t length = bmpHeadersLength(bytes);
    if (bytes.size() < static_cast<std::size_t>(length)) {
        return std::nullopt;
    }
    const std::uint8_t* p = bytes.data();
    BmpImage image;
    image.tag[0] = static_cast<char>(p[0]);
    image.tag[1] = static_cast<char>(p[1]);
    image.fileSize = i32(p + 2);
    image.reserved = u32(p + 6);
    image.dataOffset = i32(p + 10);
    image.infoHeaderSize = i32(p + 14);
    // The core header's four fields are 16-bit, at offsets 18 to 24. The fields it lacks are
    // zeroed, and coloursUsed and importantColours keep their zero defaults.
    if (image.infoHeaderSize == bmpCoreHeaderSize) {
        image.width = u16(p + 18);
        image.height = u16(p + 20);
        image.planes = u16(p + 22);
        image.bitsPerPixel = u16(p + 24);
        image.compression = 0;
        image.imageSize = 0;
        image.horizontalResolution = 0;
        image.verticalResolution = 0;
        return image;
    }
    image.width = i32(p + 18);
    image.height = i32(p + 22);
    image.planes = u16(p + 26);
    image.bitsPerPixel = u16(p + 28);
    image.compression = u32(p + 30);
    image.imageSize = u32(p + 34);
    image.horizontalResolution = i32(p + 38);
    image.verticalResolution = i32(p + 42);
    image.coloursUsed = u32(p + 46);
    image.importantColours = u32(p + 50);
    return image;
}

BmpReadStatus readBmpBytes(BmpHolder& holder, std::span<const std::uint8_t> bytes,
                           const std::string& errorLogPath)
{
    MemorySource source(bytes);
    return readFrom(source, holder, errorLogPath);
}

BmpReadStatus readBmpFile(BmpHolder& holder, const std::string& path,
                          const std::string& errorLogPath)
{
    // Only plain files are read; opening does not block, so a named pipe cannot stall us.
    InputFile file(path);
    // Folders, devices and pipes are refused, as is a size that cannot be determined.
    if (!file.isOpen() || !file.isRegular() || file.size() < 0) {
        return BmpReadStatus::CannotOpen;
    }
    FileSource source(file);
    return readFrom(source, holder, errorLogPath);
}

std::string bmpHeaderDump(const BmpImage& header)
{
    std::string out = "Bitmap Tag: ";
    out += header.tag[0];
    out += header.tag[1];
    out += '\n';
    appendLine(out, "File Size: ", header.fileSize);
    appendLine(out, "DataOffsetToRaster: ", header.dataOffset);
    appendLine(out, "Planes: ", header.planes);
    appendLine(out, "Width: ", header.width);
    appendLine(out, "Height: ", header.height);
    appendLine(out, "Bits per pixel: ", header.bitsPerPixel);
    // The casts print values above INT32_MAX as negative numbers.
    appendLine(out, "Compression type: ", static_cast<std::int32_t>(header.compression));
    appendLine(out, "Image Size: ", static_cast<std::int32_t>(header.imageSize));
    return out;
}

bool writeBmpHeaderDump(const BmpImage& header, const std::string& logPath)
{
    const std::size_t slash = logPath.rfind('/');
    // The parent folders of the log are created first, readable only by the owner. A path whose
    // only slash is its first character needs no folder.
    if (slash != std::string::npos && slash > 0 &&
        !makeDirectories(logPath.substr(0, slash), 0700)) {
        return false;
    }
    const std::string text = bmpHeaderDump(header);
    return writeFileAtomically(
        logPath, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace tess
