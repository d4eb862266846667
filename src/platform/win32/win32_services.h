#pragma once

// What the Win32 platform asks of Windows outside its own windows: boxes, common dialogs, the
// clipboard, the registry, other programs, folders and cursors. Free functions over plain Win32
// handles, so the window side (win32_platform) forwards to them and their tests need no window
// of ours. Texts are UTF-8 here and UTF-16 at every Win32 call.

#include "platform/platform.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tess::platform::win32 {

// MessageBoxW with the program's buttons, icon and default button; `owner` may be null.
DialogResult showMessageBox(HWND owner, std::string_view text, std::string_view caption,
                            MessageButtons buttons, MessageIcon icon,
                            MessageDefault defaultButton = MessageDefault::First);

// GetOpenFileNameW / GetSaveFileNameW: the chosen path (UTF-8), or nothing when cancelled.
std::optional<std::string> runFileDialog(HWND owner, const FileDialogRequest& request, bool save);

// ChooseColorW opened on `initial`: the chosen colour, or nothing when cancelled.
std::optional<Colour> runColourDialog(HWND owner, Colour initial);

// Puts the text (CF_UNICODETEXT) and, when `png` is not empty, the picture on the clipboard
// together, in place of what it held: the PNG bytes under the registered "PNG" format and the
// same picture as CF_DIB for programs that only take bitmaps.
bool putOnClipboard(HWND owner, std::string_view text, std::span<const std::uint8_t> png);
std::optional<std::string> clipboardText();
bool clipboardHasImage();
// The clipboard's picture as PNG bytes: the "PNG" format as it is, else a CF_DIB / CF_DIBV5 /
// CF_BITMAP converted; nothing when it holds no picture.
std::optional<std::vector<std::uint8_t>> clipboardImagePng();

// A key under HKEY_CURRENT_USER ("Software\\Tessarine\\..."; forward slashes are taken too).
std::unique_ptr<SettingsKey> openRegistryKey(std::string_view path, bool create);

// Starts a program, or opens a document or address with its associated program (ShellExecuteW
// "open"); the arguments are quoted as the C runtime splits them. False when it did not start.
bool startProgram(std::string_view program, const std::vector<std::string>& args);

// The running program's folder with its trailing separator (GetModuleFileNameW).
std::string programDirectory();
// %LOCALAPPDATA%\Tessarine, created when missing, without a trailing separator.
std::string dataDirectory();

void applyCursor(Cursor cursor);

} // namespace tess::platform::win32
