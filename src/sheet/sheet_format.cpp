#include "sheet/sheet_format.h"

#include "document/document.h"
#include "sheet/offset_text.h"
#include "sheet/sheet_files.h"
#include "tiles/palette.h"

namespace tess::sheet {

SheetFormat sheetFormatFor(const SheetOptions& options)
{
    SheetFormat format;
    const TileDimensions shape =
        tileSizeDimensionValues[static_cast<std::size_t>(options.tileSizeIndex)];
    format.layout = tileLayoutFor(shape.rows, shape.columns, options.colourCount);
    format.colourCount = options.colourCount;
    Palette palette;
    fillDefaultPalette(palette);
    for (std::int32_t i = 0; i < options.colourCount; ++i) {
        format.colours.push_back(palette[i]);
    }
    return format;
}

std::optional<std::vector<std::uint8_t>> readRom(const std::string& path, Outcome& failure)
{
    ReadFailure why;
    auto bytes = readWholeFile(path, RomBuffer::maxSize, why);
    if (!bytes) {
        failure = {why.tooLarge ? exitBadInput : exitFailedIo,
                   path + ": cannot read the file: " + why.reason};
    }
    return bytes;
}

std::optional<std::int32_t> firstTileOffset(const SheetOptions& options, std::int64_t fileSize,
                                            Outcome& failure)
{
    const auto offset =
        offsetInFile(options.offsetMode, options.snesHeaderSize, options.offsetNumber, fileSize);
    if (!offset) {
        failure = {exitBadInput, "--offset " + options.offsetText +
                                     ": Invalid offset. (the file has " + std::to_string(fileSize) +
                                     " bytes)"};
    }
    return offset;
}

} // namespace tess::sheet
