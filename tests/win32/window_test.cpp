// Dialogs made from templates: their size as the dialog manager maps the units, their controls'
// classes and styles, and the messages their procedures get.

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "win32/win32_fixture.h"

#include <string>

namespace tess::test {

namespace {

using platform::Message;
using platform::WindowHandle;

// Where the dialog manager puts a control: its corner and its size, each mapped on its own.
RECT mapped(HWND dialog, int x, int y, int width, int height)
{
    // The RECT's right and bottom carry the width and height, not a far corner, so MapDialogRect
    // converts the size on its own; the result is rebuilt as mapped corner plus mapped size.
    RECT r{x, y, width, height};
    ::MapDialogRect(dialog, &r);
    return {r.left, r.top, r.left + r.right, r.top + r.bottom};
}

// GetWindowRect gives screen coordinates; MapWindowPoints with a count of 2 treats the RECT as two
// POINTs and moves both into the dialog's client coordinates.
RECT placeInClient(HWND dialog, HWND control)
{
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Names longer than 63 characters are cut off, which is enough for the system classes compared
// here.
std::wstring classOf(HWND hwnd)
{
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    return name;
}

} // namespace

TEST_F(Win32Test, DialogFaceMeasuresTheProgramsDialogUnits)
{
    // The dialog face measures 6 x 13 base units, the program's 1.5 x 1.625 pixels per unit, so
    // the texts fit the controls as laid out. Under Wine the face is Tahoma, which
    // scripts/test-windows.sh puts into the prefix.
    Recorder recorder;
    const platform::DialogTemplate dialog = sampleDialog();
    HWND hwnd = hwndOf(platform->createDialog(dialog, platform::noWindow, recorder.procedure(), 0));
    ASSERT_NE(hwnd, nullptr);
    // Mapping from the origin with the dialog's own width and height gives the pixel size the
    // dialog manager derives from its face, which is then set against the program's fixed
    // conversion on each axis.
    const RECT whole = mapped(hwnd, 0, 0, dialog.width, dialog.height);
    EXPECT_EQ(whole.right, platform::dialogUnitsToPixelsX(dialog.width))
        << "the dialog face does not measure 6 base units across";
    EXPECT_EQ(whole.bottom, platform::dialogUnitsToPixelsY(dialog.height))
        << "the dialog face does not measure 13 base units down";
}

// The client area and every control at the program's 1.5 x 1.625 pixels per unit, as on Linux,
// also when the dialog face measures otherwise (a stand-in face, another resolution): the
// pictures the program draws keep their pixels, and the controls beside them must too.
TEST_F(Win32Test, DialogIsLaidOutInTheProgramsPixelsWhateverItsFaceMeasures)
{
    // A null result means the resources hold no template for the main dialog id.
    const platform::DialogTemplate* main = resources::dialogTemplate(resources::mainDialogId);
    ASSERT_NE(main, nullptr);
    struct Case {
        const char* name;
        platform::DialogTemplate dialog;
        int fontSize;
    };
    // The main window is tried with face sizes 6, 8 and 11, so the layout checks below pass only
    // if createDialog sizes things independently of what the face measures.
    const Case cases[] = {
        {"sample dialog", sampleDialog(), 8},
        {"main window", *main, 8},
        {"main window, a larger face", *main, 11},
        {"main window, a smaller face", *main, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DialogTemplate dialog = c.dialog;
        dialog.fontSize = c.fontSize;
        Recorder recorder;
        const WindowHandle window =
            platform->createDialog(dialog, platform::noWindow, recorder.procedure(), 0);
        HWND hwnd = hwndOf(window);
        ASSERT_NE(hwnd, nullptr);

        // Expected sizes come from the program's fixed conversion, not from MapDialogRect, so the
        // client area, the drawing surface and every control are measured against the same pixels.
        const int width = platform::dialogUnitsToPixelsX(dialog.width);
        const int height = platform::dialogUnitsToPixelsY(dialog.height);
        RECT client{};
        ::GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, width);
        EXPECT_EQ(client.bottom, height);
        // clientRect and the surface must match the real client area, so the picture the program
        // draws covers it exactly.
        EXPECT_EQ(platform->clientRect(window), (Rect{0, 0, width, height}));
        EXPECT_EQ(platform->surface(window).width(), width);
        EXPECT_EQ(platform->surface(window).height(), height);

        for (const platform::ControlTemplate& t : dialog.controls) {
            SCOPED_TRACE("control " + std::to_string(t.id));
            HWND control = ::GetDlgItem(hwnd, t.id);
            ASSERT_NE(control, nullptr);
            const RECT got = placeInClient(hwnd, control);
            // Corner and width of each control are compared in client coordinates against its
            // template values converted on their own.
            EXPECT_EQ(got.left, platform::dialogUnitsToPixelsX(t.x));
            EXPECT_EQ(got.top, platform::dialogUnitsToPixelsY(t.y));
            EXPECT_EQ(got.right - got.left, platform::dialogUnitsToPixelsX(t.width));
            if (t.controlClass != platform::ControlClass::ComboBox) {
                // a combo box's height is its opened list's
                EXPECT_EQ(got.bottom - got.top, platform::dialogUnitsToPixelsY(t.height));
            }
        }
        // The scroll bar beside the tile view, spelled out: it ends at row 364, where the view's
        // 15 rows of tiles end (and where Qt puts it).
        const RECT bar = placeInClient(hwnd, ::GetDlgItem(hwnd, 1020));
        // The bar is 15 pixels wide (245 to 260) and 358 high (7 to 365); bottom is 365 because a
        // RECT's right and bottom lie one past the last pixel, here row 364.
        EXPECT_EQ(bar.left, 245);
        EXPECT_EQ(bar.top, 7);
        EXPECT_EQ(bar.right, 260);
        EXPECT_EQ(bar.bottom, 365);
        // Each case's dialog is destroyed before the next, so the four do not pile up as top-level
        // windows.
        platform->destroyWindow(window);
    }
}

TEST_F(Win32Test, ControlsGetTheirClassesAndStyles)
{
    Recorder recorder;
    const WindowHandle window =
        platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
    HWND hwnd = hwndOf(window);
    // #32770 is the system dialog class, so the template went through the dialog manager, not a
    // window class of its own.
    EXPECT_EQ(classOf(hwnd), L"#32770");
    EXPECT_EQ(platform->windowText(window), "Sample");
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE));
    // Only these four bits are compared; the template may add other style bits.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN),
              static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN));
    EXPECT_TRUE(::IsWindowVisible(hwnd)); // WS_VISIBLE in the template: shown after InitDialog

    struct Case {
        int id;
        const wchar_t* className;
        DWORD mask;
        DWORD bits;
    };
    // Each case masks just the bits that decide the control's kind; for combo boxes 0x3 covers the
    // low two bits that choose simple, drop-down or drop-down list.
    const Case cases[] = {
        {1023, L"Static", SS_TYPEMASK, SS_LEFT},
        {1020, L"ScrollBar", SBS_VERT, SBS_VERT},
        {1007, L"Button", BS_TYPEMASK | BS_FLAT | WS_TABSTOP, BS_PUSHBUTTON | BS_FLAT | WS_TABSTOP},
        {1003, L"ComboBox", 0x3 | CBS_SORT, CBS_DROPDOWN | CBS_SORT},
        {1011, L"ComboBox", 0x3, CBS_DROPDOWNLIST},
        {1030, L"Button", BS_TYPEMASK, BS_GROUPBOX},
        {1024, L"Button", BS_TYPEMASK, BS_AUTORADIOBUTTON},
        {1021, L"Edit", WS_TABSTOP | ES_AUTOHSCROLL, WS_TABSTOP | ES_AUTOHSCROLL},
        {1, L"Button", BS_TYPEMASK, BS_DEFPUSHBUTTON},
        {2, L"Button", BS_TYPEMASK, BS_PUSHBUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.id));
        HWND control = platform->controlHwnd(window, c.id);
        ASSERT_NE(control, nullptr);
        // The class name is compared without regard to case, so both Static and STATIC pass.
        EXPECT_EQ(::lstrcmpiW(classOf(control).c_str(), c.className), 0);
        EXPECT_EQ(static_cast<DWORD>(::GetWindowLongPtrW(control, GWL_STYLE)) & c.mask, c.bits);
    }
    // An edit field's border: the dialog manager turns WS_BORDER into a sunken edge.
    HWND edit = platform->controlHwnd(window, 1021);
    EXPECT_TRUE((::GetWindowLongPtrW(edit, GWL_STYLE) & WS_BORDER) != 0 ||
                (::GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0);
    // The label keeps both tab characters as the template gives them.
    EXPECT_EQ(platform->controlText(window, 1023), "Offset:\t\tBytes:");
}

TEST_F(Win32Test, IconsComeFromTheResourcePictures)
{
    platform::DialogTemplate dialog = smallDialog();
    const platform::IconResource* icon = resources::iconResource(resources::iconId);
    ASSERT_NE(icon, nullptr);
    // The icon control has id -1 and cannot be found with GetDlgItem, hence the search by class
    // and style below.
    dialog.controls.push_back({-1, platform::ControlClass::Icon, "", 7, 30, 21, 20, 0, icon});
    Recorder recorder;
    const WindowHandle window =
        platform->createDialog(dialog, platform::noWindow, recorder.procedure(), 0);
    platform->setWindowIcon(window, *icon);
    HWND hwnd = hwndOf(window);

    // The Offset: label is also a Static, so the first Static found is not enough; the walk goes
    // on until one has SS_ICON as its type.
    HWND picture = ::FindWindowExW(hwnd, nullptr, L"Static", nullptr);
    while (picture != nullptr &&
           (::GetWindowLongPtrW(picture, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
        picture = ::FindWindowExW(hwnd, picture, L"Static", nullptr);
    }
    ASSERT_NE(picture, nullptr);
    const auto shown = reinterpret_cast<HICON>(::SendMessageW(picture, STM_GETICON, 0, 0));
    const auto big = reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
    const auto small = reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
    struct Case {
        HICON icon;
        int size;
    };
    // The static control and the big window icon must be the system's large icon size, the small
    // window icon the small size.
    for (const Case& c :
         {Case{shown, ::GetSystemMetrics(SM_CXICON)}, Case{big, ::GetSystemMetrics(SM_CXICON)},
          Case{small, ::GetSystemMetrics(SM_CXSMICON)}}) {
        ASSERT_NE(c.icon, nullptr);
        ICONINFO info{};
        // GetIconInfo hands out bitmaps that the caller owns, which is why both are deleted at the
        // end of each case.
        ASSERT_TRUE(::GetIconInfo(c.icon, &info));
        BITMAP colour{};
        ::GetObjectW(info.hbmColor, sizeof(colour), &colour);
        EXPECT_EQ(colour.bmWidth, c.size);
        EXPECT_EQ(colour.bmHeight, c.size);
        // The plate's colour at the picture's centre, not a blank or a stand-in.
        HDC dc = ::CreateCompatibleDC(nullptr);
        ::SelectObject(dc, info.hbmColor);
        // The high byte of the COLORREF is masked off, so only a black or empty centre fails.
        EXPECT_NE(::GetPixel(dc, c.size / 2, c.size / 2) & 0xFFFFFF, 0u);
        ::DeleteDC(dc);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
    }
}

TEST_F(Win32Test, ProcedureGetsTheMessagesAsWindowsMeansThem)
{
    Recorder recorder;
    // The hook reads closeAnswer at each Close, so changing it later changes what the procedure
    // answers.
    std::intptr_t closeAnswer = 0;
    recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        return m.type == Message::Type::Close ? closeAnswer : 0;
    };
    const WindowHandle window =
        platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 77);
    HWND hwnd = hwndOf(window);
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.front().type, Message::Type::InitDialog);
    // The last argument of createDialog arrives as InitDialog's param.
    EXPECT_EQ(recorder.messages.front().param, 77);
    settle();
    // settle delivers the paint queued by the first showing; exactly one is expected.
    EXPECT_EQ(recorder.of(Message::Type::Paint).size(), 1u); // the first showing's

    // The list is emptied so the indices below count from the sends; SendMessageW to a window on
    // this thread is synchronous, so the recorded order is the send order.
    recorder.messages.clear();
    ::SendMessageW(platform->controlHwnd(window, 1007), BM_CLICK, 0, 0);
    ::SendMessageW(hwnd, WM_VSCROLL, SB_PAGEDOWN,
                   reinterpret_cast<LPARAM>(platform->controlHwnd(window, 1020)));
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(12, 22));
    ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
    ::SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 6));
    ::SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(7, 8));
    ::SendMessageW(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(9, 10));
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(40023, 0), 0); // a menu item
    // Only the fields that matter for each type are checked: id, notification and control for
    // commands, code and bar for scrolling, coordinates for the mouse.
    const auto expect = [&](std::size_t i, Message::Type type, int id, int notification,
                            int control, int x, int y) {
        ASSERT_LT(i, recorder.messages.size());
        const Message& m = recorder.messages[i];
        SCOPED_TRACE("message " + std::to_string(i));
        EXPECT_EQ(m.type, type);
        if (type == Message::Type::Command) {
            EXPECT_EQ(m.id, id);
            EXPECT_EQ(m.notification, notification);
            EXPECT_EQ(m.control, control);
        } else if (type == Message::Type::VScroll) {
            EXPECT_EQ(m.code, platform::ScrollCode::PageDown);
            EXPECT_EQ(m.control, control);
        } else {
            EXPECT_EQ(m.x, x);
            EXPECT_EQ(m.y, y);
        }
    };
    using T = Message::Type;
    std::vector<Message> commands;
    // BM_CLICK makes the button send WM_COMMAND with BN_CLICKED, so 1007 appears both as id and as
    // control.
    expect(0, T::Command, 1007, platform::Notify::Clicked, 1007, 0, 0);
    expect(1, T::VScroll, 0, 0, 1020, 0, 0);
    expect(2, T::LButtonDown, 0, 0, 0, 10, 20);
    expect(3, T::LButtonUp, 0, 0, 0, 12, 22);
    expect(4, T::MouseMove, 0, 0, 0, 30, 40);
    expect(5, T::LButtonDblClk, 0, 0, 0, 5, 6);
    expect(6, T::RButtonDown, 0, 0, 0, 7, 8);
    expect(7, T::RButtonUp, 0, 0, 0, 9, 10);
    // A menu command has notification 0 and no control handle, so control is 0.
    expect(8, T::Command, 40023, 0, 0, 0, 0);

    // Close left alone: the dialog manager answers with IDCANCEL from the Cancel button.
    recorder.messages.clear();
    ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    settle();
    ASSERT_EQ(recorder.of(T::Command).size(), 1u);
    EXPECT_EQ(recorder.of(T::Command)[0].id, 2);
    EXPECT_EQ(recorder.of(T::Command)[0].control, 2);
    // Close handled: nothing more.
    closeAnswer = 1;
    recorder.messages.clear();
    ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    settle();
    EXPECT_TRUE(recorder.of(T::Command).empty());
    // Returning 1 for Close keeps the window alive.
    EXPECT_TRUE(platform->isWindow(window));

    platform->destroyWindow(window);
    // destroyWindow delivers Destroy to the procedure exactly once before the handle stops being a
    // window.
    EXPECT_EQ(recorder.of(T::Destroy).size(), 1u);
    EXPECT_FALSE(platform->isWindow(window));
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(Win32Test, OwnedWindowsGoFirstWithTheirOwner)
{
    std::vector<std::string> order;
    // named builds a procedure that records only its own name on Destroy; order is captured by
    // reference and outlives both windows.
    const auto named = [&order](std::string name) {
        return [&order, name](WindowHandle, const Message& m) -> std::intptr_t {
            if (m.type == Message::Type::Destroy) {
                order.push_back(name);
            }
            return 0;
        };
    };
    const WindowHandle main =
        platform->createDialog(sampleDialog(), platform::noWindow, named("main"), 0);
    const WindowHandle owned = platform->createDialog(smallDialog(), main, named("owned"), 0);
    // Passing main as the parent makes its HWND the Win32 owner of the small dialog.
    EXPECT_EQ(::GetWindow(hwndOf(owned), GW_OWNER), hwndOf(main));
    EXPECT_EQ(platform->topLevelWindowClasses(), (std::vector<std::string>{"#32770", "#32770"}));
    // Destroying only the owner also destroys the owned window, and Windows destroys owned windows
    // before their owner, so owned is recorded first.
    platform->destroyWindow(main);
    EXPECT_EQ(order, (std::vector<std::string>{"owned", "main"}));
    EXPECT_FALSE(platform->isWindow(owned));
    EXPECT_TRUE(platform->topLevelWindowClasses().empty());
}

} // namespace tess::test
