/*
 * Runs the sheet tool end to end: it parses the arguments, runs help, rip or insert, and turns the
 * command's Outcome into text on the two streams and an exit status.
 */
#include "sheet/sheet_tool.h"

#include <new>
#include <string>

namespace tess::sheet {

int runSheetTool(std::span<const std::string> arguments, std::ostream& out, std::ostream& err)
{
    std::string error;
    const auto options = parseSheetArguments(arguments, error);
    // A parse failure prints its reason and a pointer to the help, then returns exitBadInput
    // before any command runs.
    if (!options) {
        err << "tessarine-sheet: " << error << "\nTry 'tessarine-sheet --help'.\n";
        return exitBadInput;
    }
    Outcome outcome;
    std::string report;
    // Running out of memory in either command becomes an exitFailedIo outcome with a message, so
    // the exception does not leave this function.
    try {
        switch (options->command) {
        case SheetCommand::Help:
            out << sheetHelpText();
            return 0;
        case SheetCommand::Rip:
            outcome = ripSheet(*options);
            break;
        case SheetCommand::Insert:
            outcome = insertSheet(*options, report);
            break;
        }
    } catch (const std::bad_alloc&) {
        // Every file is written whole or not at all, so giving up here leaves them as they were.
        outcome = {exitFailedIo, "not enough memory for the " + std::string(arguments[0]) +
                                     "; no file was changed"};
    }
    // The insert report is written even when the command failed. The note is printed whatever the
    // status, and the message only for a non-zero status.
    out << report;
    if (!outcome.note.empty()) {
        err << "tessarine-sheet: note: " << outcome.note << "\n";
    }
    if (outcome.status != 0) {
        err << "tessarine-sheet: " << outcome.message << "\n";
    }
    return outcome.status;
}

} // namespace tess::sheet
