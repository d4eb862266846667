// Control operations round-trip through the real controls, texts in UTF-8 both ways; the menu
// bar follows the store.

#include "win32/win32_fixture.h"

namespace tess::test {

namespace {

using platform::Message;
using platform::WindowHandle;

// Reads a menu item's text, by position or by command as by says, into a zeroed 128-character
// buffer, so a failed read gives an empty string.
std::wstring menuText(HMENU menu, UINT item, UINT by)
{
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, item, text, 128, by);
    return text;
}

} // namespace

class ControlsTest : public Win32Test {
  protected:
    ControlsTest()
    {
        // Each test gets the sample dialog as a top-level window whose messages go to recorder.
        window =
            platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
    }
    Recorder recorder;
    WindowHandle window = platform::noWindow;
};

TEST_F(ControlsTest, TextsRoundTripInUtf8)
{
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x9C\x93 x8000"; // "Grüße ✓ x8000"
    // Each of these controls must return exactly the UTF-8 bytes it was given.
    for (const int id : {1021, 1023, 1007, 1003}) {
        SCOPED_TRACE(id);
        platform->setControlText(window, id, text);
        EXPECT_EQ(platform->controlText(window, id), text);
    }
    wchar_t shown[64] = {};
    ::GetWindowTextW(platform->controlHwnd(window, 1021), shown, 64);
    // The native control holds UTF-16: ü, ß and ✓ each arrive as one wide character, not as their
    // UTF-8 bytes.
    EXPECT_EQ(std::wstring(shown), L"Gr\u00FC\u00DFe \u2713 x8000");
    // The window title is converted the same way as control texts.
    platform->setWindowText(window, "[\xC3\xA4.sfc] - Tessarine");
    EXPECT_EQ(platform->windowText(window), "[\xC3\xA4.sfc] - Tessarine");
    // Missing controls read as empty and take nothing.
    platform->setControlText(window, 4242, "x");
    EXPECT_EQ(platform->controlText(window, 4242), "");
}

TEST_F(ControlsTest, TextLimitsAreTheEditFieldsOwn)
{
    // controlTextLimit reports the edit field's EM_GETLIMITTEXT, which before any limit is set is
    // expected to be at least 30000.
    const int limit = platform->controlTextLimit(window, 1021);
    EXPECT_EQ(limit, static_cast<int>(::SendMessageW(platform->controlHwnd(window, 1021),
                                                     EM_GETLIMITTEXT, 0, 0)));
    EXPECT_GE(limit, 30000);
    ::SendMessageW(platform->controlHwnd(window, 1021), EM_SETLIMITTEXT, 12, 0);
    // A limit set straight on the control shows through at once, so the limit is read from the
    // control each time.
    EXPECT_EQ(platform->controlTextLimit(window, 1021), 12);
    EXPECT_GE(platform->controlTextLimit(window, 1003), 1); // a drop-down's own field
    // Controls without an edit field report 0.
    EXPECT_EQ(platform->controlTextLimit(window, 1011), 0); // a list without a field
    EXPECT_EQ(platform->controlTextLimit(window, 1007), 0);
}

TEST_F(ControlsTest, CombosKeepTheProgramsOrderAndSelection)
{
    for (const int id : {1003, 1011}) { // sorted drop-down, drop-down list
        SCOPED_TRACE(id);
        // These items are not in sorted order, so a control that sorted them would fail the
        // comparison that follows.
        for (const char* item : {"8x8", "16x16", "8x12", "\xC3\xA9t\xC3\xA9"}) {
            platform->comboAppend(window, id, item);
        }
        EXPECT_EQ(platform->comboItems(window, id),
                  (std::vector<std::string>{"8x8", "16x16", "8x12", "\xC3\xA9t\xC3\xA9"}));
        // A freshly filled list has no selection, reported as -1.
        EXPECT_EQ(platform->comboSelection(window, id), -1);
        platform->comboSetSelection(window, id, 2);
        EXPECT_EQ(platform->comboSelection(window, id), 2);
        // Selecting item 2 also puts its text in the control.
        EXPECT_EQ(platform->controlText(window, id), "8x12");
        platform->comboReset(window, id);
        EXPECT_TRUE(platform->comboItems(window, id).empty());
        EXPECT_EQ(platform->comboSelection(window, id), -1);
    }
    // An id with no control reads as no selection.
    EXPECT_EQ(platform->comboSelection(window, 4242), -1);
}

TEST_F(ControlsTest, ScrollBarKeepsItsRangeAndPosition)
{
    platform->scrollSetRange(window, 1020, 0, 200);
    platform->scrollSetPosition(window, 1020, 150, true);
    EXPECT_EQ(platform->scrollPosition(window, 1020), 150);
    platform->scrollSetPosition(window, 1020, 999, false); // held to the range, as Windows does
    // 999 is held to the range end, 200; shrinking the range to 50 must then bring the position
    // within it.
    EXPECT_EQ(platform->scrollPosition(window, 1020), 200);
    platform->scrollSetRange(window, 1020, 0, 50);
    EXPECT_LE(platform->scrollPosition(window, 1020), 50);
    // A missing scroll bar reads as position 0.
    EXPECT_EQ(platform->scrollPosition(window, 4242), 0);
}

TEST_F(ControlsTest, RadioButtonsFormOneGroup)
{
    platform->checkButton(window, 1024, true);
    EXPECT_TRUE(platform->isButtonChecked(window, 1024));
    EXPECT_FALSE(platform->isButtonChecked(window, 1025));
    ::SendMessageW(platform->controlHwnd(window, 1025), BM_CLICK, 0, 0);
    EXPECT_TRUE(platform->isButtonChecked(window, 1025));
    EXPECT_FALSE(platform->isButtonChecked(window, 1024));
    EXPECT_EQ(recorder.of(Message::Type::Command).back().id, 1025);
}

TEST_F(ControlsTest, TheMenuBarFollowsTheStoreWhenAPopupOpens)
{
    HWND hwnd = hwndOf(window);
    // Client size before any menu is set, compared after the bar is added.
    RECT before{};
    ::GetClientRect(hwnd, &before);
    // The template is loaded into the platform's menu store and set on the window; menuBar gives
    // the native menu built from it.
    const platform::MenuHandle bar = platform->menus().load(sampleMenu());
    platform->setMenu(window, bar);
    HMENU shown = platform->menuBar(window);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(::GetMenu(hwnd), shown);
    EXPECT_EQ(platform->windowMenu(window), bar);
    // The sample menu has two top-level items, the first of them &File.
    ASSERT_EQ(::GetMenuItemCount(shown), 2);
    EXPECT_EQ(menuText(shown, 0, MF_BYPOSITION), L"&File");
    // The bar takes its room from the frame: the client area keeps its size.
    RECT after{};
    ::GetClientRect(hwnd, &after);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);

    const platform::MenuHandle file = platform->menus().subMenu(bar, 0);
    // Item 2 of File is the submenu the hook rewrites below.
    const platform::MenuHandle recent = platform->menus().subMenu(file, 2);
    // When the File popup initialises, the hook changes the store: it grays 40023, checks 40008,
    // and replaces the first item of that submenu with one whose path holds a UTF-8 ä.
    recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::InitMenuPopup && m.menu == file) {
            platform->menus().enableItem(bar, 40023, false);
            platform->menus().checkItem(bar, 40008, true);
            platform->menus().removeItem(recent, 0);
            platform->menus().appendItem(recent, 40040, "&1 C:\\roms\\\xC3\xA4.sfc");
        }
        return 0;
    };
    HMENU filePopup = ::GetSubMenu(shown, 0);
    // 40023 starts enabled, so the grayed state checked after the message comes from the hook.
    EXPECT_EQ(::GetMenuState(filePopup, 40023, MF_BYCOMMAND) & MF_GRAYED, 0u);
    ::SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(filePopup), MAKELPARAM(0, 0));
    // The synthetic WM_INITMENUPOPUP must reach the procedure once, as the store's File handle at
    // position 0. By the time SendMessageW returns, the native popup shows the hook's changes.
    const auto opened = recorder.of(Message::Type::InitMenuPopup);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].menu, file);
    EXPECT_EQ(opened[0].index, 0);
    EXPECT_NE(::GetMenuState(filePopup, 40023, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(::GetMenuState(filePopup, 40008, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // Items the hook left alone keep their text, accelerator after the tab included.
    EXPECT_EQ(menuText(filePopup, 0, MF_BYPOSITION), L"&Open\tCtrl+O");
    HMENU recentPopup = ::GetSubMenu(filePopup, 2);
    ASSERT_NE(recentPopup, nullptr);
    // One item removed and one appended leaves exactly one, carrying the new command id with the ä
    // back as one wide character.
    ASSERT_EQ(::GetMenuItemCount(recentPopup), 1);
    EXPECT_EQ(menuText(recentPopup, 0, MF_BYPOSITION), L"&1 C:\\roms\\\u00E4.sfc");
    EXPECT_EQ(::GetMenuItemID(recentPopup, 0), 40040u);

    // Setting noMenu takes the native bar off the window.
    platform->setMenu(window, platform::noMenu);
    EXPECT_EQ(::GetMenu(hwnd), nullptr);
    EXPECT_EQ(platform->menuBar(window), nullptr);
}

} // namespace tess::test
