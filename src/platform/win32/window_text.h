#pragma once

// Texts are UTF-8 in the program and UTF-16 at every Win32 call of the window side.

#include <windows.h>

#include <string>
#include <string_view>

namespace tess::platform::win32 {

// The UTF-16 form of a UTF-8 text; a byte that is not UTF-8 becomes U+FFFD, so a text is never
// lost whole for one bad byte.
std::wstring utf16Of(std::string_view utf8);
std::string utf8Of(std::wstring_view utf16);
// A window's or control's text (GetWindowTextW), as UTF-8.
std::string windowTextOf(HWND hwnd);

} // namespace tess::platform::win32
