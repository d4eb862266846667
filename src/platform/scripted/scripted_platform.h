#pragma once

#include "platform/platform.h"

#include <deque>
#include <functional>
#include <map>

namespace tess::platform {

// The test implementation: records every request of the program and answers from a script.
// Windows are plain records with their controls' state and a Surface of the client's size.
class ScriptedPlatform : public Platform {
  public:
    struct MessageBoxCall {
        WindowHandle owner;
        std::string text;
        std::string caption;
        MessageButtons buttons;
        MessageIcon icon;
        MessageDefault defaultButton = MessageDefault::First;
    };
    struct FileDialogCall {
        bool save;
        FileDialogRequest request;
    };
    struct ProgramStart {
        std::string program;
        std::vector<std::string> args;
        // A watched start: the window it reports to and what it calls when the program fails,
        // which a test calls to act as the program ending in failure.
        WindowHandle owner = noWindow;
        std::function<void()> failed;
    };
    struct ControlState {
        std::string text;
        int textLimit = 30000;
        bool checked = false;
        std::vector<std::string> items;
        int selection = -1;
        int scrollMin = 0;
        int scrollMax = 100;
        int scrollPos = 0;
        int iconId = 0; // an Icon control: the icon it shows
        Rect rect;      // in the client area, from the template until moved
    };
    struct Window {
        const DialogTemplate* dialog = nullptr;
        WindowProcedure procedure;
        WindowHandle owner = noWindow;
        bool modal = false;
        bool ended = false;
        int endResult = 0;
        std::string title;
        int iconId = 0;
        MenuHandle menu = noMenu;
        Surface surface;
        Rect rect;   // screen rectangle, frame included
        Rect normal; // restored rectangle
        int focus = -1;
        bool maximized = false;
        Rect minimum; // the template's frame size: the least a resize leaves
        std::map<int, ControlState> controls;
        int redraws = 0;
    };
    // Acts on an open modal dialog the way a user would (types, clicks, ends it).
    using ModalScript = std::function<void(ScriptedPlatform&, WindowHandle)>;

    ScriptedPlatform();

    // --- the script ---
    std::deque<DialogResult> messageBoxAnswers; // empty: Enter, the box's default button
    std::deque<std::optional<std::string>> fileDialogAnswers; // typed names; empty: cancelled
    // The filter the user leaves chosen in each dialog, counted from 1 as a request's
    // filterIndex; empty: the one the request chose.
    std::deque<int> fileDialogFilters;
    std::deque<ModalScript> modalScripts; // empty: the dialog is closed with 0
    // Acts while runMessageLoop runs, as a user would between start-up and the end of the loop;
    // runs once, then the loop drains what was posted.
    ModalScript loopScript;
    bool clipboardFails = false;
    std::deque<std::optional<Colour>> colourAnswers; // empty: the colour dialog is cancelled
    int newTextLimit = 30000; // the text limit of the edit fields of windows made from now on
    bool programStartFails = false;
    bool settingsUnavailable = false; // no key can be opened or created
    bool settingsFlushFails = false;  // keys open, but what is written never becomes durable
    std::vector<std::string> extraWindowClasses;
    // The screen's work area, where a window is maximised and which a resize keeps to.
    Rect workArea{0, 0, 1920, 1040};
    std::string programDir = "/opt/tessarine/";
    std::string systemDir;                          // default: $XDG_DATA_HOME/tessarine
    const AcceleratorTable* accelerators = nullptr; // the table pressKey translates with

    // --- what the program asked ---
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<FileDialogCall> fileDialogs;
    std::vector<Cursor> cursors;
    std::vector<ProgramStart> programStarts;
    std::optional<std::string> clipboard;
    std::vector<Colour> colourDialogs; // the colour each colour dialog opened on
    // The picture offered beside the text (PNG bytes), by this program or, set by a test,
    // another. Setting the text alone takes it away, as a new offer replaces the old one.
    std::optional<std::vector<std::uint8_t>> clipboardImage;
    std::vector<WindowHandle> modalDialogsShown;
    // The settings store: key path -> value name -> text or number.
    struct StoredValue {
        bool isNumber = false;
        std::string text;
        std::uint32_t number = 0;
    };
    std::map<std::string, std::map<std::string, StoredValue>> settings;

    Window* window(WindowHandle handle);
    // Handles the posted messages waiting now; returns how many ran.
    int pumpPosted();
    // A key press as the loop would see it: accelerators first.
    bool pressKey(WindowHandle window, int key, unsigned modifiers);
    std::optional<int> quitCode() const { return quitCode_; }

    // --- Platform ---
    DialogResult messageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                            MessageButtons buttons, MessageIcon icon,
                            MessageDefault defaultButton = MessageDefault::First) override;
    void setCursor(Cursor cursor) override;
    std::optional<std::string> runOpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> runSaveFileDialog(const FileDialogRequest& request) override;
    bool setClipboardText(WindowHandle owner, std::string_view text) override;
    std::optional<std::string> clipboardText() override;
    std::optional<Colour> chooseColour(WindowHandle owner, Colour initial) override;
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
    std::vector<std::string> topLevelWindowClasses() override;
    Rect controlRect(WindowHandle window, int id) override;
    void moveControl(WindowHandle window, int id, const Rect& rect) override;
    // As the user drags the frame, or as the program asks: the client area follows (a frame of
    // 8 pixels at the sides, 50 across the caption and menu), and Size is sent.
    void resizeWindow(WindowHandle window, int width, int height) override;
    // Fills the work area; restore() gives the normal rectangle back. Size is sent each time.
    void maximizeWindow(WindowHandle window) override;
    void restore(WindowHandle window);
    bool isMaximized(WindowHandle window) override;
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
    bool startWatchedProgram(WindowHandle owner, std::string_view program,
                             const std::vector<std::string>& args,
                             std::function<void()> failed) override;

  private:
    std::optional<std::string> answerFileDialog(const FileDialogRequest& request);
    WindowHandle makeWindow(const DialogTemplate& dialog, WindowHandle owner,
                            WindowProcedure procedure, bool modal);
    ControlState& control(WindowHandle window, int id);
    // Gives the frame `frame`, the client area and surface what is inside it, and sends Size.
    void setFrame(WindowHandle window, const Rect& frame);

    std::map<WindowHandle, Window> windows_;
    WindowHandle nextWindow_ = 100;
    std::deque<std::pair<WindowHandle, Message>> posted_;
    std::optional<int> quitCode_;
};

} // namespace tess::platform
