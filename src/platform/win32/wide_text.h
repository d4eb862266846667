#pragma once

// Texts are UTF-8 in the program and UTF-16 at every Win32 call.

#include <optional>
#include <string>
#include <string_view>

namespace tess::platform::win32 {

// The UTF-16 form of a UTF-8 text; a byte that is not UTF-8 becomes U+FFFD. For texts that are
// only shown (box texts, titles), where a stray byte must not lose the rest.
std::wstring wideText(std::string_view utf8);

// The exact UTF-16 form, or nothing when the text is not valid UTF-8: for names and values that
// must come back as they went in (paths, registry values).
std::optional<std::wstring> exactWideText(std::string_view utf8);

// The UTF-8 form of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string narrowText(std::wstring_view utf16);

} // namespace tess::platform::win32
