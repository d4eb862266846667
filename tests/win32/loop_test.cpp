// The loop: accelerators through real key messages, a grayed item's key, posted messages in
// order, the quit, and the keyboard of a modal dialog.

#include "win32/win32_fixture.h"

#include <string>

namespace tess::test {

namespace {

using platform::Message;
using platform::WindowHandle;

// Keys as the keyboard gives them, to whatever window has the focus.
void typeKeys(std::initializer_list<std::pair<WORD, bool>> strokes)
{
    // All strokes go to one SendInput call, so they are queued together in the order given.
    std::vector<INPUT> inputs;
    for (const auto& [key, down] : strokes) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Sets foreground, active window and focus in turn, so that keys sent through SendInput go to this
// window.
void bringForward(HWND hwnd)
{
    ::SetForegroundWindow(hwnd);
    ::SetActiveWindow(hwnd);
    ::SetFocus(hwnd);
}

} // namespace

class LoopTest : public Win32Test {
  protected:
    // The sample dialog with its menu, shown and in front.
    WindowHandle makeMain(Recorder& recorder)
    {
        // Messages from creation, menu setup and activation are cleared, so each test sees only
        // what its own input causes.
        const WindowHandle window =
            platform->createDialog(main_, platform::noWindow, recorder.procedure(), 0);
        platform->setMenu(window, platform->menus().load(menu_));
        bringForward(hwndOf(window));
        settle();
        recorder.messages.clear();
        return window;
    }
    std::vector<int> commands(const Recorder& recorder) const
    {
        // Menu items and keys; not what the controls tell of their focus.
        std::vector<int> ids;
        for (const Message& m : recorder.of(Message::Type::Command)) {
            // A control of 0 marks a command from a menu or an accelerator.
            if (m.control == 0) {
                ids.push_back(m.id);
            }
        }
        return ids;
    }

    platform::DialogTemplate main_ = sampleDialog();
    platform::MenuTemplate menu_ = sampleMenu();
    // table_ is what runLoop is given, so its keys turn into commands.
    platform::AcceleratorTable table_ = sampleAccelerators();
};

TEST_F(LoopTest, KeysOfTheTableReachTheirCommandsBeforeAnyControl)
{
    Recorder recorder;
    // Command 40033 ends the loop with code 5, which runLoop must return.
    recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Command && m.id == 40033) {
            platform->postQuit(5);
        }
        return 0;
    };
    const WindowHandle window = makeMain(recorder);
    // The edit field has the focus: Ctrl+O and Right are the table's all the same.
    ::SetFocus(platform->controlHwnd(window, 1021));
    // The table gives Ctrl+O command 40023 and Right command 40033. They are sent in that order
    // and must arrive in that order.
    typeKeys({{VK_CONTROL, true}, {'O', true}, {'O', false}, {VK_CONTROL, false}});
    typeKeys({{VK_RIGHT, true}, {VK_RIGHT, false}});
    EXPECT_EQ(runLoop(window, &table_), 5);
    EXPECT_EQ(commands(recorder), (std::vector<int>{40023, 40033}));
    for (const Message& m : recorder.of(Message::Type::Command)) {
        if (m.control == 0) {
            // Each accelerator command carries the Accelerator notification.
            EXPECT_EQ(m.notification, platform::Notify::Accelerator);
        }
    }
    // Ctrl+O's pop-up had its say first; Right has no menu item.
    const auto popups = recorder.of(Message::Type::InitMenuPopup);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].index, 0);
    EXPECT_EQ(popups[0].menu, platform->menus().subMenu(platform->windowMenu(window), 0));
    EXPECT_TRUE(platform->controlText(window, 1021).empty()); // no key reached the field
}

TEST_F(LoopTest, AGrayedItemsKeyDoesNothing)
{
    Recorder recorder;
    WindowHandle window = platform::noWindow;
    // The hook grays 40023 whenever a popup initialises, so by the time Ctrl+O is translated its
    // item is grayed and no command follows. Right still comes through and quits.
    recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::InitMenuPopup) {
            platform->menus().enableItem(platform->windowMenu(window), 40023, false);
        }
        if (m.type == Message::Type::Command && m.id == 40033) {
            platform->postQuit(0);
        }
        return 0;
    };
    window = makeMain(recorder);
    typeKeys({{VK_CONTROL, true}, {'O', true}, {'O', false}, {VK_CONTROL, false}});
    typeKeys({{VK_RIGHT, true}, {VK_RIGHT, false}});
    runLoop(window, &table_);
    // Ctrl+O's popup still initialises, exactly once.
    EXPECT_EQ(recorder.of(Message::Type::InitMenuPopup).size(), 1u);
    EXPECT_EQ(commands(recorder), (std::vector<int>{40033}));
}

TEST_F(LoopTest, PostedMessagesArriveInOrderAfterTheCurrentOne)
{
    Recorder recorder;
    std::vector<std::string> seen;
    WindowHandle window = platform::noWindow;
    // While handling command 1 the hook posts 2, 3 and the quit. The expected order shows that the
    // handler finishes ("1 done") before 2 is handled, and that the quit takes effect only after
    // 3.
    recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        if (m.type != Message::Type::Command) {
            return 0;
        }
        seen.push_back(std::to_string(m.id));
        if (m.id == 1) {
            platform->postMessage(window, Message::command(2));
            platform->postMessage(window, Message::command(3));
            platform->postQuit(9); // after what was posted before it
            seen.push_back("1 done");
        }
        return 0;
    };
    window = makeMain(recorder);
    platform->postMessage(window, Message::command(1));
    // The quit's code, 9, is what runLoop returns.
    EXPECT_EQ(runLoop(window, &table_), 9);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "1 done", "2", "3"}));
}

TEST_F(LoopTest, PostedMessagesReachTheirWindowWhileAModalDialogRuns)
{
    Recorder recorder;
    WindowHandle window = platform::noWindow;
    WindowHandle modal = platform::noWindow;
    // Command 7, posted to the main window from the modal's InitDialog, must reach the main
    // window's procedure while the modal loop runs. That procedure ends the modal with 42.
    recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Command && m.id == 7) {
            platform->endDialog(modal, 42);
        }
        return 0;
    };
    window = makeMain(recorder);
    const int result = platform->runModalDialog(
        smallDialog(), window,
        [&](WindowHandle dialog, const Message& m) -> std::intptr_t {
            if (m.type == Message::Type::InitDialog) {
                modal = dialog;
                platform->postMessage(window, Message::command(7));
            }
            return 0;
        },
        0);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(commands(recorder), (std::vector<int>{7}));
}

TEST_F(LoopTest, EnterPressesTheDefaultButtonAndEscapeCancelsInAModalDialog)
{
    struct Case {
        WPARAM key;
        int command;
    };
    // Keys posted to the edit field go through the dialog's own loop. Enter must become command 1
    // and Escape command 2, each ending the dialog with 100 plus its id.
    for (const Case& c : {Case{VK_RETURN, 1}, Case{VK_ESCAPE, 2}}) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        std::vector<int> ids;
        const int result = platform->runModalDialog(
            smallDialog(), platform::noWindow,
            [&](WindowHandle dialog, const Message& m) -> std::intptr_t {
                if (m.type == Message::Type::InitDialog) {
                    // The edit field takes the focus before the keys are posted to it.
                    platform->setFocus(dialog, 1021);
                    // Into the dialog's own loop, as the keyboard would put them.
                    HWND edit = platform->controlHwnd(dialog, 1021);
                    ::PostMessageW(edit, WM_KEYDOWN, c.key, 1);
                    ::PostMessageW(edit, WM_KEYUP, c.key, 0xC0000001);
                    return 0;
                }
                if (m.type == Message::Type::Command && (m.id == 1 || m.id == 2)) {
                    ids.push_back(m.id);
                    platform->endDialog(dialog, 100 + m.id);
                    // Returning 1 tells the dialog the command was handled.
                    return 1;
                }
                return 0;
            },
            0);
        // Exactly one command per key, the one that matches it.
        EXPECT_EQ(ids, std::vector<int>{c.command});
        EXPECT_EQ(result, 100 + c.command);
    }
}

TEST_F(LoopTest, AModelessDialogTakesItsKeysButTheMainWindowDoesNot)
{
    // Enter in the main window is no IDOK (its procedure would exit); in a modeless dialog it
    // presses the default button, as IsDialogMessage does.
    Recorder recorder;
    const WindowHandle window = makeMain(recorder);
    platform::DialogTemplate small = smallDialog();
    small.style |= platform::WindowStyle::Visible;
    std::vector<int> dialogCommands;
    // A visible modeless dialog owned by the main window, sharing its loop.
    const WindowHandle dialog = platform->createDialog(
        small, window,
        [&](WindowHandle, const Message& m) -> std::intptr_t {
            // Only commands from controls with id 1 or 2 are counted; the first of them ends the
            // loop.
            if (m.type == Message::Type::Command && m.control != 0 && m.id <= 2) {
                dialogCommands.push_back(m.id);
                platform->postQuit(0);
                return 1;
            }
            return 0;
        },
        0);
    ::PostMessageW(hwndOf(window), WM_KEYDOWN, VK_RETURN, 1);
    // Enter is posted first to the main window, then to the dialog's edit field; only the second
    // may become a command.
    HWND edit = platform->controlHwnd(dialog, 1021);
    ::PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    runLoop(window, &table_);
    // The main window gets no menu or key command, and no command with id 1 from a control either.
    EXPECT_TRUE(commands(recorder).empty());
    for (const Message& m : recorder.of(Message::Type::Command)) {
        EXPECT_NE(m.id, 1);
    }
    EXPECT_EQ(dialogCommands, std::vector<int>{1});
}

TEST_F(LoopTest, ADialogEndedInItsInitNeverShows)
{
    bool painted = false;
    const int result = platform->runModalDialog(
        smallDialog(), platform::noWindow,
        [&](WindowHandle dialog, const Message& m) -> std::intptr_t {
            // Ending the dialog inside InitDialog must still give back its result, 3, with no
            // Paint ever reaching the procedure.
            if (m.type == Message::Type::InitDialog) {
                platform->endDialog(dialog, 3);
            }
            // Records whether any Paint arrived at all.
            painted = painted || m.type == Message::Type::Paint;
            return 0;
        },
        0);
    EXPECT_EQ(result, 3);
    EXPECT_FALSE(painted);
}

} // namespace tess::test
