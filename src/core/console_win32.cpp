#include "core/console.h"

#include <windows.h>

namespace tess {

Utf8Console::Utf8Console()
{
    const UINT current = ::GetConsoleOutputCP();
    // No console (output to a file or a pipe) gives 0: the bytes go on as they are.
    if (current != 0 && current != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        previous_ = current;
    }
}

Utf8Console::~Utf8Console()
{
    if (previous_ != 0) {
        ::SetConsoleOutputCP(previous_);
    }
}

} // namespace tess
