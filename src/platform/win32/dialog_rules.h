#pragma once

// The plain translations between the program's terms and the common dialogs' own, kept apart
// from the calls so that they can be checked case by case.

#include "platform/platform.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace tess::platform::win32 {

// MB_* buttons, icon and default button for MessageBoxW.
UINT messageBoxStyle(MessageButtons buttons, MessageIcon icon,
                     MessageDefault defaultButton = MessageDefault::First);
// The button MessageBoxW returned; a box closed without one (or that failed to open) gives the
// answer that changes nothing: Cancel where there is one, else No, else OK.
DialogResult dialogResultOf(int pressed, MessageButtons buttons);

// Both are 0x00BBGGRR; the conversion goes channel by channel all the same, so that it never
// depends on the two layouts staying alike.
COLORREF colorRefOf(Colour colour);
Colour colourOf(COLORREF colour);

// The filters the dialog lists, by their place in the request: those with a pattern (an empty
// one would end the dialog's list early).
std::vector<int> listedFilters(const std::vector<FileFilter>& filters);
// The lpstrFilter text: "description\0pattern\0" for every listed filter, ended by one more NUL.
// A filter without a description is described by its pattern.
std::wstring filterText(const std::vector<FileFilter>& filters);

// nFilterIndex (counted from 1 in the listed filters) for the request's filterIndex, which counts
// from 1 too; its 0 means the first, as it does on the desktop.
DWORD filterIndexOf(const FileDialogRequest& request);
// The request's filter (from 0) behind the nFilterIndex the dialog gave back; -1 for none.
int chosenFilterOf(const FileDialogRequest& request, DWORD filterIndex);

// `path` with "." and `extension` added when its last part has no extension (no dot after the
// last separator) and `extension` is not empty; else `path` as it is.
std::string withExtension(std::string_view path, std::string_view extension);

// The box that refuses a name the program's buffer cannot hold.
std::string tooLongText(std::string_view path, int maxPathLength);
// The question a save dialog asks about a file that is there already.
std::string replaceQuestion(std::string_view path);

} // namespace tess::platform::win32
