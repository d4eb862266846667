/*
 * Builds the palette and tile format that both sheet commands work with, and places the ROM's
 * first tile. openRomTiles loads the palette first: the program's default, or a --palette file
 * whose kind comes from --palette-kind or is detected from its bytes. It then reads the ROM, and
 * placeRomTiles resolves the typed offset against the file size and counts the whole tiles after
 * it. sheetFormatFor picks the tile layout for the chosen size and pixel format and takes the
 * format's colours from the palette, starting at the --row's entry for formats of 16 colours or
 * fewer. Each failing step fills the caller's Outcome with an exit code and message and returns
 * nothing.
 */
#include "sheet/sheet_format.h"

#include "document/document.h"
#include "sheet/offset_text.h"
#include "sheet/sheet_files.h"
#include "tiles/palette.h"

#include <algorithm>
#include <utility>

namespace tess::sheet {

namespace {

// The first entry of the format's colours.
std::int32_t firstEntry(const SheetOptions& options)
{
    // Formats of paletteSize colours or fewer take one row of the palette, so --row 2 starts at
    // entry 2 * paletteSize. Wider formats always start at entry 0, and the parser refuses --row
    // for them.
    return options.format->colourCount <= paletteSize ? options.row * paletteSize : 0;
}

// "a raw RGB palette or a SNES CGRAM dump".
std::string kindChoice(const std::vector<PaletteKind>& kinds, const char* joint, bool optionNames)
{
    std::string text;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The first item gets no separator, the last gets joint, and the others get a comma, so
        // three kinds read "a A, a B or a C".
        text += i == 0 ? "" : i + 1 == kinds.size() ? joint : ", ";
        text += optionNames ? "--palette-kind " + std::string(paletteKindKey(kinds[i]))
                            : "a " + std::string(paletteKindName(kinds[i]));
    }
    return text;
}

// The kinds known by a header of their own, "JASC, RIFF or GIMP", and the kinds known by their
// size with the sizes they have.
std::string kindList(bool byHeader)
{
    std::vector<std::string> items;
    for (const PaletteKindRow& row : paletteKindRows) {
        // Rows without sizes are known by their header. byHeader true picks those; false picks the
        // rest, with their sizes in brackets.
        if (row.sizes.empty() == byHeader) {
            items.push_back(byHeader ? std::string(row.listName)
                                     : std::string(row.name) + " (" + std::string(row.sizes) + ")");
        }
    }
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];
    }
    return text;
}

std::string headerKindList()
{
    return kindList(true);
}

std::string sizeKindList()
{
    return kindList(false);
}

} // namespace

SheetPalette defaultSheetPalette()
{
    SheetPalette palette;
    for (int i = 0; i < fullPaletteSize; ++i) {
        palette.push_back(defaultPaletteColour(i));
    }
    return palette;
}

std::optional<SheetPalette> loadSheetPalette(const SheetOptions& options, Outcome& failure,
                                             std::string& note)
{
    // Without --palette the default palette is used, and note is left as it was.
    if (options.palettePath.empty()) {
        return defaultSheetPalette();
    }
    ReadFailure why;
    const auto bytes = readWholeFile(options.palettePath, maxPaletteFileSize, why);
    if (!bytes) {
        // Only a too-large file counts as the user's input error; any other read failure is an I/O
        // failure, reported with the system's reason.
        failure = why.tooLarge
                      ? Outcome{exitBadInput, options.palettePath +
                                                  ": the palette file is larger than 1 MiB, "
                                                  "too large for a palette"}
                      : Outcome{exitFailedIo, options.palettePath +
                                                  ": cannot read the palette file: " + why.reason};
        return std::nullopt;
    }
    return sheetPaletteFromBytes(options, *bytes, failure, note);
}

std::optional<SheetPalette> sheetPaletteFromBytes(const SheetOptions& options,
                                                  std::span<const std::uint8_t> bytes,
                                                  Outcome& failure, std::string& note)
{
    const std::string& path = options.palettePath;
    // Jasc is only a starting value: either --palette-kind or detection replaces it before
    // readPalette runs.
    PaletteKind kind = PaletteKind::Jasc;
    if (options.paletteKind) {
        kind = *options.paletteKind;
    } else {
        // Detection can find no kind or several. Several arise when kinds share a size, and the
        // user must then name one with --palette-kind.
        const std::vector<PaletteKind> kinds = paletteKindsOf(bytes);
        if (kinds.empty()) {
            failure = {exitBadInput, path + ": not a palette file: it starts with no " +
                                         headerKindList() + " palette header, and its size, " +
                                         std::to_string(bytes.size()) + " bytes, is that of no " +
                                         sizeKindList()};
            return std::nullopt;
        }
        if (kinds.size() > 1) {
            failure = {exitBadInput, path + ": " + std::to_string(bytes.size()) + " bytes may be " +
                                         kindChoice(kinds, " or ", false) + "; add " +
                                         kindChoice(kinds, " or ", true) + " to say which"};
            return std::nullopt;
        }
        kind = kinds.front();
    }
    PaletteRead read = readPalette(bytes, kind);
    if (!read.ok()) {
        failure = {exitBadInput, path + ": " + read.error};
        return std::nullopt;
    }
    // The --row's first entry must fall inside the file's colours. With 16-colour rows, --row 3
    // starts at entry 48, so the file must hold at least 49 colours.
    const std::int32_t first = firstEntry(options);
    if (first >= static_cast<std::int32_t>(read.colours.size())) {
        failure = {exitBadInput, "--row " + std::to_string(options.row) + " starts at entry " +
                                     std::to_string(first) + ", but the palette file " + path +
                                     " has only " + std::to_string(read.colours.size()) +
                                     (read.colours.size() == 1 ? " colour" : " colours")};
        return std::nullopt;
    }
    // leftOut counts the colours past maxPaletteFileColours that readPalette dropped, so the total
    // in the note is the two added together.
    if (read.leftOut > 0) {
        note = path + ": the " + std::string(paletteKindName(kind)) + " holds " +
               std::to_string(std::int64_t{maxPaletteFileColours} + read.leftOut) +
               " colours; the first 256 are taken and " + std::to_string(read.leftOut) +
               " left out";
    }
    // The file's colours overwrite the default palette from entry 0 on; entries past the file's
    // colours keep their default ones.
    SheetPalette palette = defaultSheetPalette();
    std::copy(read.colours.begin(), read.colours.end(), palette.begin());
    return palette;
}

SheetFormat sheetFormatFor(const SheetOptions& options, const SheetPalette& palette)
{
    SheetFormat format;
    // tileSizeIndex picks the tile's rows and columns. parseSheetArguments refuses any size and
    // format pair that has no layout.
    const TileDimensions shape =
        tileSizeDimensionValues[static_cast<std::size_t>(options.tileSizeIndex)];
    format.layout = tileLayoutFor(shape.rows, shape.columns, *options.format);
    format.colourCount = options.format->colourCount;
    for (std::int32_t i = 0; i < format.colourCount; ++i) {
        const auto entry = static_cast<std::size_t>(firstEntry(options) + i);
        // An entry past the palette's end takes the program's default colour for that index. For
        // example, a 4-colour format with --row 1 uses entries 16 to 19.
        format.colours.push_back(entry < palette.size()
                                     ? palette[entry]
                                     : defaultPaletteColour(static_cast<int>(entry)));
    }
    return format;
}

std::optional<RomTiles> openRomTiles(const SheetOptions& options, Outcome& failure)
{
    std::string note;
    // The palette is loaded before the ROM is read, so a palette error is reported first and the
    // ROM is never read.
    const auto palette = loadSheetPalette(options, failure, note);
    if (!palette) {
        return std::nullopt;
    }
    ReadFailure why;
    auto bytes = readWholeFile(options.romPath, RomBuffer::maxSize, why);
    if (!bytes) {
        // A ROM larger than RomBuffer::maxSize is bad input; any other read failure is an I/O
        // failure.
        failure = {why.tooLarge ? exitBadInput : exitFailedIo,
                   options.romPath + ": cannot read the file: " + why.reason};
        return std::nullopt;
    }
    auto rom = placeRomTiles(options, std::move(*bytes), *palette, failure);
    if (rom) {
        // The note is kept only when the ROM is placed; on failure it is dropped.
        rom->paletteNote = std::move(note);
    }
    return rom;
}

std::optional<RomTiles> placeRomTiles(const SheetOptions& options, std::vector<std::uint8_t> bytes,
                                      const SheetPalette& palette, Outcome& failure)
{
    const auto fileSize = static_cast<std::int64_t>(bytes.size());
    // offsetInFile turns the typed number into a file offset in the chosen mode, and refuses one
    // outside 0 to fileSize.
    const auto offset =
        offsetInFile(options.offsetMode, options.snesHeaderSize, options.offsetNumber, fileSize);
    if (!offset) {
        failure = {exitBadInput, "--offset " + options.offsetText +
                                     ": Invalid offset. (the file has " + std::to_string(fileSize) +
                                     " bytes)"};
        return std::nullopt;
    }
    RomTiles rom{std::move(bytes), *offset, sheetFormatFor(options, palette), 0, {}};
    // room counts the whole tiles after the offset and leaves out a partial tile at the end. For
    // example, a 1024-byte file, offset 1000 and 16-byte tiles give 24 / 16 = 1. An offset at the
    // very end of the file gives room 0, which writeSheet reports as no whole tile.
    rom.room = (fileSize - rom.offset) / rom.format.layout->bytes;
    return rom;
}

} // namespace tess::sheet
