#include "sheet/sheet_format.h"

#include "document/document.h"
#include "sheet/offset_text.h"
#include "sheet/sheet_files.h"
#include "tiles/palette.h"

#include <utility>

namespace tess::sheet {

SheetFormat sheetFormatFor(const SheetOptions& options)
{
    SheetFormat format;
    const TileDimensions shape =
        tileSizeDimensionValues[static_cast<std::size_t>(options.tileSizeIndex)];
    format.layout = tileLayoutFor(shape.rows, shape.columns, *options.format);
    format.colourCount = options.format->colourCount;
    Palette palette;
    fillDefaultPalette(palette);
    for (std::int32_t i = 0; i < format.colourCount; ++i) {
        format.colours.push_back(palette[i]);
    }
    return format;
}

std::optional<RomTiles> openRomTiles(const SheetOptions& options, Outcome& failure)
{
    ReadFailure why;
    auto bytes = readWholeFile(options.romPath, RomBuffer::maxSize, why);
    if (!bytes) {
        failure = {why.tooLarge ? exitBadInput : exitFailedIo,
                   options.romPath + ": cannot read the file: " + why.reason};
        return std::nullopt;
    }
    return placeRomTiles(options, std::move(*bytes), failure);
}

std::optional<RomTiles> placeRomTiles(const SheetOptions& options, std::vector<std::uint8_t> bytes,
                                      Outcome& failure)
{
    const auto fileSize = static_cast<std::int64_t>(bytes.size());
    const auto offset =
        offsetInFile(options.offsetMode, options.snesHeaderSize, options.offsetNumber, fileSize);
    if (!offset) {
        failure = {exitBadInput, "--offset " + options.offsetText +
                                     ": Invalid offset. (the file has " + std::to_string(fileSize) +
                                     " bytes)"};
        return std::nullopt;
    }
    RomTiles rom{std::move(bytes), *offset, sheetFormatFor(options), 0};
    rom.room = (fileSize - rom.offset) / rom.format.layout->bytes;
    return rom;
}

} // namespace tess::sheet
