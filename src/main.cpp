#include "app/startup.h"
#include "platform/qt/qt_platform.h"

#include <csignal>

// The desktop program: the Qt platform takes its own options out of the arguments; the rest is
// the command line the program reads as one path.
int main(int argc, char** argv)
{
    // Past the file-size limit a write fails with EFBIG, which the save reports and undoes.
    std::signal(SIGXFSZ, SIG_IGN);
    tess::platform::QtPlatform platform(argc, argv);
    return tess::run(platform, tess::joinArguments(argc, argv));
}
