#pragma once

#include "platform/platform.h"

#include <windows.h>

#include <memory>

namespace tess::platform {

// The Windows implementation of the platform: Win32 itself. Windows are dialogs made from
// in-memory templates built from the resource tables, the loop is GetMessage's with the
// accelerators translated first, and a window's Surface is shown with SetDIBitsToDevice. A
// WindowHandle is the window's HWND.
//
// One platform lives at a time in a process; several may be made one after another.
class Win32Platform final : public Platform {
  public:
    Win32Platform();
    ~Win32Platform() override;

    DialogResult messageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                            MessageButtons buttons, MessageIcon icon,
                            MessageDefault defaultButton = MessageDefault::First) override;
    void setCursor(Cursor cursor) override;
    std::optional<std::string> runOpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> runSaveFileDialog(const FileDialogRequest& request) override;
    std::optional<Colour> chooseColour(WindowHandle owner, Colour initial) override;
    bool setClipboardText(WindowHandle owner, std::string_view text) override;
    std::optional<std::string> clipboardText() override;
    std::string programDirectory() override;
    std::string systemDirectory() override;

    bool setClipboardTextAndImage(WindowHandle owner, std::string_view text,
                                  std::span<const std::uint8_t> png) override;
    bool clipboardHasImage() override;
    std::optional<std::vector<std::uint8_t>> clipboardImagePng() override;

    WindowHandle createDialog(const DialogTemplate& dialog, WindowHandle owner,
                              WindowProcedure procedure, std::intptr_t param) override;
    int runModalDialog(const DialogTemplate& dialog, WindowHandle owner, WindowProcedure procedure,
                       std::intptr_t param) override;
    void endDialog(WindowHandle window, int result) override;
    void destroyWindow(WindowHandle window) override;
    bool isWindow(WindowHandle window) override;

    int runMessageLoop(WindowHandle window, const AcceleratorTable* accelerators) override;
    void postMessage(WindowHandle window, const Message& message) override;
    void postQuit(int exitCode) override;
    std::intptr_t sendMessage(WindowHandle window, const Message& message) override;

    Surface& surface(WindowHandle window) override;
    void redrawWindow(WindowHandle window) override;

    void setWindowText(WindowHandle window, std::string_view text) override;
    std::string windowText(WindowHandle window) override;
    void setWindowIcon(WindowHandle window, const IconResource& icon) override;
    Rect clientRect(WindowHandle window) override;
    Rect windowRect(WindowHandle window) override;
    Rect normalRect(WindowHandle window) override;
    void moveWindow(WindowHandle window, int x, int y) override;
    Rect controlRect(WindowHandle window, int id) override;
    void moveControl(WindowHandle window, int id, const Rect& rect) override;
    void resizeWindow(WindowHandle window, int width, int height) override;
    void maximizeWindow(WindowHandle window) override;
    bool isMaximized(WindowHandle window) override;
    std::vector<std::string> topLevelWindowClasses() override;

    void setControlText(WindowHandle window, int id, std::string_view text) override;
    std::string controlText(WindowHandle window, int id) override;
    int controlTextLimit(WindowHandle window, int id) override;
    void setFocus(WindowHandle window, int id) override;
    void checkButton(WindowHandle window, int id, bool checked) override;
    bool isButtonChecked(WindowHandle window, int id) override;
    void comboReset(WindowHandle window, int id) override;
    void comboAppend(WindowHandle window, int id, std::string_view text) override;
    void comboSetSelection(WindowHandle window, int id, int index) override;
    int comboSelection(WindowHandle window, int id) override;
    std::vector<std::string> comboItems(WindowHandle window, int id) override;
    void scrollSetRange(WindowHandle window, int id, int minimum, int maximum) override;
    void scrollSetPosition(WindowHandle window, int id, int position, bool redraw) override;
    int scrollPosition(WindowHandle window, int id) override;

    void setMenu(WindowHandle window, MenuHandle menu) override;
    MenuHandle windowMenu(WindowHandle window) override;

    std::unique_ptr<SettingsKey> openSettingsKey(std::string_view path, bool create) override;
    bool startProgram(std::string_view program, const std::vector<std::string>& args) override;

    // The windows the user sees, for tests that look at them or act on them: the window itself,
    // one of its controls and its menu bar. Null when there is no such window.
    static HWND windowHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
    static WindowHandle handleOf(HWND window) { return reinterpret_cast<WindowHandle>(window); }
    HWND controlHwnd(WindowHandle window, int id) const;
    HMENU menuBar(WindowHandle window) const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tess::platform
