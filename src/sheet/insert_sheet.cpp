#include "exchange/bmp_reader.h"
#include "sheet/sheet_files.h"
#include "sheet/sheet_format.h"
#include "sheet/sheet_png.h"
#include "sheet/sheet_tool.h"
#include "tiles/tile_pixels.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>

namespace tess::sheet {

namespace {

constexpr std::uint8_t noIndex = 0xFF;
// Sheets are read whole; anything this large cannot be the picture of a ROM's tiles.
constexpr std::int64_t maxSheetFileSize = std::int64_t{1} << 34;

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

// How many of the sheet's tiles go into the file, once its size is known; a message when the
// size or the count does not fit.
struct TileCount {
    std::int32_t written = 0;
    std::int32_t columns = 0;
};

std::optional<std::string> checkSheetSize(const SheetOptions& options, const SheetFormat& format,
                                          std::int64_t room, std::int32_t offset,
                                          std::int32_t width, std::int32_t height, TileCount& count)
{
    const std::int32_t rows = format.layout->rows;
    if (width <= 0 || height <= 0 || width % 8 != 0 || height % rows != 0) {
        return "the sheet is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, not whole 8x" + std::to_string(rows) + " tiles";
    }
    const std::int64_t tiles = std::int64_t{width / 8} * (height / rows);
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

// Pixels that go into the file: those of the first `written` tiles.
std::int32_t usedWidth(std::int32_t y, std::int32_t rows, const TileCount& count)
{
    const std::int64_t before = std::int64_t{y / rows} * count.columns;
    const std::int64_t inBand = std::clamp<std::int64_t>(count.written - before, 0, count.columns);
    return static_cast<std::int32_t>(inBand * 8);
}

// Turns the picture into the format's palette indices in place of its own pixels, by colour.
// A message naming the first pixel (top to bottom, left to right) that has none.
std::optional<std::string> mapToFormat(SheetImage& image, const SheetFormat& format,
                                       const TileCount& count, std::vector<std::uint8_t>& indices)
{
    const auto indexOf = [&](Rgba colour) -> std::uint8_t {
        for (std::size_t i = 0; i < format.colours.size(); ++i) {
            if (rgbaOf(format.colours[i]) == colour) {
                return static_cast<std::uint8_t>(i);
            }
        }
        return noIndex;
    };
    std::int64_t bad = 0;
    std::string first;
    const auto report = [&](std::int32_t x, std::int32_t y, const std::string& what) {
        if (bad++ == 0) {
            first = "pixel x " + std::to_string(x) + ", y " + std::to_string(y) + " " + what;
        }
    };
    const std::int32_t rows = format.layout->rows;
    if (image.indexed) {
        std::array<std::uint8_t, 256> table;
        table.fill(noIndex);
        for (std::size_t i = 0; i < image.palette.size() && i < table.size(); ++i) {
            table[i] = indexOf(image.palette[i]);
        }
        for (std::int32_t y = 0; y < image.height; ++y) {
            std::uint8_t* row = image.indices.data() + image.at(0, y);
            const std::int32_t used = usedWidth(y, rows, count);
            for (std::int32_t x = 0; x < used; ++x) {
                const std::uint8_t index = row[x];
                row[x] = table[index];
                if (row[x] == noIndex) {
                    report(x, y,
                           index < image.palette.size()
                               ? "is " + hexColour(image.palette[index])
                               : "uses palette index " + std::to_string(index) +
                                     ", which the PNG's palette does not have");
                }
            }
        }
        indices = std::move(image.indices);
    } else {
        indices.assign(image.colours.size(), 0);
        Rgba lastColour = 0;
        std::uint8_t lastIndex = noIndex;
        for (std::int32_t y = 0; y < image.height; ++y) {
            const std::size_t start = image.at(0, y);
            const std::int32_t used = usedWidth(y, rows, count);
            for (std::int32_t x = 0; x < used; ++x) {
                const Rgba colour = image.colours[start + static_cast<std::size_t>(x)];
                if (colour != lastColour || lastIndex == noIndex) {
                    lastColour = colour;
                    lastIndex = indexOf(colour);
                }
                indices[start + static_cast<std::size_t>(x)] = lastIndex;
                if (lastIndex == noIndex) {
                    report(x, y, "is " + hexColour(colour));
                }
            }
        }
    }
    if (bad == 0) {
        return std::nullopt;
    }
    std::string message = first + ", which is not one of the " +
                          std::to_string(format.colourCount) + " colours of the format";
    if (bad > 1) {
        message += " (" + std::to_string(bad) + " such pixels)";
    }
    return message;
}

// A 24-bit BMP as colours, top row first. The program's reader takes a file whose pixel data
// stops early and reads the rest as white; a sheet must hold every pixel it claims.
std::optional<SheetImage>
bmpSheet(std::span<const std::uint8_t> bytes,
         const std::function<std::optional<std::string>(std::int32_t, std::int32_t)>& acceptSize,
         std::string& error)
{
    BmpHolder holder;
    const BmpReadStatus status = readBmpBytes(holder, bytes);
    if (status != BmpReadStatus::Ok) {
        error = std::string(describeBmpReadStatus(status));
        return std::nullopt;
    }
    const BmpImage& bmp = *holder;
    if (auto refusal = acceptSize(bmp.width, bmp.rows())) {
        error = std::move(*refusal);
        return std::nullopt;
    }
    if (static_cast<std::int64_t>(bmp.pixels.size()) < bmp.pixelDataSize()) {
        error = "the BMP file ends before its pixels do";
        return std::nullopt;
    }
    SheetImage image;
    image.width = bmp.width;
    image.height = bmp.rows();
    image.colours.resize(static_cast<std::size_t>(image.width) *
                         static_cast<std::size_t>(image.height));
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            image.colours[image.at(x, y)] = rgbaOf(bmp.pixel(x, image.height - 1 - y));
        }
    }
    return image;
}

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
    const std::int32_t tileBytes = format.layout->bytes;
    const std::int64_t room = (size - *offset) / tileBytes;

    ReadFailure why;
    const auto file = readWholeFile(options.sheetPath, maxSheetFileSize, why);
    if (!file) {
        return {why.tooLarge ? exitBadInput : exitFailedIo,
                options.sheetPath + ": cannot read the file: " + why.reason};
    }
    TileCount count;
    const auto acceptSize = [&](std::int32_t width, std::int32_t height) {
        return checkSheetSize(options, format, room, *offset, width, height, count);
    };
    std::string error;
    std::optional<SheetImage> image;
    if (looksLikePng(*file)) {
        image = decodePng(*file, acceptSize, error);
    } else if (file->size() >= 2 && (*file)[0] == 'B' && (*file)[1] == 'M') {
        image = bmpSheet(*file, acceptSize, error);
    } else {
        error = "the file is neither a PNG nor a BMP";
    }
    if (!image) {
        return {exitBadInput, options.sheetPath + ": " + error};
    }
    std::vector<std::uint8_t> indices;
    if (auto refusal = mapToFormat(*image, format, count, indices)) {
        return {exitBadInput, options.sheetPath + ": " + *refusal};
    }

    // The new bytes are made whole and compared before the file changes at all.
    const std::int32_t rows = format.layout->rows;
    const auto width = static_cast<std::size_t>(image->width);
    std::vector<std::uint8_t> tiles(static_cast<std::size_t>(count.written) *
                                    static_cast<std::size_t>(tileBytes));
    std::int64_t changedTiles = 0;
    std::int64_t changedBytes = 0;
    const std::uint8_t* old = rom->data() + *offset;
    for (std::int32_t t = 0; t < count.written; ++t) {
        const std::size_t band = static_cast<std::size_t>(t / count.columns);
        const std::size_t column = static_cast<std::size_t>(t % count.columns);
        std::uint8_t* out = tiles.data() + static_cast<std::size_t>(t) * tileBytes;
        encodeTilePixels(*format.layout,
                         indices.data() + band * static_cast<std::size_t>(rows) * width +
                             column * 8,
                         static_cast<std::ptrdiff_t>(width), out);
        const std::uint8_t* before = old + static_cast<std::size_t>(t) * tileBytes;
        std::int64_t differing = 0;
        for (std::int32_t b = 0; b < tileBytes; ++b) {
            differing += out[b] != before[b];
        }
        changedBytes += differing;
        changedTiles += differing > 0;
    }

    if (options.dryRun) {
        report = "would change " + std::to_string(changedTiles) + " of " +
                 std::to_string(count.written) + " tiles, " + std::to_string(changedBytes) +
                 " of " + std::to_string(tiles.size()) + " bytes, from offset " +
                 std::to_string(*offset) + "\n";
        return {};
    }
    if (changedBytes == 0) {
        return {}; // the file already holds these tiles; leave it and its time stamp alone
    }
    std::copy(tiles.begin(), tiles.end(), rom->begin() + *offset);
    if (!saveRomFile(options.romPath, *rom, error)) {
        return {exitFailedIo, options.romPath + ": cannot save: " + error};
    }
    return {};
}

} // namespace tess::sheet
