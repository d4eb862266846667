#pragma once

#include "platform/geometry.h"
#include "sheet/sheet_options.h"
#include "sheet/sheet_tool.h"
#include "tiles/tile_format.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tess::sheet {

// The 256 entries a sheet's colours are taken from.
using SheetPalette = std::vector<Colour>;

// The program's own 256 colours, the palette without --palette.
SheetPalette defaultSheetPalette();

// The palette the options name: the default one, or the --palette file's colours over the
// default's first entries (entries the file lacks keep their default colours). The file's kind
// is --palette-kind's or known from its bytes. Nothing, with `failure` saying why, when the file
// cannot be read, is no palette file, may be either of two kinds, breaks its kind's rules, or
// has no colour at the --row's first entry. `note` says what of the file was left out (the colours
// of a GIMP palette past the first 256), empty when nothing was.
std::optional<SheetPalette> loadSheetPalette(const SheetOptions& options, Outcome& failure,
                                             std::string& note);
// The same from the palette file's bytes, read already.
std::optional<SheetPalette> sheetPaletteFromBytes(const SheetOptions& options,
                                                  std::span<const std::uint8_t> bytes,
                                                  Outcome& failure, std::string& note);

// The tile format the options chose, with its colours from the palette.
struct SheetFormat {
    const TileLayout* layout = nullptr;
    std::int32_t colourCount = 0;
    // The format's colours by index: entries row * 16 on for the formats of 16 colours or
    // fewer, all 256 entries for the others. Two of them may be equal.
    std::vector<Colour> colours;
};

SheetFormat sheetFormatFor(const SheetOptions& options, const SheetPalette& palette);

// The ROM file as both commands start from it: its bytes, where the first tile lies, the format,
// and how many whole tiles fit between that offset and the end of the file.
struct RomTiles {
    std::vector<std::uint8_t> bytes;
    std::int32_t offset = 0;
    SheetFormat format;
    std::int64_t room = 0;
    // What loading the palette file has to say though it succeeded (loadSheetPalette's note).
    std::string paletteNote;
};

// The palette file and the ROM file read and the ROM placed, or an outcome saying why a file
// could not be read, what is wrong with the palette, or why the typed offset lies outside the ROM.
std::optional<RomTiles> openRomTiles(const SheetOptions& options, Outcome& failure);
// The same for the ROM's bytes in memory, which move into the result, with the palette given.
std::optional<RomTiles> placeRomTiles(const SheetOptions& options, std::vector<std::uint8_t> bytes,
                                      const SheetPalette& palette, Outcome& failure);

} // namespace tess::sheet
