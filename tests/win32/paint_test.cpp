// The Surface on the screen: what was filled is what the window shows, only drawn parts are
// invalidated, a redraw erases and paints now, and the controls stay above the pictures.

#include "win32/win32_fixture.h"

namespace tess::test {

namespace {

using platform::Message;
using platform::WindowHandle;

constexpr Colour red = 0x000000FF;
constexpr Colour teal = 0x00808000;

// The colour the window shows at a client point, read from its device context.
Colour shownAt(HWND hwnd, int x, int y)
{
    HDC dc = ::GetDC(hwnd);
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::ReleaseDC(hwnd, dc);
    return pixel; // COLORREF is 0x00BBGGRR, as Colour is
}

// The whole update region's box; empty when nothing waits to be painted.
RECT pending(HWND hwnd)
{
    RECT box{};
    if (!::GetUpdateRect(hwnd, &box, FALSE)) {
        return RECT{};
    }
    return box;
}

// A plain dialog with one push button on it, where the pictures go.
platform::DialogTemplate paintDialog()
{
    platform::DialogTemplate d;
    d.id = 903;
    d.caption = "Paint";
    d.width = 200;
    d.height = 100;
    d.style = platform::WindowStyle::Popup | platform::WindowStyle::Visible |
              platform::WindowStyle::Caption;
    d.controls = {{1007, platform::ControlClass::Button, "--->", 100, 40, 25, 11,
                   platform::Style::Flat | platform::Style::TabStop}};
    return d;
}

} // namespace

class PaintTest : public Win32Test {
  protected:
    PaintTest()
    {
        recorder.hook = [this](WindowHandle target, const Message& m) -> std::intptr_t {
            if (m.type == Message::Type::Command && m.id == fill) {
                platform->surface(target).fillRect(area, colour);
            }
            if (m.type == Message::Type::Paint && paintFill) {
                platform->surface(target).fillRect({0, 0, 20, 20}, teal);
            }
            return 0;
        };
        window = platform->createDialog(dialog, platform::noWindow, recorder.procedure(), 0);
        hwnd = hwndOf(window);
        settle();
    }

    static constexpr int fill = 5000;
    platform::DialogTemplate dialog = paintDialog();
    Recorder recorder;
    WindowHandle window = platform::noWindow;
    HWND hwnd = nullptr;
    Rect area{10, 10, 50, 30};
    Colour colour = red;
    bool paintFill = false;
};

TEST_F(PaintTest, TheWindowShowsWhatWasFilled)
{
    platform->sendMessage(window, Message::command(fill));
    settle();
    EXPECT_EQ(shownAt(hwnd, 10, 10), red);
    EXPECT_EQ(shownAt(hwnd, 49, 29), red);
    EXPECT_EQ(shownAt(hwnd, 50, 29), platform::dialogBackground);
    EXPECT_EQ(shownAt(hwnd, 10, 30), platform::dialogBackground);
    EXPECT_EQ(shownAt(hwnd, 9, 15), platform::dialogBackground);
    // The Surface's pixels, and the window's, agree along a row across the fill's edge.
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(shownAt(hwnd, x, 20), platform->surface(window).colourAt(x, 20)) << x;
    }
}

TEST_F(PaintTest, OnlyWhatAMessageDrewIsInvalidated)
{
    ::ValidateRect(hwnd, nullptr);
    platform->sendMessage(window, Message::command(4000)); // draws nothing
    const RECT none = pending(hwnd);
    EXPECT_TRUE(::IsRectEmpty(&none));

    platform->sendMessage(window, Message::command(fill));
    const RECT drawn = pending(hwnd);
    EXPECT_EQ(drawn.left, area.left);
    EXPECT_EQ(drawn.top, area.top);
    EXPECT_EQ(drawn.right, area.right);
    EXPECT_EQ(drawn.bottom, area.bottom);
    EXPECT_FALSE(platform->surface(window).hasDrawn()); // handed over
}

TEST_F(PaintTest, RedrawErasesAndShowsThePaintAtOnce)
{
    platform->sendMessage(window, Message::command(fill));
    settle();
    paintFill = true;
    recorder.messages.clear();
    platform->redrawWindow(window);
    // No loop has run: the erase and Paint's own drawing are on the window already.
    EXPECT_EQ(recorder.of(Message::Type::Paint).size(), 1u);
    EXPECT_EQ(shownAt(hwnd, 30, 20), platform::dialogBackground);
    EXPECT_EQ(shownAt(hwnd, 5, 5), teal);
    const RECT left = pending(hwnd);
    EXPECT_TRUE(::IsRectEmpty(&left));
}

TEST_F(PaintTest, ControlsStayAboveThePictures)
{
    HWND button = platform->controlHwnd(window, 1007);
    RECT place{};
    ::GetWindowRect(button, &place);
    ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&place), 2);
    const Colour before = shownAt(hwnd, place.left + 2, place.top + 2);
    area = {0, 0, platform->surface(window).width(), platform->surface(window).height()};
    platform->sendMessage(window, Message::command(fill));
    settle();
    EXPECT_EQ(shownAt(hwnd, place.left + 2, place.top + 2), before);
    EXPECT_NE(before, red);
    EXPECT_EQ(shownAt(hwnd, place.left - 2, place.top + 2), red);
}

} // namespace tess::test
