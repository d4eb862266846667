/*
 * Answers each Platform request from the public script fields of ScriptedPlatform and records what
 * was asked, so a test can both steer the program and check it. Windows live in windows_, keyed by
 * handles counted up from 100. makeWindow builds each record from a dialog template. A window
 * procedure is reached only through sendMessage, which createDialog, runModalDialog,
 * destroyWindow, redrawWindow and setFrame call at once, before they return. Posted messages wait
 * in posted_ until pumpPosted or runMessageLoop drains them, and draining stops once postQuit has
 * set the quit code.
 */
#include "platform/scripted/scripted_platform.h"

#include <algorithm>
#include <cstdlib>

namespace tess::platform {

namespace {

// The name the dialog gives back for a typed name: the default extension is added when the last
// part of the name has none, as the desktop dialog does.
std::string withDefaultExtension(std::string name, const std::string& extension)
{
    // The search for a dot starts after the last slash, so a dot in a directory name does not
    // count. For example, "out.d/report" with extension "png" becomes "out.d/report.png", while
    // "report.txt" stays as it is.
    const std::size_t slash = name.find_last_of('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    // A name that ends in a slash has an empty last part (base equals size), so nothing is added
    // to it. An empty extension also leaves the name unchanged.
    if (!extension.empty() && base < name.size() && name.find('.', base) == std::string::npos) {
        name += "." + extension;
    }
    return name;
}

// The scratch record is reset on every call. Whatever a request wrote to a missing window is
// therefore gone by the next such request, and the returned reference only holds until that next
// call.
ScriptedPlatform::Window& missingWindow()
{
    // Requests for a window that does not exist act on a scratch record, as Windows ignores them.
    static ScriptedPlatform::Window scratch;
    scratch = ScriptedPlatform::Window();
    return scratch;
}

// A key that reads and writes the platform's settings map for one key path directly. It holds the
// settingsFlushFails flag by reference, so a test can make flush fail even after the key is open.
class ScriptedSettingsKey : public SettingsKey {
  public:
    ScriptedSettingsKey(std::map<std::string, ScriptedPlatform::StoredValue>& values,
                        const bool& flushFails)
        : values_(values), flushFails_(flushFails)
    {
    }
    std::optional<std::string> readString(std::string_view name) override
    {
        const auto it = values_.find(std::string(name));
        // A value stored as a number reads as absent here, just as a text value does in
        // readNumber.
        if (it == values_.end() || it->second.isNumber) {
            return std::nullopt;
        }
        return it->second.text;
    }
    std::optional<std::uint32_t> readNumber(std::string_view name) override
    {
        const auto it = values_.find(std::string(name));
        if (it == values_.end() || !it->second.isNumber) {
            return std::nullopt;
        }
        return it->second.number;
    }
    bool writeString(std::string_view name, std::string_view value) override
    {
        // Writing creates the value if it is missing, and switches its kind. The field of the
        // other kind keeps its old contents but is no longer read.
        auto& v = values_[std::string(name)];
        v.isNumber = false;
        v.text = std::string(value);
        return true;
    }
    bool writeNumber(std::string_view name, std::uint32_t value) override
    {
        auto& v = values_[std::string(name)];
        v.isNumber = true;
        v.number = value;
        return true;
    }
    // Written values are already in the settings map whatever flush returns. The flag changes only
    // what the program is told.
    bool flush() override { return !flushFails_; }

  private:
    std::map<std::string, ScriptedPlatform::StoredValue>& values_;
    const bool& flushFails_;
};

} // namespace

ScriptedPlatform::ScriptedPlatform()
{
    // A set but empty XDG_DATA_HOME counts as unset. Without HOME as well, the path is rooted at
    // /tmp.
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (data != nullptr && *data != '\0') {
        systemDir = std::string(data) + "/tessarine";
    } else {
        systemDir = std::string(home != nullptr ? home : "/tmp") + "/.local/share/tessarine";
    }
}

ScriptedPlatform::Window* ScriptedPlatform::window(WindowHandle handle)
{
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : &it->second;
}

DialogResult ScriptedPlatform::messageBox(WindowHandle owner, std::string_view text,
                                          std::string_view caption, MessageButtons buttons,
                                          MessageIcon icon, MessageDefault defaultButton)
{
    messageBoxes.push_back(
        {owner, std::string(text), std::string(caption), buttons, icon, defaultButton});
    // Scripted answers are used in order, one per box. Once the queue is empty, every box gets its
    // default answer for its buttons and default button.
    if (!messageBoxAnswers.empty()) {
        const DialogResult answer = messageBoxAnswers.front();
        messageBoxAnswers.pop_front();
        return answer;
    }
    return defaultAnswer(buttons, defaultButton);
}

void ScriptedPlatform::setCursor(Cursor cursor)
{
    cursors.push_back(cursor);
}

std::optional<std::string> ScriptedPlatform::answerFileDialog(const FileDialogRequest& request)
{
    // The request's filterIndex counts from 1, and so do the scripted filters. For example,
    // filterIndex 2 chooses filter 1 counted from 0, and a filterIndex of 0 falls back to filter
    // 0.
    int chosen = request.filterIndex > 0 ? request.filterIndex - 1 : 0;
    // The scripted filter is used up even when no answer follows, so the filter queue and the
    // answer queue can drift apart in a test that runs out of answers.
    if (!fileDialogFilters.empty()) {
        chosen = fileDialogFilters.front() - 1;
        fileDialogFilters.pop_front();
    }
    if (fileDialogAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    // A queued nullopt stands for a dialog the user cancelled, and it is returned as it is. Only a
    // typed name gets the extension of the chosen filter.
    if (answer) {
        *answer = withDefaultExtension(std::move(*answer), extensionToAdd(request, chosen));
    }
    return answer;
}

std::optional<Colour> ScriptedPlatform::chooseColour(WindowHandle /*owner*/, Colour initial)
{
    colourDialogs.push_back(initial);
    // Each dialog's starting colour is recorded even when no answer is queued and the dialog
    // counts as cancelled.
    if (colourAnswers.empty()) {
        return std::nullopt;
    }
    const std::optional<Colour> answer = colourAnswers.front();
    colourAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPlatform::runOpenFileDialog(const FileDialogRequest& request)
{
    fileDialogs.push_back({false, request});
    return answerFileDialog(request);
}

std::optional<std::string> ScriptedPlatform::runSaveFileDialog(const FileDialogRequest& request)
{
    fileDialogs.push_back({true, request});
    return answerFileDialog(request);
}

bool ScriptedPlatform::setClipboardText(WindowHandle /*owner*/, std::string_view text)
{
    if (clipboardFails) {
        return false;
    }
    clipboard = std::string(text);
    // Setting text alone drops any image offered earlier, so clipboardHasImage turns false.
    clipboardImage.reset();
    return true;
}

std::optional<std::string> ScriptedPlatform::clipboardText()
{
    return clipboard;
}

bool ScriptedPlatform::setClipboardTextAndImage(WindowHandle /*owner*/, std::string_view text,
                                                std::span<const std::uint8_t> png)
{
    // A failing clipboard leaves both the text and the image exactly as they were.
    if (clipboardFails) {
        return false;
    }
    clipboard = std::string(text);
    clipboardImage.emplace(png.begin(), png.end());
    return true;
}

bool ScriptedPlatform::clipboardHasImage()
{
    return clipboardImage.has_value();
}

std::optional<std::vector<std::uint8_t>> ScriptedPlatform::clipboardImagePng()
{
    return clipboardImage;
}

std::string ScriptedPlatform::programDirectory()
{
    return programDir;
}

std::string ScriptedPlatform::systemDirectory()
{
    return systemDir;
}

WindowHandle ScriptedPlatform::makeWindow(const DialogTemplate& dialog, WindowHandle owner,
                                          WindowProcedure procedure, bool modal)
{
    // Handles are never reused, because nextWindow_ only grows and erasing a window does not give
    // its handle back.
    const WindowHandle handle = nextWindow_++;
    Window& w = windows_[handle];
    w.dialog = &dialog;
    w.procedure = std::move(procedure);
    w.owner = owner;
    w.modal = modal;
    w.title = dialog.caption;
    const int width = dialogUnitsToPixelsX(dialog.width);
    const int height = dialogUnitsToPixelsY(dialog.height);
    // The surface is the client area, sized from the template's dialog units.
    w.surface.resize(width, height, dialogBackground);
    // A frame of 8 pixels at each side and a caption and menu of 42 pixels, placed at (0, 0).
    w.rect = {0, 0, width + 16, height + 50};
    // The minimum frame is the template's own size, which resizeWindow never goes below.
    w.normal = w.rect;
    w.minimum = w.rect;
    for (const auto& c : dialog.controls) {
        ControlState& state = w.controls[c.id];
        const int left = dialogUnitsToPixelsX(c.x);
        const int top = dialogUnitsToPixelsY(c.y);
        state.rect = {left, top, left + dialogUnitsToPixelsX(c.width),
                      top + dialogUnitsToPixelsY(c.height)};
        state.text = c.text;
        // The limit is read when the window is made, so changing newTextLimit later affects only
        // windows made after that.
        state.textLimit = newTextLimit;
        if (c.controlClass == ControlClass::Icon && c.icon != nullptr) {
            state.iconId = c.icon->id;
        }
    }
    return handle;
}

WindowHandle ScriptedPlatform::createDialog(const DialogTemplate& dialog, WindowHandle owner,
                                            WindowProcedure procedure, std::intptr_t param)
{
    const WindowHandle handle = makeWindow(dialog, owner, std::move(procedure), false);
    Message init = Message::of(Message::Type::InitDialog);
    init.param = param;
    // InitDialog, carrying the caller's param, reaches the procedure before createDialog returns
    // the handle.
    sendMessage(handle, init);
    return handle;
}

int ScriptedPlatform::runModalDialog(const DialogTemplate& dialog, WindowHandle owner,
                                     WindowProcedure procedure, std::intptr_t param)
{
    const WindowHandle handle = makeWindow(dialog, owner, std::move(procedure), true);
    modalDialogsShown.push_back(handle);
    Message init = Message::of(Message::Type::InitDialog);
    init.param = param;
    sendMessage(handle, init);
    // One script is used per modal dialog, in the order the dialogs open. Without a script, the
    // dialog ends at once with 0.
    if (!modalScripts.empty()) {
        ModalScript script = std::move(modalScripts.front());
        modalScripts.pop_front();
        script(*this, handle);
    }
    Window* w = window(handle);
    // If the dialog was never ended, or the script destroyed it, the result is 0.
    const int result = (w != nullptr && w->ended) ? w->endResult : 0;
    // The record is erased directly, so the procedure gets no Destroy message here.
    windows_.erase(handle);
    return result;
}

void ScriptedPlatform::endDialog(WindowHandle handle, int result)
{
    // Ending only marks the window. The record stays until runModalDialog reads the result and
    // erases it.
    if (Window* w = window(handle)) {
        w->ended = true;
        w->endResult = result;
    }
}

void ScriptedPlatform::destroyWindow(WindowHandle handle)
{
    if (window(handle) == nullptr) {
        return;
    }
    // Owned windows go with their owner, and first: each is told before its owner is.
    std::vector<WindowHandle> owned;
    for (const auto& [h, w] : windows_) {
        if (w.owner == handle) {
            owned.push_back(h);
        }
    }
    for (WindowHandle h : owned) {
        destroyWindow(h);
    }
    // A Destroy handler of an owned window may already have destroyed this window, so it is
    // checked again before its own Destroy is sent.
    if (window(handle) != nullptr) {
        sendMessage(handle, Message::of(Message::Type::Destroy));
    }
    windows_.erase(handle);
}

bool ScriptedPlatform::isWindow(WindowHandle handle)
{
    return window(handle) != nullptr;
}

int ScriptedPlatform::runMessageLoop(WindowHandle window, const AcceleratorTable* table)
{
    accelerators = table;
    // The script is moved out and cleared before it runs, so it runs once. A new loopScript that
    // the script sets waits for the next runMessageLoop.
    if (loopScript) {
        ModalScript script = std::move(loopScript);
        loopScript = nullptr;
        script(*this, window);
    }
    // Tests drive input themselves; the loop only drains what was posted until the quit.
    while (!quitCode_ && !posted_.empty()) {
        pumpPosted();
    }
    return quitCode_.value_or(0);
}

int ScriptedPlatform::pumpPosted()
{
    int count = 0;
    while (!posted_.empty() && !quitCode_) {
        // The entry is copied and popped before it is sent, because the handler may post more
        // messages and so change posted_.
        auto [target, message] = posted_.front();
        posted_.pop_front();
        sendMessage(target, message);
        ++count;
    }
    return count;
}

bool ScriptedPlatform::pressKey(WindowHandle handle, int key, unsigned modifiers)
{
    // Without an accelerator table from runMessageLoop, no key is handled.
    return accelerators != nullptr && translateAccelerator(handle, *accelerators, key, modifiers);
}

void ScriptedPlatform::postMessage(WindowHandle handle, const Message& message)
{
    posted_.emplace_back(handle, message);
}

void ScriptedPlatform::postQuit(int exitCode)
{
    // The pending posts stay queued. Both draining loops stop once a quit code is set.
    quitCode_ = exitCode;
}

std::intptr_t ScriptedPlatform::sendMessage(WindowHandle handle, const Message& message)
{
    Window* w = window(handle);
    // A window without a procedure, like a missing window, answers 0 to every message.
    if (w == nullptr || !w->procedure) {
        return 0;
    }
    WindowProcedure procedure = w->procedure; // the procedure may destroy its window
    return procedure(handle, message);
}

Surface& ScriptedPlatform::surface(WindowHandle handle)
{
    Window* w = window(handle);
    // For a missing window, drawing goes to the scratch surface and is lost.
    return w != nullptr ? w->surface : missingWindow().surface;
}

void ScriptedPlatform::redrawWindow(WindowHandle handle)
{
    Window* w = window(handle);
    if (w == nullptr) {
        return;
    }
    ++w->redraws;
    // A released surface is not erased, but Paint is still sent and the redraw is still counted.
    if (!w->surface.released()) {
        w->surface.erase(dialogBackground);
    }
    sendMessage(handle, Message::of(Message::Type::Paint));
}

void ScriptedPlatform::setWindowText(WindowHandle handle, std::string_view text)
{
    if (Window* w = window(handle)) {
        w->title = std::string(text);
    }
}

std::string ScriptedPlatform::windowText(WindowHandle handle)
{
    Window* w = window(handle);
    return w != nullptr ? w->title : std::string();
}

void ScriptedPlatform::setWindowIcon(WindowHandle handle, const IconResource& icon)
{
    if (Window* w = window(handle)) {
        w->iconId = icon.id;
    }
}

Rect ScriptedPlatform::clientRect(WindowHandle handle)
{
    Window* w = window(handle);
    if (w == nullptr) {
        return {};
    }
    // The client rectangle is the surface's size at the origin.
    return {0, 0, w->surface.width(), w->surface.height()};
}

Rect ScriptedPlatform::windowRect(WindowHandle handle)
{
    Window* w = window(handle);
    return w != nullptr ? w->rect : Rect{};
}

Rect ScriptedPlatform::normalRect(WindowHandle handle)
{
    Window* w = window(handle);
    return w != nullptr ? w->normal : Rect{};
}

void ScriptedPlatform::moveWindow(WindowHandle handle, int x, int y)
{
    if (Window* w = window(handle)) {
        const int width = w->rect.width();
        const int height = w->rect.height();
        // Moving keeps the size and also becomes the restored rectangle, even for a maximised
        // window.
        w->rect = {x, y, x + width, y + height};
        w->normal = w->rect;
    }
}

Rect ScriptedPlatform::controlRect(WindowHandle handle, int id)
{
    Window* w = window(handle);
    if (w == nullptr) {
        return {};
    }
    const auto it = w->controls.find(id);
    return it != w->controls.end() ? it->second.rect : Rect{};
}

void ScriptedPlatform::moveControl(WindowHandle handle, int id, const Rect& rect)
{
    Window* w = window(handle);
    // The existence check keeps operator[] from creating a control that the template did not have.
    if (w != nullptr && w->controls.count(id) != 0) {
        w->controls[id].rect = rect;
    }
}

void ScriptedPlatform::setFrame(WindowHandle handle, const Rect& frame)
{
    Window* w = window(handle);
    if (w == nullptr) {
        return;
    }
    w->rect = frame;
    const int width = frame.width() - 16;
    const int height = frame.height() - 50;
    // A surface is resized only when the client size changes, because resizing fills it with
    // background and clears what was drawn.
    if (width != w->surface.width() || height != w->surface.height()) {
        w->surface.resize(width, height, dialogBackground);
    }
    // Size is sent even when the size is unchanged.
    sendMessage(handle, Message::resized(width, height));
}

void ScriptedPlatform::resizeWindow(WindowHandle handle, int width, int height)
{
    Window* w = window(handle);
    if (w == nullptr) {
        return;
    }
    // The work area clamps first and the minimum last, so the minimum wins. For example, a minimum
    // of 300x200 and a request of 5000x100 give 1920x200 with the default work area.
    width = std::max(std::min(width, workArea.width()), w->minimum.width());
    height = std::max(std::min(height, workArea.height()), w->minimum.height());
    w->maximized = false;
    // The top-left corner stays where it is, and only the right and bottom edges move.
    const Rect frame{w->rect.left, w->rect.top, w->rect.left + width, w->rect.top + height};
    w->normal = frame;
    setFrame(handle, frame);
}

void ScriptedPlatform::maximizeWindow(WindowHandle handle)
{
    Window* w = window(handle);
    if (w == nullptr || w->maximized) {
        return;
    }
    w->maximized = true;
    // The rectangle before maximising is saved, so restore can return to it.
    w->normal = w->rect;
    setFrame(handle, workArea);
}

void ScriptedPlatform::restore(WindowHandle handle)
{
    Window* w = window(handle);
    if (w == nullptr || !w->maximized) {
        return;
    }
    w->maximized = false;
    setFrame(handle, w->normal);
}

bool ScriptedPlatform::isMaximized(WindowHandle handle)
{
    Window* w = window(handle);
    return w != nullptr && w->maximized;
}

std::vector<std::string> ScriptedPlatform::topLevelWindowClasses()
{
    std::vector<std::string> classes = extraWindowClasses;
    for (const auto& [handle, w] : windows_) {
        // Only windows without an owner count as top-level. Each of them reports the dialog class,
        // after the classes a test adds.
        if (w.owner == noWindow) {
            classes.emplace_back("#32770"); // the standard dialog class
        }
    }
    return classes;
}

ScriptedPlatform::ControlState& ScriptedPlatform::control(WindowHandle handle, int id)
{
    Window* w = window(handle);
    if (w == nullptr) {
        // On an existing window, an unknown id creates a default control state, so writes to it
        // are kept. On a missing window they go to scratch.
        return missingWindow().controls[id];
    }
    return w->controls[id];
}

void ScriptedPlatform::setControlText(WindowHandle handle, int id, std::string_view text)
{
    control(handle, id).text = std::string(text);
}

std::string ScriptedPlatform::controlText(WindowHandle handle, int id)
{
    return control(handle, id).text;
}

int ScriptedPlatform::controlTextLimit(WindowHandle handle, int id)
{
    return control(handle, id).textLimit;
}

void ScriptedPlatform::setFocus(WindowHandle handle, int id)
{
    if (Window* w = window(handle)) {
        w->focus = id;
    }
}

void ScriptedPlatform::checkButton(WindowHandle handle, int id, bool checked)
{
    control(handle, id).checked = checked;
}

bool ScriptedPlatform::isButtonChecked(WindowHandle handle, int id)
{
    return control(handle, id).checked;
}

void ScriptedPlatform::comboReset(WindowHandle handle, int id)
{
    auto& c = control(handle, id);
    c.items.clear();
    c.selection = -1;
}

void ScriptedPlatform::comboAppend(WindowHandle handle, int id, std::string_view text)
{
    control(handle, id).items.emplace_back(text);
}

void ScriptedPlatform::comboSetSelection(WindowHandle handle, int id, int index)
{
    auto& c = control(handle, id);
    // An index outside the items clears the selection to -1 and empties the text. Otherwise the
    // text mirrors the chosen item.
    c.selection = (index >= 0 && index < static_cast<int>(c.items.size())) ? index : -1;
    c.text = c.selection >= 0 ? c.items[static_cast<std::size_t>(c.selection)] : std::string();
}

int ScriptedPlatform::comboSelection(WindowHandle handle, int id)
{
    return control(handle, id).selection;
}

std::vector<std::string> ScriptedPlatform::comboItems(WindowHandle handle, int id)
{
    return control(handle, id).items;
}

void ScriptedPlatform::scrollSetRange(WindowHandle handle, int id, int minimum, int maximum)
{
    auto& c = control(handle, id);
    // The current position is not clipped again to the new range. That happens only in
    // scrollSetPosition.
    c.scrollMin = minimum;
    c.scrollMax = maximum;
}

void ScriptedPlatform::scrollSetPosition(WindowHandle handle, int id, int position, bool /*redraw*/)
{
    auto& c = control(handle, id);
    // Like a scroll bar, the position is clipped to the range.
    c.scrollPos = position < c.scrollMin   ? c.scrollMin
                  : position > c.scrollMax ? c.scrollMax
                                           : position;
}

int ScriptedPlatform::scrollPosition(WindowHandle handle, int id)
{
    return control(handle, id).scrollPos;
}

void ScriptedPlatform::setMenu(WindowHandle handle, MenuHandle menu)
{
    if (Window* w = window(handle)) {
        w->menu = menu;
    }
}

MenuHandle ScriptedPlatform::windowMenu(WindowHandle handle)
{
    Window* w = window(handle);
    return w != nullptr ? w->menu : noMenu;
}

std::unique_ptr<SettingsKey> ScriptedPlatform::openSettingsKey(std::string_view path, bool create)
{
    if (settingsUnavailable) {
        return nullptr;
    }
    const std::string key(path);
    // Without create, a key path that was never written does not exist. With create, operator[]
    // makes an empty key.
    if (!create && settings.count(key) == 0) {
        return nullptr;
    }
    // The returned key writes straight into the settings entry for this path.
    return std::make_unique<ScriptedSettingsKey>(settings[key], settingsFlushFails);
}

bool ScriptedPlatform::startProgram(std::string_view program, const std::vector<std::string>& args)
{
    programStarts.push_back({std::string(program), args, noWindow, nullptr});
    return !programStartFails;
}

bool ScriptedPlatform::startWatchedProgram(WindowHandle owner, std::string_view program,
                                           const std::vector<std::string>& args,
                                           std::function<void()> failed)
{
    programStarts.push_back(
        {std::string(program), args, owner, programStartFails ? nullptr : std::move(failed)});
    return !programStartFails;
}

} // namespace tess::platform
