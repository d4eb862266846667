#include "exchange/bmp_reader.h"
#include "sheet/sheet_files.h"
#include "sheet/sheet_format.h"
#include "sheet/sheet_png.h"
#include "sheet/sheet_tool.h"
#include "tiles/tile_pixels.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess::sheet {

namespace {

constexpr std::uint8_t noIndex = 0xFF;
// BMP sheets are read whole; anything this large cannot be the picture of a ROM's tiles.
constexpr std::int64_t maxBmpFileSize = std::int64_t{1} << 34;

std::string hexColour(Rgba colour)
{
    char text[32];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu,
                  (colour >> 16) & 0xFFu);
    std::string out = text;
    if ((colour >> 24) != 0xFFu) {
        out += " with alpha " + std::to_string(colour >> 24);
    }
    return out;
}

// A sheet file as rows, top to bottom: palette indices packed at `bitDepth` bits with the file's
// palette, or 8-bit red, green, blue, alpha.
struct SheetRows {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool indexed = false;
    int bitDepth = 8;
    std::vector<Rgba> palette;
    std::size_t rowBytes = 0;
    std::function<bool(std::uint8_t*, std::string&)> readRow;
    std::function<bool(std::string&)> finish = [](std::string&) { return true; };
};

// The open sheet file: a PNG is read as it is decoded, a BMP whole through the program's reader.
class SheetSource {
  public:
    // Outcome status 0 when the rows are ready.
    Outcome open(const std::string& path)
    {
        // Non-blocking, so that naming a FIFO cannot hang the tool; only plain files are read.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            const std::string reason = fd < 0 ? std::strerror(errno) : "not a plain file";
            if (fd >= 0) {
                ::close(fd);
            }
            return {exitFailedIo, path + ": cannot read the file: " + reason};
        }
        file_.reset(::fdopen(fd, "rb"));
        if (!file_) {
            ::close(fd);
            return {exitFailedIo, path + ": cannot read the file"};
        }
        std::uint8_t signature[8];
        const std::size_t got = std::fread(signature, 1, sizeof signature, file_.get());
        if (std::ferror(file_.get())) {
            return {exitFailedIo, path + ": cannot read the file"};
        }
        std::string error;
        if (isPngSignature({signature, got})) {
            if (!png_.start(file_.get(), 8, error)) {
                return {exitBadInput, path + ": " + error};
            }
            rows_.width = png_.width();
            rows_.height = png_.height();
            rows_.indexed = png_.indexed();
            rows_.bitDepth = png_.bitDepth();
            rows_.palette = png_.palette();
            rows_.rowBytes = png_.rowBytes();
            rows_.readRow = [this](std::uint8_t* row, std::string& e) {
                return png_.readRow(row, e);
            };
            rows_.finish = [this](std::string& e) { return png_.finish(e); };
            return {};
        }
        if (got < 2 || signature[0] != 'B' || signature[1] != 'M') {
            return {exitBadInput, path + ": the file is neither a PNG nor a BMP"};
        }
        file_.reset();
        return openBmp(path);
    }

    SheetRows& rows() { return rows_; }

  private:
    Outcome openBmp(const std::string& path)
    {
        ReadFailure why;
        const auto bytes = readWholeFile(path, maxBmpFileSize, why);
        if (!bytes) {
            return {why.tooLarge ? exitBadInput : exitFailedIo,
                    path + ": cannot read the file: " + why.reason};
        }
        BmpHolder holder;
        const BmpReadStatus status = readBmpBytes(holder, *bytes);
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

    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, CloseFile> file_;
    PngRowReader png_;
    BmpImage bmp_;
    std::int32_t nextBmpRow_ = 0;
    SheetRows rows_;
};

// How many of the sheet's tiles go into the file; a message when the sheet's size or the count
// does not fit.
struct TileCount {
    std::int32_t written = 0;
    std::int32_t columns = 0;
};

std::optional<std::string> checkSheetSize(const SheetOptions& options, std::int32_t tileRows,
                                          std::int64_t room, std::int32_t offset,
                                          std::int32_t width, std::int32_t height, TileCount& count)
{
    if (width <= 0 || height <= 0 || width % 8 != 0 || height % tileRows != 0) {
        return "the sheet is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, not whole 8x" + std::to_string(tileRows) + " tiles";
    }
    const std::int64_t tiles = std::int64_t{width / 8} * (height / tileRows);
    if (options.count && *options.count > tiles) {
        return "--count " + std::to_string(*options.count) + " is more than the sheet's " +
               std::to_string(tiles) + " tiles";
    }
    const std::int64_t written = options.count ? *options.count : tiles;
    if (written > room) {
        return "the sheet's " + std::to_string(written) + " tiles from offset " +
               std::to_string(offset) + " run past the end of " + options.romPath + " (room for " +
               std::to_string(room) + ")";
    }
    count.written = static_cast<std::int32_t>(written);
    count.columns = width / 8;
    return std::nullopt;
}

// Turns rows of the sheet into the format's palette indices by colour: noIndex where a pixel's
// colour is none of the format's, and the first such pixel (top to bottom, left to right) named.
class ColourMapper {
  public:
    ColourMapper(const SheetRows& rows, const SheetFormat& format) : rows_(rows)
    {
        for (std::size_t i = 0; i < format.colours.size(); ++i) {
            colours_[i] = rgbaOf(format.colours[i]);
        }
        colourCount_ = format.colours.size();
        if (!rows.indexed) {
            return;
        }
        std::array<std::uint8_t, 256> byIndex;
        byIndex.fill(noIndex);
        for (std::size_t i = 0; i < rows.palette.size() && i < byIndex.size(); ++i) {
            byIndex[i] = indexOf(rows.palette[i]);
        }
        // One packed byte gives 8 / depth pixels at once.
        const int depth = rows.bitDepth;
        perByte_ = 8 / depth;
        for (unsigned byte = 0; byte < 256; ++byte) {
            std::uint64_t pixels = 0;
            for (int k = 0; k < perByte_; ++k) {
                const unsigned index =
                    depth == 8 ? byte : (byte >> (8 - depth * (k + 1))) & ((1u << depth) - 1u);
                pixels |= std::uint64_t{byIndex[index]} << (8 * k);
            }
            expand_[byte] = pixels;
        }
    }

    // Maps the first `used` pixels of row y into `out` (room for `used` + 8 bytes).
    void mapRow(const std::uint8_t* row, std::int32_t y, std::int32_t used, std::uint8_t* out)
    {
        if (rows_.indexed) {
            const std::int32_t bytes = (used + perByte_ - 1) / perByte_;
            for (std::int32_t b = 0; b < bytes; ++b) {
                std::memcpy(out + b * perByte_, &expand_[row[b]], 8);
            }
        } else {
            for (std::int32_t x = 0; x < used; ++x) {
                Rgba colour;
                std::memcpy(&colour, row + 4 * static_cast<std::size_t>(x), 4);
                if (colour != lastColour_ || lastIndex_ == noIndex) {
                    lastColour_ = colour;
                    lastIndex_ = indexOf(colour);
                }
                out[x] = lastIndex_;
            }
        }
        if (std::memchr(out, noIndex, static_cast<std::size_t>(used)) != nullptr) {
            noteBadPixels(row, y, used, out);
        }
    }

    std::int64_t badPixels() const { return badPixels_; }
    const std::string& firstBadPixel() const { return firstBad_; }

  private:
    std::uint8_t indexOf(Rgba colour) const
    {
        for (std::size_t i = 0; i < colourCount_; ++i) {
            if (colours_[i] == colour) {
                return static_cast<std::uint8_t>(i);
            }
        }
        return noIndex;
    }

    void noteBadPixels(const std::uint8_t* row, std::int32_t y, std::int32_t used,
                       const std::uint8_t* out)
    {
        for (std::int32_t x = 0; x < used; ++x) {
            if (out[x] != noIndex || badPixels_++ > 0) {
                continue;
            }
            std::string what;
            if (rows_.indexed) {
                const int depth = rows_.bitDepth;
                const unsigned index =
                    (row[x / perByte_] >> (8 - depth * (x % perByte_ + 1))) & ((1u << depth) - 1u);
                what = index < rows_.palette.size()
                           ? "is " + hexColour(rows_.palette[index])
                           : "uses palette index " + std::to_string(index) +
                                 ", which the PNG's palette does not have";
            } else {
                Rgba colour;
                std::memcpy(&colour, row + 4 * static_cast<std::size_t>(x), 4);
                what = "is " + hexColour(colour);
            }
            firstBad_ = "pixel x " + std::to_string(x) + ", y " + std::to_string(y) + " " + what;
        }
    }

    const SheetRows& rows_;
    std::array<Rgba, 16> colours_{};
    std::size_t colourCount_ = 0;
    int perByte_ = 1;
    std::array<std::uint64_t, 256> expand_{};
    Rgba lastColour_ = 0;
    std::uint8_t lastIndex_ = noIndex;
    std::int64_t badPixels_ = 0;
    std::string firstBad_;
};

} // namespace

Outcome insertSheet(const SheetOptions& options, std::string& report)
{
    Outcome failure;
    auto rom = readRom(options.romPath, failure);
    if (!rom) {
        return failure;
    }
    const auto size = static_cast<std::int64_t>(rom->size());
    const auto offset = firstTileOffset(options, size, failure);
    if (!offset) {
        return failure;
    }
    const SheetFormat format = sheetFormatFor(options);
    const TileLayout& layout = *format.layout;
    const std::int64_t room = (size - *offset) / layout.bytes;

    SheetSource source;
    if (Outcome opened = source.open(options.sheetPath); opened.status != 0) {
        return opened;
    }
    SheetRows& rows = source.rows();
    TileCount count;
    if (auto refusal =
            checkSheetSize(options, layout.rows, room, *offset, rows.width, rows.height, count)) {
        return {exitBadInput, options.sheetPath + ": " + *refusal};
    }

    // Band by band (one row of tiles): map the pixels, then encode the band's tiles into the
    // copy of the file in memory, counting what changes. The file on disk changes only after the
    // whole sheet has been read without a fault.
    ColourMapper mapper(rows, format);
    const auto width = static_cast<std::size_t>(rows.width);
    std::vector<std::uint8_t> row(rows.rowBytes);
    std::vector<std::uint8_t> band(width * static_cast<std::size_t>(layout.rows) + 8);
    std::array<std::uint8_t, 32> tile{};
    std::int64_t changedTiles = 0;
    std::int64_t changedBytes = 0;
    std::string error;
    for (std::int32_t y = 0; y < rows.height; ++y) {
        if (!rows.readRow(row.data(), error)) {
            return {exitBadInput, options.sheetPath + ": " + error};
        }
        const std::int32_t bandIndex = y / layout.rows;
        const std::int64_t first = std::int64_t{bandIndex} * count.columns;
        const auto inBand = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(count.written - first, 0, count.columns));
        if (inBand == 0) {
            continue; // only padding from here on; its pixels are not written
        }
        const std::int32_t r = y % layout.rows;
        mapper.mapRow(row.data(), y, inBand * 8, band.data() + static_cast<std::size_t>(r) * width);
        if (r != layout.rows - 1 || mapper.badPixels() > 0) {
            continue;
        }
        for (std::int32_t k = 0; k < inBand; ++k) {
            encodeTilePixels(layout, band.data() + static_cast<std::size_t>(k) * 8,
                             static_cast<std::ptrdiff_t>(width), tile.data());
            std::uint8_t* target =
                rom->data() + *offset + (first + k) * static_cast<std::int64_t>(layout.bytes);
            std::int64_t differing = 0;
            for (std::int32_t b = 0; b < layout.bytes; ++b) {
                differing += tile[static_cast<std::size_t>(b)] != target[b];
            }
            if (differing > 0) {
                changedBytes += differing;
                ++changedTiles;
                std::memcpy(target, tile.data(), static_cast<std::size_t>(layout.bytes));
            }
        }
    }
    if (!rows.finish(error)) {
        return {exitBadInput, options.sheetPath + ": " + error};
    }
    if (mapper.badPixels() > 0) {
        std::string message = options.sheetPath + ": " + mapper.firstBadPixel() +
                              ", which is not one of the " + std::to_string(format.colourCount) +
                              " colours of the format";
        if (mapper.badPixels() > 1) {
            message += " (" + std::to_string(mapper.badPixels()) + " such pixels)";
        }
        return {exitBadInput, message};
    }

    if (options.dryRun) {
        report = "would change " + std::to_string(changedTiles) + " of " +
                 std::to_string(count.written) + " tiles, " + std::to_string(changedBytes) +
                 " of " + std::to_string(std::int64_t{count.written} * layout.bytes) +
                 " bytes, from offset " + std::to_string(*offset) + "\n";
        return {};
    }
    if (changedBytes == 0) {
        return {}; // the file already holds these tiles; leave it and its time stamp alone
    }
    if (!saveRomFile(options.romPath, *rom, error)) {
        return {exitFailedIo, options.romPath + ": cannot save: " + error};
    }
    return {};
}

} // namespace tess::sheet
