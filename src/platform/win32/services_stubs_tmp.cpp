// Stand-ins for win32_services until its own implementation is merged: each fails or gives
// nothing. This file goes with that merge.

#include "platform/win32/win32_services.h"

namespace tess::platform::win32 {

// Shows nothing and ignores text, caption and icon: a box with only an OK button answers OK, any
// other answers Cancel.
DialogResult showMessageBox(HWND, std::string_view, std::string_view, MessageButtons buttons,
                            MessageIcon)
{
    return buttons == MessageButtons::Ok ? DialogResult::Ok : DialogResult::Cancel;
}

// Every file dialog, like the colour dialog below, ends as if cancelled, with no result.
std::optional<std::string> runFileDialog(HWND, const FileDialogRequest&, bool)
{
    return std::nullopt;
}

std::optional<Colour> runColourDialog(HWND, Colour)
{
    return std::nullopt;
}

bool putOnClipboard(HWND, std::string_view, std::span<const std::uint8_t>)
{
    return false;
}

std::optional<std::string> clipboardText()
{
    return std::nullopt;
}

bool clipboardHasImage()
{
    return false;
}

std::optional<std::vector<std::uint8_t>> clipboardImagePng()
{
    return std::nullopt;
}

// No settings key opens, so callers get null whatever the path and create flag.
std::unique_ptr<SettingsKey> openRegistryKey(std::string_view, bool)
{
    return nullptr;
}

bool startProgram(std::string_view, const std::vector<std::string>&)
{
    return false;
}

// The current directory, relative and ending in a backslash; dataDirectory below gives the same
// directory without the backslash.
std::string programDirectory()
{
    return ".\\";
}

std::string dataDirectory()
{
    return ".";
}

void applyCursor(Cursor) {}

} // namespace tess::platform::win32
