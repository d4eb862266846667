#include "sheet/sheet_source.h"

#include "core/file_system.h"
#include "exchange/bmp_reader.h"
#include "sheet/sheet_files.h"

#include <cstring>
#include <optional>

namespace tess::sheet {

namespace {

// BMP sheets are read whole; anything this large cannot be the picture of a ROM's tiles.
constexpr std::int64_t maxBmpFileSize = std::int64_t{1} << 34;

bool isBmpSignature(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

// The size a BMP's header claims, put to the bounds before its pixels are read.
std::optional<std::string> bmpRefusal(std::span<const std::uint8_t> header,
                                      const SheetBounds& bounds)
{
    const auto decoded = decodeBmpHeader(header);
    if (!bounds.refusal || !decoded || decoded->width <= 0 || decoded->height == 0) {
        return std::nullopt; // the reader says what is wrong with it
    }
    return bounds.refusal(decoded->width, decoded->rows());
}

} // namespace

Outcome SheetSource::open(const std::string& path, const SheetBounds& bounds)
{
    // Opening does not block, so that naming a FIFO cannot hang the tool; only plain files are
    // read.
    int openError = 0;
    file_.reset(openFileStream(path, openError));
    if (!file_) {
        const std::string reason = openError != 0 ? std::strerror(openError) : "not a plain file";
        return {exitFailedIo, path + ": cannot read the file: " + reason};
    }
    // Enough for a BMP's headers; a PNG goes on from its eight-byte signature.
    std::uint8_t start[bmpHeaderSize];
    const std::size_t got = std::fread(start, 1, sizeof start, file_.get());
    if (std::ferror(file_.get())) {
        return {exitFailedIo, path + ": cannot read the file"};
    }
    const std::span<const std::uint8_t> head(start, got);
    std::string error;
    if (isPngSignature(head)) {
        if (std::fseek(file_.get(), 8, SEEK_SET) != 0) {
            return {exitFailedIo, path + ": cannot read the file"};
        }
        const bool started = png_.start(file_.get(), 8, bounds, error);
        return startPng(path, started, error);
    }
    if (!isBmpSignature(head)) {
        return {exitBadInput, path + ": the file is neither a PNG nor a BMP"};
    }
    file_.reset();
    if (auto refused = bmpRefusal(head, bounds)) {
        return {exitBadInput, path + ": " + *refused};
    }
    ReadFailure why;
    const auto bytes = readWholeFile(path, maxBmpFileSize, why);
    if (!bytes) {
        return {why.tooLarge ? exitBadInput : exitFailedIo,
                path + ": cannot read the file: " + why.reason};
    }
    return takeBmp(path, *bytes);
}

Outcome SheetSource::openBytes(const std::string& name, std::span<const std::uint8_t> bytes,
                               const SheetBounds& bounds)
{
    std::string error;
    if (isPngSignature(bytes)) {
        const bool started = png_.start(bytes, 8, bounds, error);
        return startPng(name, started, error);
    }
    if (!isBmpSignature(bytes)) {
        return {exitBadInput, name + ": the file is neither a PNG nor a BMP"};
    }
    if (auto refused = bmpRefusal(bytes, bounds)) {
        return {exitBadInput, name + ": " + *refused};
    }
    return takeBmp(name, bytes);
}

Outcome SheetSource::startPng(const std::string& name, bool started, const std::string& error)
{
    if (!started) {
        return {png_.outOfMemory() ? exitFailedIo : exitBadInput, name + ": " + error};
    }
    rows_.width = png_.width();
    rows_.height = png_.height();
    rows_.indexed = png_.indexed();
    rows_.bitDepth = png_.bitDepth();
    rows_.palette = png_.palette();
    rows_.rowBytes = png_.rowBytes();
    rows_.readRow = [this](std::uint8_t* row, std::string& e) { return png_.readRow(row, e); };
    rows_.finish = [this](std::string& e) { return png_.finish(e); };
    rows_.outOfMemory = [this] { return png_.outOfMemory(); };
    return {};
}

Outcome SheetSource::takeBmp(const std::string& path, std::span<const std::uint8_t> bytes)
{
    BmpHolder holder;
    const BmpReadStatus status = readBmpBytes(holder, bytes);
    if (status != BmpReadStatus::Ok) {
        return {exitBadInput, path + ": " + std::string(describeBmpReadStatus(status))};
    }
    bmp_ = std::move(*holder);
    // The program's reader takes a file whose pixel data stops early and reads the rest as
    // white; a sheet must hold every pixel it claims.
    if (static_cast<std::int64_t>(bmp_.pixels.size()) < bmp_.pixelDataSize()) {
        return {exitBadInput, path + ": the BMP file ends before its pixels do"};
    }
    rows_.width = bmp_.width;
    rows_.height = bmp_.rows();
    rows_.rowBytes = static_cast<std::size_t>(bmp_.width) * 4;
    rows_.readRow = [this](std::uint8_t* row, std::string&) {
        const std::int32_t fromBottom = bmp_.rows() - 1 - nextBmpRow_++;
        for (std::int32_t x = 0; x < bmp_.width; ++x) {
            const Rgba colour = rgbaOf(bmp_.pixel(x, fromBottom));
            std::memcpy(row + 4 * static_cast<std::size_t>(x), &colour, 4);
        }
        return true;
    };
    return {};
}

} // namespace tess::sheet
