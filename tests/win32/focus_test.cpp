// The dialog's focus: setFocus(window, 0) hands it to the first tab stop, as the dialog manager
// does, and what the keyboard types then lands there.

#include "win32/win32_fixture.h"

namespace tess::test {

namespace {

using platform::Message;
using platform::WindowHandle;

void typeText(const wchar_t* text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t* c = text; *c != 0; ++c) {
        const SHORT scan = ::VkKeyScanW(*c);
        for (const bool down : {true, false}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = static_cast<WORD>(scan & 0xFF);
            input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
            inputs.push_back(input);
        }
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

} // namespace

TEST_F(Win32Test, FocusOnADialogLandsInItsFirstTabStopAndTakesTyping)
{
    platform::DialogTemplate dialog = smallDialog();
    dialog.style |= platform::WindowStyle::Visible;
    const WindowHandle window = platform->createDialog(
        dialog, platform::noWindow,
        [this](WindowHandle w, const Message& m) -> std::intptr_t {
            if (m.type == Message::Type::InitDialog) {
                platform->setControlText(w, 1021, "old");
                platform->setFocus(w, 0);
            }
            return 0;
        },
        0);
    HWND hwnd = hwndOf(window);
    ::SetForegroundWindow(hwnd);
    settle();
    HWND edit = platform->controlHwnd(window, 1021);
    EXPECT_EQ(::GetFocus(), edit); // the static before it is no tab stop
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u); // all of it selected, to be typed over

    typeText(L"x7f");
    for (int i = 0; i < 50 && platform->controlText(window, 1021) != "x7f"; ++i) {
        settle();
    }
    EXPECT_EQ(platform->controlText(window, 1021), "x7f");

    // A control the program names takes the focus; asking for the dialog's again keeps it there.
    platform->setFocus(window, 2);
    EXPECT_EQ(::GetFocus(), platform->controlHwnd(window, 2));
    platform->setFocus(window, 0);
    EXPECT_EQ(::GetFocus(), platform->controlHwnd(window, 2));
}

} // namespace tess::test
