#pragma once

// A window's text as the program holds it: UTF-8 (see wide_text.h).

#include "platform/win32/wide_text.h"

#include <windows.h>

#include <string>

namespace tess::platform::win32 {

// A window's or control's text (GetWindowTextW), as UTF-8.
std::string windowTextOf(HWND hwnd);

} // namespace tess::platform::win32
