/*
 * Writes the rip command's sheet. ripSheet refuses a sheet path that lacks a .png or .bmp ending
 * or that names the ROM or the palette file. It then opens the ROM through openRomTiles, and
 * writeSheet checks the tile count against the room left in the ROM and sizes the picture.
 * TileBands decodes one row of tiles at a time into palette indices: the PNG writer pulls those
 * lines through a callback, and the BMP path turns them into blue, green, red triples. The PNG
 * streams into a ReplacingWriter that is committed only after the PNG is made; the BMP is built
 * whole in memory and then saved through saveSheetFile.
 */
#include "core/file_system.h"
#include "exchange/bmp_image.h"
#include "exchange/bmp_writer.h"
#include "sheet/sheet_files.h"
#include "sheet/sheet_format.h"
#include "sheet/sheet_png.h"
#include "sheet/sheet_tool.h"
#include "tiles/tile_pixels.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tess::sheet {

namespace {

enum class SheetType { Png, Bmp, Unknown };

// The type comes from the text after the last dot, compared without regard to case, so font.PNG is
// Png. A dot before the last slash belongs to a directory, so out.d/sheet has no extension and is
// Unknown, as is a name with no dot at all.
SheetType sheetTypeOf(const std::string& path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return SheetType::Unknown;
    }
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension == "png"   ? SheetType::Png
           : extension == "bmp" ? SheetType::Bmp
                                : SheetType::Unknown;
}

// The sheet's pixels one band of tiles at a time: a band is one row of tiles, decoded into
// palette indices when first asked for; slots past the last tile stay index 0.
class TileBands {
  public:
    // The format is held by reference, so it must outlive the bands. firstTile points at the first
    // of count tiles laid end to end, each layout->bytes long. The buffer holds one band: width_
    // pixels (8 per column) by layout->rows lines.
    TileBands(const SheetFormat& format, const std::uint8_t* firstTile, std::int32_t count,
              std::int32_t columns)
        : format_(format), firstTile_(firstTile), count_(count), columns_(columns),
          width_(columns * 8),
          band_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(format.layout->rows))
    {
    }

    const std::uint8_t* row(std::int32_t y)
    {
        const std::int32_t rows = format_.layout->rows;
        const std::int32_t band = y / rows;
        if (band != loadedBand_) {
            load(band);
        }
        return band_.data() + static_cast<std::size_t>(y % rows) * static_cast<std::size_t>(width_);
    }

  private:
    void load(std::int32_t band)
    {
        // first is the index of the band's first tile, counted in 64 bits, and inBand is how many
        // tiles remain for this band, at most columns. With 20 tiles in 16 columns, band 1 starts
        // at tile 16 and holds 4.
        const std::int64_t first = std::int64_t{band} * columns_;
        const auto inBand =
            static_cast<std::int32_t>(std::min<std::int64_t>(columns_, count_ - first));
        // A partial band is cleared first, so the slots past the last tile show index 0 rather
        // than pixels left over from the band before.
        if (inBand < columns_) {
            std::fill(band_.begin(), band_.end(), std::uint8_t{0});
        }
        const std::int32_t tileBytes = format_.layout->bytes;
        // Tile k of the band decodes into columns 8k to 8k+7 of every line, with width_ as the
        // step from one line to the next.
        for (std::int32_t k = 0; k < inBand; ++k) {
            decodeTilePixels(*format_.layout, firstTile_ + (first + k) * tileBytes,
                             band_.data() + static_cast<std::size_t>(k) * 8, width_);
        }
        loadedBand_ = band;
    }

    const SheetFormat& format_;
    const std::uint8_t* firstTile_;
    std::int32_t count_;
    std::int32_t columns_;
    std::int32_t width_;
    std::vector<std::uint8_t> band_;
    // -1 names no band, so the first call to row always loads.
    std::int32_t loadedBand_ = -1;
};

// The sheet of the tiles the options name, from the ROM read and placed.
Outcome writeSheet(const SheetOptions& options, SheetType type, const RomTiles& rom);

} // namespace

Outcome ripSheet(const SheetOptions& options)
{
    const SheetType type = sheetTypeOf(options.sheetPath);
    if (type == SheetType::Unknown) {
        return {exitBadInput, options.sheetPath + ": the sheet's name must end in .png or .bmp"};
    }
    // Both same-file checks run before anything is read. A sheet path that names the ROM, or a
    // link to it, or the palette file is therefore refused before either file could be replaced.
    if (isSameFile(options.sheetPath, options.romPath)) {
        return {exitBadInput, options.sheetPath + ": the sheet would be written over the ROM " +
                                  options.romPath + ", which is the same file"};
    }
    if (!options.palettePath.empty() && isSameFile(options.sheetPath, options.palettePath)) {
        return {exitBadInput, options.sheetPath + ": the sheet would be written over the palette " +
                                  options.palettePath + ", which is the same file"};
    }
    Outcome failure;
    const auto opened = openRomTiles(options, failure);
    if (!opened) {
        return failure;
    }
    Outcome outcome = writeSheet(options, type, *opened);
    // The palette's note is set on the outcome whatever writeSheet returned, success or failure.
    outcome.note = opened->paletteNote;
    return outcome;
}

namespace {

Outcome writeSheet(const SheetOptions& options, SheetType type, const RomTiles& rom)
{
    const SheetFormat& format = rom.format;
    const auto room = static_cast<std::int32_t>(rom.room);
    // Without --count, every whole tile up to the end of the file is taken. count is 0 only when
    // no whole tile fits, because a given --count is at least 1.
    const std::int32_t count = options.count.value_or(room);
    if (count == 0) {
        return {exitBadInput,
                "there is no whole tile between the offset and the end of " + options.romPath};
    }
    if (count > room) {
        return {exitBadInput, std::to_string(count) + " tiles from offset " +
                                  std::to_string(rom.offset) + " run past the end of " +
                                  options.romPath + " (room for " + std::to_string(room) + ")"};
    }
    // With fewer tiles than columns, the sheet narrows to one row. bands rounds up: 96 tiles in 16
    // columns of 8x8 tiles make 6 bands, 48 lines of 128 pixels, while 20 tiles make 2 bands with
    // the second one padded.
    const std::int32_t columns = std::min(options.columns, count);
    const std::int64_t bands = (std::int64_t{count} + columns - 1) / columns;
    const std::int64_t height = bands * format.layout->rows;
    const std::int32_t width = columns * 8;
    // The width fits in 32 bits because the parser caps --columns at INT32_MAX / 8, so only the
    // height needs this check.
    if (height > INT32_MAX) {
        return {exitBadInput, "the sheet would be too tall; give more --columns"};
    }
    TileBands tiles(format, rom.bytes.data() + rom.offset, count, columns);

    if (type == SheetType::Png) {
        // The PNG goes to its file as libpng makes it, through a writer that replaces the file
        // only once every byte is written.
        ReplacingWriter writer;
        if (!writer.open(options.sheetPath, {defaultNewFileMode(), false, {}})) {
            return {exitFailedIo, options.sheetPath + ": the file cannot be written: " +
                                      writeFailureReason(writer.error())};
        }
        bool written = true;
        std::string error;
        // libpng pulls lines through the first callback and pushes the encoded bytes through the
        // second. written records a refused write, so that the failure can be reported as a file
        // error rather than as an encoding one.
        const bool made = writeIndexedPng(
            width, static_cast<std::int32_t>(height), format.colours,
            [&](std::int32_t y) { return tiles.row(y); },
            [&](const std::uint8_t* bytes, std::size_t length) {
                written = writer.write(bytes, length);
                return written;
            },
            error);
        // A refused write is reported as a file error even when the encoder also failed. commit is
        // reached only when the PNG was made, and the writer's error then supplies the reason.
        if (!written || (made && !writer.commit())) {
            return {exitFailedIo, options.sheetPath + ": the file cannot be written: " +
                                      writeFailureReason(writer.error())};
        }
        if (!made) {
            return {exitBadInput, options.sheetPath + ": cannot make the PNG: " + error};
        }
        return {};
    }
    // forWriting returns nothing when the picture cannot be a BMP of this size.
    auto bmp = BmpImage::forWriting(width, static_cast<std::int32_t>(height));
    if (!bmp) {
        return {exitBadInput, options.sheetPath + ": the sheet is too large for a BMP"};
    }
    // Each BMP line is rowStride bytes apart, which can be more than width * 3.
    const auto stride = static_cast<std::size_t>(bmp->rowStride());
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* indices = tiles.row(y);
        // BMP rows run bottom to top, each pixel blue, green, red.
        std::uint8_t* out = bmp->pixels.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        for (std::int32_t x = 0; x < width; ++x, out += 3) {
            const Colour colour = format.colours[indices[x]];
            out[0] = blueOf(colour);
            out[1] = greenOf(colour);
            out[2] = redOf(colour);
        }
    }
    std::string error;
    if (!saveSheetFile(options.sheetPath, encodeBmp(*bmp), error)) {
        return {exitFailedIo, options.sheetPath + ": " + error};
    }
    return {};
}

} // namespace

} // namespace tess::sheet
