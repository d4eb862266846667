#include "sheet/sheet_tool.h"

#include <iostream>
#include <string>
#include <vector>

// The command-line sheet tool: everything it does lives in the sheet library, which tests drive.
int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tess::sheet::runSheetTool(arguments, std::cout, std::cerr);
}
