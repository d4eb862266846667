#include "sheet/sheet_tool.h"

namespace tess::sheet {

int runSheetTool(std::span<const std::string> arguments, std::ostream& out, std::ostream& err)
{
    std::string error;
    const auto options = parseSheetArguments(arguments, error);
    if (!options) {
        err << "tessarine-sheet: " << error << "\nTry 'tessarine-sheet --help'.\n";
        return exitBadInput;
    }
    Outcome outcome;
    std::string report;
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
    out << report;
    if (outcome.status != 0) {
        err << "tessarine-sheet: " << outcome.message << "\n";
    }
    return outcome.status;
}

} // namespace tess::sheet
