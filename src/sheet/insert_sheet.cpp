#include "sheet/colour_mapper.h"
#include "sheet/sheet_files.h"
#include "sheet/sheet_format.h"
#include "sheet/sheet_source.h"
#include "sheet/sheet_tool.h"
#include "tiles/tile_pixels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace tess::sheet {

namespace {

// How many of the sheet's tiles go into the file; a message when the sheet's size or the count
// does not fit.
struct TileCount {
    std::int32_t written = 0;
    std::int32_t columns = 0;
};

std::optional<std::string> checkSheetSize(const SheetOptions& options, std::int32_t tileRows,
                                          std::int64_t room, std::int32_t offset,
                                          std::int64_t width, std::int64_t height, TileCount& count)
{
    if (width <= 0 || height <= 0 || width % 8 != 0 || height % tileRows != 0) {
        return "the sheet is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, not whole 8x" + std::to_string(tileRows) + " tiles";
    }
    // No sheet of the tiles between the offset and the end of the file is larger than they are
    // with a partial last row: checked on the header, before a pixel is read.
    const std::int64_t columns = width / 8;
    const std::int64_t bands = height / tileRows;
    if (columns > room || (bands - 1) * columns >= room) {
        return "the sheet is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, larger than any sheet of the " + std::to_string(room) +
               " tiles from offset " + std::to_string(offset) + " to the end of " + options.romPath;
    }
    const std::int64_t tiles = columns * bands;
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
    count.columns = static_cast<std::int32_t>(columns);
    return std::nullopt;
}

// The largest sheet the ROM's tiles allow, for the reader to check the header against.
SheetBounds boundsFor(const SheetOptions& options, const RomTiles& rom)
{
    const std::int32_t tileRows = rom.format.layout->rows;
    SheetBounds bounds;
    bounds.maxWidth = static_cast<std::int32_t>(std::min<std::int64_t>(rom.room * 8, INT32_MAX));
    bounds.maxHeight =
        static_cast<std::int32_t>(std::min<std::int64_t>(rom.room * tileRows, INT32_MAX));
    bounds.refusal = [&options, &rom, tileRows](std::int64_t width, std::int64_t height) {
        TileCount unused;
        return checkSheetSize(options, tileRows, rom.room, rom.offset, width, height, unused);
    };
    return bounds;
}

// What the sheet changes in the ROM's bytes in memory, told in `report` for a dry run. The bytes
// change only when the whole sheet was read without a fault; `changed` says whether they did.
Outcome insertRows(const SheetOptions& options, RomTiles& rom, SheetSource& source,
                   std::string& report, bool& changed)
{
    changed = false;
    const SheetFormat& format = rom.format;
    const TileLayout& layout = *format.layout;
    SheetRows& rows = source.rows();
    TileCount count;
    if (auto refusal = checkSheetSize(options, layout.rows, rom.room, rom.offset, rows.width,
                                      rows.height, count)) {
        return {exitBadInput, options.sheetPath + ": " + *refusal};
    }

    // Band by band (one row of tiles): map the pixels, then encode the band's tiles into the
    // copy of the file in memory, counting what changes. The file on disk changes only after the
    // whole sheet has been read without a fault.
    ColourMapper mapper(rows, format);
    const auto width = static_cast<std::size_t>(rows.width);
    std::vector<std::uint8_t> row(rows.rowBytes);
    std::vector<std::uint8_t> band(width * static_cast<std::size_t>(layout.rows) + 8);
    std::array<std::uint8_t, 64> tile{}; // the largest tile: 8x8 at 8 bits
    std::int64_t changedTiles = 0;
    std::int64_t changedBytes = 0;
    std::string error;
    for (std::int32_t y = 0; y < rows.height; ++y) {
        if (!rows.readRow(row.data(), error)) {
            return {rows.outOfMemory() ? exitFailedIo : exitBadInput,
                    options.sheetPath + ": " + error};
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
            std::uint8_t* target = rom.bytes.data() + rom.offset +
                                   (first + k) * static_cast<std::int64_t>(layout.bytes);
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
        return {rows.outOfMemory() ? exitFailedIo : exitBadInput, options.sheetPath + ": " + error};
    }
    if (mapper.badPixels() > 0) {
        std::string message = options.sheetPath + ": " + mapper.firstBadPixel();
        if (mapper.badPixels() > 1) {
            message += " (" + std::to_string(mapper.badPixels()) + " such pixels)";
        }
        return {exitBadInput, message};
    }

    if (options.dryRun) {
        report = "would change " + std::to_string(changedTiles) + " of " +
                 std::to_string(count.written) + " tiles, " + std::to_string(changedBytes) +
                 " of " + std::to_string(std::int64_t{count.written} * layout.bytes) +
                 " bytes, from offset " + std::to_string(rom.offset) + "\n";
        return {};
    }
    changed = changedBytes > 0;
    return {};
}

} // namespace

Outcome insertSheet(const SheetOptions& options, std::string& report)
{
    if (isSameFile(options.sheetPath, options.romPath)) {
        return {exitBadInput, options.sheetPath + ": the sheet and the ROM " + options.romPath +
                                  " are the same file"};
    }
    Outcome failure;
    auto romTiles = openRomTiles(options, failure);
    if (!romTiles) {
        return failure;
    }
    RomTiles& rom = *romTiles;
    const auto noted = [&rom](Outcome outcome) {
        outcome.note = rom.paletteNote;
        return outcome;
    };
    SheetSource source;
    if (Outcome opened = source.open(options.sheetPath, boundsFor(options, rom));
        opened.status != 0) {
        return noted(opened);
    }
    // A fault, a dry run, or a file that already holds these tiles: the file and its time stamp
    // are left alone.
    bool changed = false;
    if (Outcome inserted = insertRows(options, rom, source, report, changed);
        inserted.status != 0 || !changed) {
        return noted(inserted);
    }
    std::string error;
    if (!saveRomFile(options.romPath, rom.bytes, error)) {
        return noted({exitFailedIo, options.romPath + ": cannot save: " + error});
    }
    return noted({});
}

Outcome insertSheetBytes(const SheetOptions& options, std::vector<std::uint8_t>& romBytes,
                         std::span<const std::uint8_t> sheetBytes,
                         const std::vector<Colour>& palette, std::string& report)
{
    Outcome failure;
    auto romTiles = placeRomTiles(options, romBytes, palette, failure);
    if (!romTiles) {
        return failure;
    }
    RomTiles& rom = *romTiles;
    SheetSource source;
    if (Outcome opened = source.openBytes(options.sheetPath, sheetBytes, boundsFor(options, rom));
        opened.status != 0) {
        return opened;
    }
    bool changed = false;
    Outcome inserted = insertRows(options, rom, source, report, changed);
    if (inserted.status == 0 && changed) {
        romBytes = std::move(rom.bytes);
    }
    return inserted;
}

} // namespace tess::sheet
