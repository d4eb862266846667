#pragma once

#include "platform/geometry.h"
#include "sheet/sheet_options.h"

#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tess::sheet {

// Exit statuses: bad arguments or input (nothing was written), and a file that could not be read
// or written.
constexpr int exitBadInput = 2;
constexpr int exitFailedIo = 1;

// How a command ended: status 0 or one of the above, and the message for the error stream; a
// note goes there too, whatever the status (a palette file of which colours were left out).
struct Outcome {
    Outcome() = default;
    Outcome(int s, std::string m) : status(s), message(std::move(m)) {}

    int status = 0;
    std::string message;
    std::string note;
};

// Writes the sheet of the tiles the options name.
Outcome ripSheet(const SheetOptions& options);

// Writes the sheet's tiles into the ROM, or with dryRun only tells in `report` what would change.
Outcome insertSheet(const SheetOptions& options, std::string& report);

// The same insert on bytes in memory, with the colours from `palette` (256 entries, as
// loadSheetPalette gives them; the options' palette file is not read): `rom` is changed as the
// file would be, and only when the whole sheet was read without a fault. The options' paths name
// the files in messages; nothing on disk is read or written.
Outcome insertSheetBytes(const SheetOptions& options, std::vector<std::uint8_t>& rom,
                         std::span<const std::uint8_t> sheet, const std::vector<Colour>& palette,
                         std::string& report);

// The whole tool: arguments without the program name; returns the exit status.
int runSheetTool(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

} // namespace tess::sheet
