#pragma once

#include "platform/geometry.h"
#include "sheet/sheet_options.h"
#include "sheet/sheet_tool.h"
#include "tiles/tile_format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tess::sheet {

// The tile format the options chose, with its colours from the program's palette.
struct SheetFormat {
    const TileLayout* layout = nullptr;
    std::int32_t colourCount = 0;
    std::vector<Colour> colours; // palette entries 0 .. colourCount - 1
};

SheetFormat sheetFormatFor(const SheetOptions& options);

// The ROM file as both commands start from it: its bytes, where the first tile lies, the format,
// and how many whole tiles fit between that offset and the end of the file.
struct RomTiles {
    std::vector<std::uint8_t> bytes;
    std::int32_t offset = 0;
    SheetFormat format;
    std::int64_t room = 0;
};

// The ROM file read and placed, or an outcome saying why the file could not be read or why the
// typed offset lies outside it.
std::optional<RomTiles> openRomTiles(const SheetOptions& options, Outcome& failure);
// The same for the ROM's bytes in memory, which move into the result.
std::optional<RomTiles> placeRomTiles(const SheetOptions& options, std::vector<std::uint8_t> bytes,
                                      Outcome& failure);

} // namespace tess::sheet
