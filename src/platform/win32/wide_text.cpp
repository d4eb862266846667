/*
 * Converts between the program's UTF-8 and the UTF-16 of Win32 calls. Each conversion runs in two
 * passes: one call with no buffer to learn the length, then one into a string of exactly that
 * length. wideText and exactWideText share convert and differ only in the flag that makes invalid
 * bytes fail rather than be replaced.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace tess::platform::win32 {

namespace {

std::optional<std::wstring> convert(std::string_view utf8, DWORD flags)
{
    // An empty text is answered at once, because a zero-length conversion call fails and its 0
    // would read as an error below.
    if (utf8.empty()) {
        return std::wstring();
    }
    // The API takes lengths as int, so a longer text is refused rather than cut.
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const int length = static_cast<int>(utf8.size());
    const int needed = ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), length, nullptr, 0);
    if (needed <= 0) {
        return std::nullopt;
    }
    // With an explicit length no terminating null is counted, so needed is the exact character
    // count of the result.
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), length, wide.data(), needed) != needed) {
        return std::nullopt;
    }
    return wide;
}

} // namespace

std::wstring wideText(std::string_view utf8)
{
    return convert(utf8, 0).value_or(std::wstring());
}

std::optional<std::wstring> exactWideText(std::string_view utf8)
{
    return convert(utf8, MB_ERR_INVALID_CHARS);
}

std::string narrowText(std::wstring_view utf16)
{
    if (utf16.empty() || utf16.size() > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int length = static_cast<int>(utf16.size());
    const int needed =
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, text.data(), needed, nullptr, nullptr);
    return text;
}

} // namespace tess::platform::win32
