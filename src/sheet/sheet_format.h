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

// The ROM file's bytes, or an outcome saying why they could not be read.
std::optional<std::vector<std::uint8_t>> readRom(const std::string& path, Outcome& failure);

// The file offset of the first tile, or an outcome saying the typed offset lies outside the file.
std::optional<std::int32_t> firstTileOffset(const SheetOptions& options, std::int64_t fileSize,
                                            Outcome& failure);

} // namespace tess::sheet
