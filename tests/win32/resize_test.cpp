// A window with a sizing frame: its client area and Surface follow the frame and Size tells the
// program, never below the template's size; it can be maximised (also before it is shown), its
// controls move where the program puts them, the wheel over it reaches the program, the keys of
// the main table's view commands arrive, and a dragged thumb is the bar's position.

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "win32/win32_fixture.h"

namespace tess::test {

namespace {

using platform::Message;
using platform::WindowHandle;
namespace C = resources::Command;

constexpr Colour marked = 0x000000FF;

// Reads the pixel through the window's own device context, so it sees what is on the screen rather
// than the Surface's buffer; the DC is released before the value returns.
Colour shownInWindow(HWND hwnd, int x, int y)
{
    HDC dc = ::GetDC(hwnd);
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::ReleaseDC(hwnd, dc);
    return pixel;
}

// Builds one keyboard INPUT per stroke, with KEYEVENTF_KEYUP for releases, and sends them all in
// one SendInput call so they enter the input queue together and in order. They go to whichever
// window has the keyboard focus, so callers set the foreground window and the focus first.
void pressKeys(std::initializer_list<std::pair<WORD, bool>> strokes)
{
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

// A client rect always starts at 0,0, so its right and bottom are its width and height.
SIZE clientSize(HWND hwnd)
{
    RECT client{};
    ::GetClientRect(hwnd, &client);
    return SIZE{client.right, client.bottom};
}

// The outer rect in screen coordinates, caption and borders included: widths taken from it are
// frame sizes, not client sizes.
RECT frameOf(HWND hwnd)
{
    RECT frame{};
    ::GetWindowRect(hwnd, &frame);
    return frame;
}

// A sizable window: a button at the right, a combo box and a vertical scroll bar.
platform::DialogTemplate sizableDialog()
{
    namespace S = platform::WindowStyle;
    platform::DialogTemplate d;
    d.id = 904;
    d.caption = "Sizable";
    d.width = 200;
    d.height = 100;
    // Only ThickFrame asks for a sizing frame; the first test still expects WS_MAXIMIZEBOX on the
    // window, so the platform adds it for sizable windows.
    d.style = S::Popup | S::Visible | S::Caption | S::SysMenu | S::ThickFrame | S::MinimizeBox;
    // Places and sizes are in dialog units, turned into client pixels by dialogUnitsToPixelsX and
    // Y. The combo box's height of 60 is its opened list's, not its closed field's.
    d.controls = {
        {1007, platform::ControlClass::Button, "Open", 150, 10, 40, 14, platform::Style::TabStop},
        {1008, platform::ControlClass::ComboBox, "", 150, 40, 40, 60,
         platform::Style::TabStop | 0x3},
        {1020, platform::ControlClass::ScrollBar, "", 120, 4, 10, 80, platform::Style::VerticalBar},
    };
    return d;
}

} // namespace

// Each test makes its own window through make, so a hook set beforehand also sees the messages of
// creation, InitDialog among them.
class ResizeTest : public Win32Test {
  protected:
    WindowHandle make(const platform::DialogTemplate& shape)
    {
        const WindowHandle window =
            platform->createDialog(shape, platform::noWindow, recorder.procedure(), 0);
        // Lets the messages of creation be handled before the test looks at the window or the
        // recorder.
        settle();
        return window;
    }
    std::vector<Message> sizes() const { return recorder.of(Message::Type::Size); }

    platform::DialogTemplate dialog = sizableDialog();
    // The client size the window opens with; tests compare client sizes against these plus what
    // they added to the frame.
    int templateWidth = platform::dialogUnitsToPixelsX(200);
    int templateHeight = platform::dialogUnitsToPixelsY(100);
    Recorder recorder;
};

TEST_F(ResizeTest, TheClientAreaFollowsTheFrameAndTheProgramIsTold)
{
    const WindowHandle window = make(dialog);
    HWND hwnd = hwndOf(window);
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_NE(style & WS_THICKFRAME, 0);
    EXPECT_NE(style & WS_MAXIMIZEBOX, 0);
    EXPECT_TRUE(sizes().empty()); // the template's own size is no change

    // The frame grows by 120 by 70 and the borders stay as they were, so the client area grows by
    // the same amounts. SetWindowPos delivers the size change before returning, so no settle is
    // needed before the checks.
    const RECT frame = frameOf(hwnd);
    ::SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left + 120,
                   frame.bottom - frame.top + 70, SWP_NOMOVE | SWP_NOZORDER);
    const SIZE client = clientSize(hwnd);
    EXPECT_EQ(client.cx, templateWidth + 120);
    EXPECT_EQ(client.cy, templateHeight + 70);
    // One SetWindowPos gives exactly one Size, which carries the new client width and height.
    ASSERT_EQ(sizes().size(), 1u);
    EXPECT_EQ(sizes()[0].x, client.cx);
    EXPECT_EQ(sizes()[0].y, client.cy);
    EXPECT_EQ(platform->clientRect(window), (Rect{0, 0, client.cx, client.cy}));
    EXPECT_EQ(platform->surface(window).width(), client.cx);
    EXPECT_EQ(platform->surface(window).height(), client.cy);

    // What is drawn in the added part shows there.
    recorder.hook = [&](WindowHandle target, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Command && m.id == 5000) {
            platform->surface(target).fillRect(
                {client.cx - 30, client.cy - 20, client.cx, client.cy}, marked);
        }
        return 0;
    };
    platform->sendMessage(window, Message::command(5000));
    settle();
    EXPECT_EQ(shownInWindow(hwnd, client.cx - 1, client.cy - 1), marked);
    EXPECT_EQ(shownInWindow(hwnd, client.cx - 31, client.cy - 1), platform::dialogBackground);

    // The least a frame may be is the template's, also after the window grew.
    MINMAXINFO info{};
    ::SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, frame.right - frame.left);
    EXPECT_EQ(info.ptMinTrackSize.y, frame.bottom - frame.top);
    // Minimised, the program keeps its layout.
    recorder.messages.clear();
    ::ShowWindow(hwnd, SW_MINIMIZE);
    settle();
    EXPECT_TRUE(sizes().empty());
    EXPECT_EQ(platform->surface(window).width(), client.cx);
}

TEST_F(ResizeTest, AWindowWithoutASizingFrameKeepsItsTemplatesSurface)
{
    const WindowHandle window = make(smallDialog());
    HWND hwnd = hwndOf(window);
    EXPECT_EQ(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX, 0);
    const int width = platform->surface(window).width();
    const RECT frame = frameOf(hwnd);
    ::SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left + 50,
                   frame.bottom - frame.top + 50, SWP_NOMOVE | SWP_NOZORDER);
    settle();
    EXPECT_TRUE(sizes().empty());
    EXPECT_EQ(platform->surface(window).width(), width);
}

TEST_F(ResizeTest, ASizeAskedForIsKeptBetweenTheTemplateAndTheScreen)
{
    const WindowHandle window = make(dialog);
    HWND hwnd = hwndOf(window);
    // The frame at template size, the least any resize may give.
    const RECT least = frameOf(hwnd);
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    struct Case {
        const char* name;
        int width;
        int height;
        LONG wantWidth;
        LONG wantHeight;
    };
    // resizeWindow takes a frame size. 50 by 40 is raised to the template's frame; 20000 by 15000
    // is cut to the work area's width and height; a size between the two is kept as asked.
    const Case cases[] = {
        {"larger", least.right - least.left + 200, least.bottom - least.top + 100,
         least.right - least.left + 200, least.bottom - least.top + 100},
        {"smaller than the template", 50, 40, least.right - least.left, least.bottom - least.top},
        {"larger than the screen", 20000, 15000, area.right - area.left, area.bottom - area.top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform->resizeWindow(window, c.width, c.height);
        settle();
        const RECT frame = frameOf(hwnd);
        EXPECT_EQ(frame.right - frame.left, c.wantWidth);
        EXPECT_EQ(frame.bottom - frame.top, c.wantHeight);
        // The whole frame stays on the work area.
        EXPECT_GE(frame.left, area.left);
        EXPECT_GE(frame.top, area.top);
        EXPECT_LE(frame.right, area.right);
        EXPECT_LE(frame.bottom, area.bottom);
        EXPECT_EQ(platform->surface(window).width(), clientSize(hwnd).cx);
        EXPECT_EQ(platform->surface(window).height(), clientSize(hwnd).cy);
    }
}

TEST_F(ResizeTest, AWindowMaximisedBeforeItIsShownOpensMaximised)
{
    // As the main window does in its InitDialog: a remembered size, then the maximised state.
    recorder.hook = [&](WindowHandle target, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::InitDialog) {
            // Resized and maximised during InitDialog, while the window is not yet shown; the
            // state must survive the showing.
            platform->resizeWindow(target, 700, 500);
            platform->maximizeWindow(target);
            EXPECT_TRUE(platform->isMaximized(target));
        }
        return 0;
    };
    const WindowHandle window = make(dialog);
    HWND hwnd = hwndOf(window);
    EXPECT_TRUE(::IsZoomed(hwnd));
    EXPECT_TRUE(platform->isMaximized(window));
    const SIZE client = clientSize(hwnd);
    ASSERT_FALSE(sizes().empty());
    EXPECT_EQ(sizes().back().x, client.cx);
    EXPECT_EQ(sizes().back().y, client.cy);
    EXPECT_EQ(platform->surface(window).width(), client.cx);
    // The size it comes back to is the one asked for.
    const Rect normal = platform->normalRect(window);
    EXPECT_EQ(normal.width(), 700);
    EXPECT_EQ(normal.height(), 500);
    ::ShowWindow(hwnd, SW_RESTORE);
    settle();
    EXPECT_FALSE(platform->isMaximized(window));
    EXPECT_EQ(frameOf(hwnd).right - frameOf(hwnd).left, 700);
    EXPECT_EQ(sizes().back().x, clientSize(hwnd).cx);
}

TEST_F(ResizeTest, ControlsAreWhereTheTemplateOrTheProgramPutsThem)
{
    const WindowHandle window = make(dialog);
    HWND hwnd = hwndOf(window);
    const auto px = [](int units) { return platform::dialogUnitsToPixelsX(units); };
    const auto py = [](int units) { return platform::dialogUnitsToPixelsY(units); };
    EXPECT_EQ(platform->controlRect(window, 1007),
              (Rect{px(150), py(10), px(150) + px(40), py(10) + py(14)}));
    // A combo box's place is as tall as its opened list, as the template has it.
    EXPECT_EQ(platform->controlRect(window, 1008).height(), py(60));
    // An id with no control gives an empty Rect.
    EXPECT_EQ(platform->controlRect(window, 4711), Rect{});

    // The button moved 90 pixels right, keeping its top and size.
    const Rect moved{px(150) + 90, py(10), px(150) + px(40) + 90, py(10) + py(14)};
    platform->moveControl(window, 1007, moved);
    EXPECT_EQ(platform->controlRect(window, 1007), moved);
    RECT place{};
    ::GetWindowRect(platform->controlHwnd(window, 1007), &place);
    ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, moved.left);
    EXPECT_EQ(place.right, moved.right);
    // The combo box moved keeps its list's height.
    Rect combo = platform->controlRect(window, 1008);
    combo.left += 90;
    combo.right += 90;
    platform->moveControl(window, 1008, combo);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ::SendMessageW(platform->controlHwnd(window, 1008), CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(::GetComboBoxInfo(platform->controlHwnd(window, 1008), &info));
    RECT list{};
    ::GetWindowRect(info.hwndList, &list);
    EXPECT_GT(list.bottom - list.top, py(14));
    ::SendMessageW(platform->controlHwnd(window, 1008), CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ResizeTest, TheWheelOverTheWindowReachesTheProgramWhateverHasTheFocus)
{
    const WindowHandle window = make(dialog);
    HWND hwnd = hwndOf(window);
    // Wheel messages carry screen coordinates, so client points are turned into screen ones; the
    // program must get the client point back, 20 by 30.
    const auto screenPoint = [&](int x, int y) {
        POINT at{x, y};
        ::ClientToScreen(hwnd, &at);
        return MAKELPARAM(at.x, at.y);
    };
    struct Case {
        const char* name;
        UINT message;
        short delta;
        WORD keys;
        int notches; // 0: nothing reaches the program
        unsigned modifiers;
    };
    // The wheel word's low half holds the MK_ keys, its high half the signed delta. A delta of 2 ×
    // WHEEL_DELTA back gives -2 notches. The two halves depend on their order: the first half
    // notch reaches nothing and is kept, and the second completes one notch. A rightward sideways
    // notch arrives as -1, with Shift.
    const Case cases[] = {
        {"a notch away", WM_MOUSEWHEEL, WHEEL_DELTA, 0, 1, 0},
        {"two notches back, Ctrl", WM_MOUSEWHEEL, -2 * WHEEL_DELTA, MK_CONTROL, -2,
         platform::KeyModifier::Control},
        {"Shift", WM_MOUSEWHEEL, -WHEEL_DELTA, MK_SHIFT, -1, platform::KeyModifier::Shift},
        {"half a notch", WM_MOUSEWHEEL, WHEEL_DELTA / 2, 0, 0, 0},
        {"the other half", WM_MOUSEWHEEL, WHEEL_DELTA / 2, 0, 1, 0},
        {"sideways to the right, Shift", WM_MOUSEHWHEEL, WHEEL_DELTA, MK_SHIFT, -1,
         platform::KeyModifier::Shift},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.messages.clear();
        ::SendMessageW(hwnd, c.message, MAKEWPARAM(c.keys, static_cast<WORD>(c.delta)),
                       screenPoint(20, 30));
        const std::vector<Message> wheels = recorder.of(Message::Type::MouseWheel);
        if (c.notches == 0) {
            EXPECT_TRUE(wheels.empty());
            continue;
        }
        ASSERT_EQ(wheels.size(), 1u);
        EXPECT_EQ(wheels[0].code, c.notches);
        EXPECT_EQ(wheels[0].modifiers, c.modifiers);
        EXPECT_EQ(wheels[0].x, 20);
        EXPECT_EQ(wheels[0].y, 30);
    }

    // In the loop: Windows gives the wheel to the focus, here the combo box; over the client
    // area it is the window's, over the button it stays the button's.
    HWND combo = platform->controlHwnd(window, 1008);
    ::SetForegroundWindow(hwnd);
    ::SetFocus(combo);
    recorder.messages.clear();
    // Command 4000 is posted after both wheels, so the loop ends only once both have been handled.
    recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Command && m.id == 4000) {
            platform->postQuit(0);
        }
        return 0;
    };
    const RECT button = [&] {
        RECT r{};
        ::GetWindowRect(platform->controlHwnd(window, 1007), &r);
        ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }();
    ::PostMessageW(combo, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                   screenPoint(20, 30));
    ::PostMessageW(combo, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                   screenPoint(button.left + 3, button.top + 3));
    platform->postMessage(window, Message::command(4000));
    EXPECT_EQ(runLoop(window, nullptr), 0);
    const std::vector<Message> wheels = recorder.of(Message::Type::MouseWheel);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].code, -1);
    EXPECT_EQ(wheels[0].x, 20);
}

TEST_F(ResizeTest, TheMainTablesViewKeysReachTheirCommands)
{
    const platform::AcceleratorTable* table =
        resources::acceleratorTable(resources::acceleratorTableId);
    ASSERT_NE(table, nullptr);
    std::vector<int> got;
    recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        // Only commands without a control, which the accelerator table produces, are counted;
        // viewEnd is the last key, so it ends the loop.
        if (m.type == Message::Type::Command && m.control == 0) {
            got.push_back(m.id);
            if (m.id == C::viewEnd) {
                platform->postQuit(0);
            }
        }
        return 0;
    };
    const WindowHandle window = make(dialog);
    HWND hwnd = hwndOf(window);
    ::SetForegroundWindow(hwnd);
    ::SetFocus(platform->controlHwnd(window, 1008)); // a combo box has the keys
    settle();
    got.clear();
    // Ctrl is held throughout: Ctrl with =, Shift and =, and numpad + give three zoomIn; Ctrl with
    // - and numpad - give two zoomOut; then Ctrl+0, Ctrl+Home and Ctrl+End.
    pressKeys(
        {{VK_CONTROL, true},   {VK_OEM_PLUS, true},  {VK_OEM_PLUS, false},  {VK_SHIFT, true},
         {VK_OEM_PLUS, true},  {VK_OEM_PLUS, false}, {VK_SHIFT, false},     {VK_ADD, true},
         {VK_ADD, false},      {VK_OEM_MINUS, true}, {VK_OEM_MINUS, false}, {VK_SUBTRACT, true},
         {VK_SUBTRACT, false}, {'0', true},          {'0', false},          {VK_HOME, true},
         {VK_HOME, false},     {VK_END, true},       {VK_END, false},       {VK_CONTROL, false}});
    EXPECT_EQ(runLoop(window, table), 0);
    const std::vector<int> want{C::zoomIn,  C::zoomIn,     C::zoomIn,   C::zoomOut,
                                C::zoomOut, C::actualSize, C::viewHome, C::viewEnd};
    EXPECT_EQ(got, want);
}

TEST_F(ResizeTest, ADraggedThumbIsTheBarsPositionAsItMoves)
{
    std::vector<int> tracked;
    recorder.hook = [&](WindowHandle target, const Message& m) -> std::intptr_t {
        // The position is read during the drag itself, not taken from the message, so it may
        // exceed 16 bits.
        if (m.type == Message::Type::VScroll && m.code == platform::ScrollCode::ThumbTrack) {
            tracked.push_back(platform->scrollPosition(target, m.control));
        }
        return 0;
    };
    const WindowHandle window = make(dialog);
    HWND hwnd = hwndOf(window);
    // More positions than a word holds.
    platform->scrollSetRange(window, 1020, 0, 200000);
    platform->scrollSetPosition(window, 1020, 0, true);
    ::SetForegroundWindow(hwnd);
    settle();
    RECT bar{};
    ::GetWindowRect(platform->controlHwnd(window, 1020), &bar);
    const int x = (bar.left + bar.right) / 2;
    const int arrow = ::GetSystemMetrics(SM_CYVSCROLL);
    // Three pixels below the top arrow, inside the thumb, which sits at the top for position 0.
    const int thumbY = bar.top + arrow + 3;
    const auto mouse = [](int px, int py, DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        // Absolute mouse coordinates run from 0 to 65535 across the primary screen: a point at the
        // last pixel, width - 1, maps to 65535.
        input.mi.dx = (px * 65535) / (::GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = (py * 65535) / (::GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        return input;
    };
    // Move onto the thumb, press, drag 40 pixels down, release.
    INPUT inputs[] = {mouse(x, thumbY, 0), mouse(x, thumbY, MOUSEEVENTF_LEFTDOWN),
                      mouse(x, thumbY + 40, 0), mouse(x, thumbY + 40, MOUSEEVENTF_LEFTUP)};
    ::SendInput(4, inputs, sizeof(INPUT));
    settle();
    ASSERT_FALSE(tracked.empty());
    EXPECT_GT(tracked.back(), 65535);
    // Once the button is released, the bar keeps the last position seen while dragging.
    EXPECT_EQ(platform->scrollPosition(window, 1020), tracked.back());
}

} // namespace tess::test
