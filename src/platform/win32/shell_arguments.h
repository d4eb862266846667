#pragma once

// A started program gets one command line and splits it itself, by the C runtime's rules. The
// arguments are quoted so that the split gives each back exactly as it was.

#include <string>
#include <string_view>
#include <vector>

namespace tess::platform::win32 {

// One argument as the C runtime reads it back: as it is when it holds no blank, tab, line break
// or quote and is not empty; else in quotes, with each quote escaped and the backslashes before a
// quote (or before the closing quote) doubled.
std::wstring quotedArgument(std::wstring_view argument);

// The arguments quoted and joined by single blanks.
std::wstring commandLineOf(const std::vector<std::wstring>& arguments);

} // namespace tess::platform::win32
