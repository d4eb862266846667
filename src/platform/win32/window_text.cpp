/*
 * Reads a window's text with GetWindowTextW and returns it as UTF-8; empty for a null window or
 * one without text.
 */
#include "platform/win32/window_text.h"

namespace tess::platform::win32 {

std::string windowTextOf(HWND hwnd)
{
    if (hwnd == nullptr) {
        return {};
    }
    const int length = ::GetWindowTextLengthW(hwnd);
    if (length <= 0) {
        return {};
    }
    // One character more than the length, for the terminating null GetWindowTextW writes.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return narrowText(text);
}

} // namespace tess::platform::win32
