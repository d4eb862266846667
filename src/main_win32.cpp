#include "app/startup.h"
#include "core/file_system.h"
#include "platform/win32/win32_platform.h"

#include <string>
#include <vector>

// The Windows program (windows.h comes with the platform's header): the arguments come from the
// UTF-16 command line, so a path in any language arrives whole, and the rest is the program's, as
// on Linux.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::vector<std::string> arguments = tess::programArguments(0, nullptr);
    std::vector<const char*> argv{"tessarine"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    tess::platform::Win32Platform platform;
    return tess::run(platform, tess::joinArguments(static_cast<int>(argv.size()), argv.data()));
}
