#include "app/startup.h"
#include "platform/qt/qt_platform.h"

// The desktop program: the Qt platform takes its own options out of the arguments; the rest is
// the command line the program reads as one path.
int main(int argc, char** argv)
{
    tess::platform::QtPlatform platform(argc, argv);
    return tess::run(platform, tess::joinArguments(argc, argv));
}
