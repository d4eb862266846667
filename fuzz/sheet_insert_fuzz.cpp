// Feeds arbitrary sheets to the sheet tool's insert, PNG and BMP alike, with the ROM in memory.
// The first bytes choose the options and the ROM; the rest is the sheet. Whatever happens, the
// insert must end in an outcome: a refusal names its problem and leaves the ROM as it was, and a
// success keeps the ROM's length.
#include "sheet/sheet_format.h"
#include "sheet/sheet_tool.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t prefix = 6;
    if (size < prefix) {
        return 0;
    }
    tess::sheet::SheetOptions options;
    options.command = tess::sheet::SheetCommand::Insert;
    options.romPath = "rom.bin";
    options.sheetPath = "sheet";
    // Byte 0: the format (bits 0-3, a row of the table), the tile size (bit 4; 8x12 only in the
    // formats that have it), dry run (bit 7).
    options.format = &tess::pixelFormats[(data[0] & 0x0Fu) % tess::pixelFormats.size()];
    options.tileSizeIndex = options.format->offeredAt(1) ? (data[0] >> 4) & 1 : 0;
    options.dryRun = (data[0] & 0x80) != 0;
    // Byte 1: the offset; byte 2: the count (0: none); bytes 3-4: the ROM's length.
    options.offsetNumber = data[1];
    options.offsetText = std::to_string(data[1]);
    if (data[2] != 0) {
        options.count = data[2];
    }
    const std::size_t romLength = (std::size_t{data[3]} << 8 | data[4]) & 0x1FFF;
    // Byte 5 seeds the ROM's bytes.
    std::vector<std::uint8_t> rom(romLength);
    std::uint32_t seed = data[5] * 2654435761u + 1;
    for (auto& b : rom) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    const std::vector<std::uint8_t> before = rom;
    // Byte 5 also picks the palette row (bits 4-6) and, by bit 7, a palette whose first row holds
    // every colour twice, so that indices that share a colour are crossed too.
    if (options.format->colourCount <= 16) {
        options.row = (data[5] >> 4) & 7;
    }
    std::vector<tess::Colour> palette = tess::sheet::defaultSheetPalette();
    if (data[5] & 0x80) {
        for (std::size_t i = 8; i < 16; ++i) {
            palette[i] = palette[i - 8];
        }
    }

    std::string report;
    const std::span<const std::uint8_t> sheet(data + prefix, size - prefix);
    const tess::sheet::Outcome outcome =
        tess::sheet::insertSheetBytes(options, rom, sheet, palette, report);
    if (outcome.status != 0) {
        if ((outcome.status != 1 && outcome.status != 2) || outcome.message.empty() ||
            rom != before || !report.empty()) {
            std::abort();
        }
        return 0;
    }
    if (rom.size() != before.size() || (options.dryRun && rom != before) ||
        options.dryRun == report.empty()) {
        std::abort();
    }
    return 0;
}
