#pragma once

// What the Windows side of the file system seam shares between its files: paths are UTF-8 in the
// program and UTF-16 at every Win32 call, and Win32 error codes become the C library's error
// numbers that the callers already know. Included by the _win32.cpp files of core only.

#include <string>
#include <string_view>

namespace tess::win32 {

// The UTF-16 form of a UTF-8 path, with forward slashes as they are (Win32 takes both) unless it
// is long (see longPathForm); empty when the text is not valid UTF-8, which no file can be named
// by.
std::wstring widePath(std::string_view utf8);
// `path` as every Win32 call takes it whatever its length: a long one (from 248 characters) as
// its full path in the extended \\?\ form, a short one as it is.
std::wstring longPathForm(std::wstring path);
// The UTF-8 form of a UTF-16 text.
std::string narrowText(std::wstring_view utf16);
// The C library's error number for a Win32 error code (ENOSPC for a full disk).
int errnoFromWin32(unsigned long error);

} // namespace tess::win32
