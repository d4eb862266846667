/*
 * Implements the Win32Platform calls that reach Windows outside the program's own windows by
 * passing each to a function in win32_services. A call that takes an owner first turns the
 * program's window handle into an HWND through impl_->hwndOf, and the answer comes back unchanged.
 */
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_platform_impl.h"
#include "platform/win32/win32_services.h"

// What the platform asks of Windows outside its own windows goes to win32_services, with the
// program's windows as the owners.

namespace tess::platform {

DialogResult Win32Platform::messageBox(WindowHandle owner, std::string_view text,
                                       std::string_view caption, MessageButtons buttons,
                                       MessageIcon icon, MessageDefault defaultButton)
{
    return win32::showMessageBox(impl_->hwndOf(owner), text, caption, buttons, icon, defaultButton);
}

void Win32Platform::setCursor(Cursor cursor)
{
    win32::applyCursor(cursor);
}

// The last argument tells runFileDialog whether the dialog is the save one: false here, true in
// runSaveFileDialog below.
std::optional<std::string> Win32Platform::runOpenFileDialog(const FileDialogRequest& request)
{
    return win32::runFileDialog(impl_->hwndOf(request.owner), request, false);
}

std::optional<std::string> Win32Platform::runSaveFileDialog(const FileDialogRequest& request)
{
    return win32::runFileDialog(impl_->hwndOf(request.owner), request, true);
}

std::optional<Colour> Win32Platform::chooseColour(WindowHandle owner, Colour initial)
{
    return win32::runColourDialog(impl_->hwndOf(owner), initial);
}

// An empty image span makes this the text-only form of the putOnClipboard call that
// setClipboardTextAndImage makes with a PNG.
bool Win32Platform::setClipboardText(WindowHandle owner, std::string_view text)
{
    return win32::putOnClipboard(impl_->hwndOf(owner), text, {});
}

std::optional<std::string> Win32Platform::clipboardText()
{
    return win32::clipboardText();
}

std::string Win32Platform::programDirectory()
{
    return win32::programDirectory();
}

// What the platform calls its system directory is the one dataDirectory gives.
std::string Win32Platform::systemDirectory()
{
    return win32::dataDirectory();
}

bool Win32Platform::setClipboardTextAndImage(WindowHandle owner, std::string_view text,
                                             std::span<const std::uint8_t> png)
{
    return win32::putOnClipboard(impl_->hwndOf(owner), text, png);
}

bool Win32Platform::clipboardHasImage()
{
    return win32::clipboardHasImage();
}

std::optional<std::vector<std::uint8_t>> Win32Platform::clipboardImagePng()
{
    return win32::clipboardImagePng();
}

// `create` chooses whether a missing key is made or the call fails; a failure gives null.
std::unique_ptr<SettingsKey> Win32Platform::openSettingsKey(std::string_view path, bool create)
{
    return win32::openRegistryKey(path, create);
}

bool Win32Platform::startProgram(std::string_view program, const std::vector<std::string>& args)
{
    return win32::startProgram(program, args);
}

} // namespace tess::platform
