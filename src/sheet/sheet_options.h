#pragma once

#include "document/document.h"
#include "tiles/palette_files.h"
#include "tiles/tile_format.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tess::sheet {

enum class SheetCommand { Help, Rip, Insert };

// What the command line asked for, checked for form; the offset is resolved against the file
// once it is read.
struct SheetOptions {
    SheetCommand command = SheetCommand::Help;
    std::string romPath;
    std::string sheetPath;
    std::int32_t offsetNumber = 0; // as typed, before the offset mode applies
    std::string offsetText;
    const PixelFormat* format = nullptr; // by --format, or the SNES format of --bpp
    std::int32_t tileSizeIndex = 0;      // 0 "8x8", 1 "8x12"
    std::optional<std::int32_t> count;
    std::int32_t columns = 16;
    bool dryRun = false;
    OffsetMode offsetMode = OffsetMode::StandardHex;
    std::int32_t snesHeaderSize = 512;
    std::string palettePath;                // --palette; empty: the default palette
    std::optional<PaletteKind> paletteKind; // --palette-kind; nothing: known from the file
    std::int32_t row = 0;                   // --row: the first entry is row * 16
};

// The options, or nothing with `error` naming what is wrong with the command line.
std::optional<SheetOptions> parseSheetArguments(std::span<const std::string> arguments,
                                                std::string& error);

// The --help text: every command and option.
std::string sheetHelpText();

} // namespace tess::sheet
