#pragma once

#include "platform/geometry.h"
#include "platform/menu_store.h"
#include "platform/message.h"
#include "platform/settings.h"
#include "platform/surface.h"
#include "platform/templates.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tess::platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Error, Question, Information, Warning };
// The button that Enter presses, counted in the order the buttons stand (MB_DEFBUTTON1, 2, 3).
enum class MessageDefault { First, Second, Third };

// The button a message box returns, with the Windows values (IDOK, IDCANCEL, IDYES, IDNO).
enum class DialogResult : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// A box's buttons in the order they stand, as the answers they give.
std::vector<DialogResult> messageBoxButtons(MessageButtons buttons);
// The answer of the default button; a place beyond the box's buttons is the first, as Windows
// takes it.
DialogResult defaultAnswer(MessageButtons buttons, MessageDefault defaultButton);

namespace FileDialogFlag {
constexpr unsigned CreatePrompt = 0x2000;    // OFN_CREATEPROMPT
constexpr unsigned HideReadOnly = 0x0004;    // OFN_HIDEREADONLY
constexpr unsigned OverwritePrompt = 0x0002; // OFN_OVERWRITEPROMPT
constexpr unsigned FileMustExist = 0x1000;   // OFN_FILEMUSTEXIST
} // namespace FileDialogFlag

struct FileFilter {
    std::string description; // "Bitmap Files (*.BMP)"
    std::string pattern;     // "*.BMP"
};

struct FileDialogRequest {
    WindowHandle owner = noWindow;
    std::string title; // empty: the dialog's own default title
    std::vector<FileFilter> filters;
    int filterIndex = 0;
    unsigned flags = 0;
    int maxPathLength = 260; // the name buffer, terminating NUL included
    // Added, after a dot, to a typed name whose last part has no extension ("bmp"), before the
    // dialog checks the name: its overwrite question sees the name that will be written. While
    // the user has a filter of one extension chosen ("*.png"), that filter's extension is added
    // instead, as the desktop's own dialogs do.
    std::string defaultExtension;
    // The folder the dialog shows first; empty: the working folder. Left empty by the program,
    // it is filled from the folder memory of Platform (see dialogFolder).
    std::string startFolder;
};

// The extension a file dialog adds to a name typed without one while filter `chosen` (counted
// from 0) is selected: empty when the request has no default extension; else the filter's own,
// in lower case, when its pattern is one plain "*.ext"; else the default extension.
std::string extensionToAdd(const FileDialogRequest& request, int chosen);

enum class Cursor { Arrow, Wait };

// The dialog background that an erase paints (the system's 3-D face colour).
constexpr Colour dialogBackground = 0x00F0F0F0;

// Everything the program asks of the window system and the operating system. Above this layer
// nothing knows whether it talks to the desktop or to a test script.
class Platform {
  public:
    Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform() = default;

    // --- Boxes, cursors, file dialogs, clipboard, folders ---
    virtual DialogResult messageBox(WindowHandle owner, std::string_view text,
                                    std::string_view caption, MessageButtons buttons,
                                    MessageIcon icon,
                                    MessageDefault defaultButton = MessageDefault::First) = 0;
    virtual void setCursor(Cursor cursor) = 0;
    // The chosen path, or nothing when the user cancelled. A request without a start folder
    // starts in dialogFolder(); the folder of a chosen path becomes the new dialogFolder().
    std::optional<std::string> openFileDialog(const FileDialogRequest& request);
    std::optional<std::string> saveFileDialog(const FileDialogRequest& request);
    // Where file dialogs start: the folder of the path last chosen in one, or of the file the
    // program opened since, whichever came last (the program sets it when it opens a file);
    // empty, for the working folder, until then.
    const std::string& dialogFolder() const { return dialogFolder_; }
    void setDialogFolder(std::string folder) { dialogFolder_ = std::move(folder); }
    virtual bool setClipboardText(WindowHandle owner, std::string_view text) = 0;
    // The clipboard's text, or nothing when it holds none.
    virtual std::optional<std::string> clipboardText() = 0;
    // The desktop's colour dialog, opened on `initial`: the colour chosen, or nothing when the
    // user cancelled.
    virtual std::optional<Colour> chooseColour(WindowHandle owner, Colour initial) = 0;
    // The running program's own folder, with its trailing separator.
    virtual std::string programDirectory() = 0;
    // The folder that stands for the Windows directory: the program's per-user data folder
    // ($XDG_DATA_HOME/tessarine), without a trailing separator. The scratch folder temp/ and the
    // error log live in it.
    virtual std::string systemDirectory() = 0;
    std::string errorLogPath() { return systemDirectory() + "/errorlog.txt"; }

    // --- Pictures on the clipboard, beside the text, for other programs to paste ---
    // Puts the text and a picture (the bytes of a PNG file, offered as image/png) on the
    // clipboard together, in place of what it held. False when the desktop does not take them.
    virtual bool setClipboardTextAndImage(WindowHandle owner, std::string_view text,
                                          std::span<const std::uint8_t> png) = 0;
    // Whether the clipboard holds a picture, of this program or any other; nothing is converted.
    virtual bool clipboardHasImage() = 0;
    // The clipboard's picture as the bytes of a PNG file (a picture offered in another form is
    // converted), or nothing when it holds none.
    virtual std::optional<std::vector<std::uint8_t>> clipboardImagePng() = 0;

    // --- Windows from templates ---
    // A modeless window; its procedure gets InitDialog before this returns.
    virtual WindowHandle createDialog(const DialogTemplate& dialog, WindowHandle owner,
                                      WindowProcedure procedure, std::intptr_t param) = 0;
    // A modal window with its own loop; returns the value given to endDialog.
    virtual int runModalDialog(const DialogTemplate& dialog, WindowHandle owner,
                               WindowProcedure procedure, std::intptr_t param) = 0;
    virtual void endDialog(WindowHandle window, int result) = 0;
    virtual void destroyWindow(WindowHandle window) = 0;
    virtual bool isWindow(WindowHandle window) = 0;

    // --- The loop ---
    // Runs until postQuit; keys of the table are translated for `window` before any control sees
    // them. Returns the code given to postQuit.
    virtual int runMessageLoop(WindowHandle window, const AcceleratorTable* accelerators) = 0;
    // Delivered after the current message, in order.
    virtual void postMessage(WindowHandle window, const Message& message) = 0;
    virtual void postQuit(int exitCode) = 0;
    // Sends a message to a window's procedure now and returns its answer.
    virtual std::intptr_t sendMessage(WindowHandle window, const Message& message) = 0;

    // --- Drawing ---
    // The window's client pixels, valid for the window's life (its device context).
    virtual Surface& surface(WindowHandle window) = 0;
    // Erases the client area to the dialog background, repaints the controls and delivers Paint
    // now.
    virtual void redrawWindow(WindowHandle window) = 0;

    // --- Window properties and placement ---
    virtual void setWindowText(WindowHandle window, std::string_view text) = 0;
    virtual std::string windowText(WindowHandle window) = 0;
    virtual void setWindowIcon(WindowHandle window, const IconResource& icon) = 0;
    virtual Rect clientRect(WindowHandle window) = 0;
    // Screen rectangle of the whole window, frame included.
    virtual Rect windowRect(WindowHandle window) = 0;
    // The normal (restored) rectangle, also while the window is minimised or maximised.
    virtual Rect normalRect(WindowHandle window) = 0;
    virtual void moveWindow(WindowHandle window, int x, int y) = 0;
    // The class names of the program's top-level windows.
    virtual std::vector<std::string> topLevelWindowClasses() = 0;

    // --- A window the user may resize (a thick frame): its client area follows the frame, and
    // the window gets Size after each change ---
    // A control's place in the client area; empty when there is no such control (or the
    // implementation keeps controls where the template put them).
    virtual Rect controlRect(WindowHandle, int) { return {}; }
    virtual void moveControl(WindowHandle, int, const Rect&) {}
    // The frame's size, kept inside the screen's work area and never below the template's.
    virtual void resizeWindow(WindowHandle, int, int) {}
    virtual void maximizeWindow(WindowHandle) {}
    virtual bool isMaximized(WindowHandle) { return false; }

    // --- Controls of a window, by identifier ---
    virtual void setControlText(WindowHandle window, int id, std::string_view text) = 0;
    virtual std::string controlText(WindowHandle window, int id) = 0;
    virtual int controlTextLimit(WindowHandle window, int id) = 0;
    virtual void setFocus(WindowHandle window, int id) = 0; // 0: the window itself
    virtual void checkButton(WindowHandle window, int id, bool checked) = 0;
    virtual bool isButtonChecked(WindowHandle window, int id) = 0;
    virtual void comboReset(WindowHandle window, int id) = 0;
    virtual void comboAppend(WindowHandle window, int id, std::string_view text) = 0;
    virtual void comboSetSelection(WindowHandle window, int id, int index) = 0;
    virtual int comboSelection(WindowHandle window, int id) = 0; // -1: none
    virtual std::vector<std::string> comboItems(WindowHandle window, int id) = 0;
    virtual void scrollSetRange(WindowHandle window, int id, int minimum, int maximum) = 0;
    virtual void scrollSetPosition(WindowHandle window, int id, int position, bool redraw) = 0;
    virtual int scrollPosition(WindowHandle window, int id) = 0;

    // --- Menus: kept as plain data in the store; the desktop shows them ---
    MenuStore& menus() { return menus_; }
    virtual void setMenu(WindowHandle window, MenuHandle menu) = 0;
    virtual MenuHandle windowMenu(WindowHandle window) = 0;

    // --- Settings store (the registry key under the current user) ---
    // Nothing when the key does not exist and `create` is false, or when it cannot be created.
    virtual std::unique_ptr<SettingsKey> openSettingsKey(std::string_view path, bool create) = 0;

    // --- Other programs ---
    // Starts a program with arguments, no shell in between; false when it could not start.
    virtual bool startProgram(std::string_view program, const std::vector<std::string>& args) = 0;
    // Starts a program as startProgram does, and watches it: when it started but then ends in
    // failure (an exit status other than 0, or a signal), `failed` is called from the loop, as
    // long as `owner` is still a window. A platform that cannot see how a program ends (the
    // Windows shell opens a document and is done) never calls it.
    virtual bool startWatchedProgram(WindowHandle owner, std::string_view program,
                                     const std::vector<std::string>& args,
                                     std::function<void()> failed)
    {
        (void)owner;
        (void)failed;
        return startProgram(program, args);
    }

  protected:
    // Accelerator translation shared by both implementations: finds the key's command, lets the
    // pop-up holding it update its state, and sends the command unless the item is grayed.
    // Returns true when the key belonged to the table (handled, even when grayed).
    bool translateAccelerator(WindowHandle window, const AcceleratorTable& table, int key,
                              unsigned modifiers);

    // The dialogs themselves, given the request with its start folder filled in.
    virtual std::optional<std::string> runOpenFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> runSaveFileDialog(const FileDialogRequest& request) = 0;

  private:
    std::optional<std::string> askForFile(const FileDialogRequest& request, bool save);

    MenuStore menus_;
    std::string dialogFolder_;
};

} // namespace tess::platform
