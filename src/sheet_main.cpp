#include "core/console.h"
#include "core/file_system.h"
#include "sheet/sheet_tool.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

// The command-line sheet tool: everything it does lives in the sheet library, which tests drive.
int main(int argc, char** argv)
{
#ifdef SIGXFSZ // POSIX only
    // Past the file-size limit a write fails with EFBIG, which the save reports and undoes.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const tess::Utf8Console console; // names of files in any language print readably
    const std::vector<std::string> arguments = tess::programArguments(argc, argv);
    return tess::sheet::runSheetTool(arguments, std::cout, std::cerr);
}
