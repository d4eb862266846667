#pragma once

#include "platform/win32/win32_platform.h"
#include "support/platform_samples.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tess::test {

// A fresh Win32 platform per test. The windows are real ones on the display Wine draws to.
class Win32Test : public ::testing::Test {
  protected:
    Win32Test() : platform(std::make_unique<platform::Win32Platform>()) {}

    // Everything waiting runs: posted messages, paints, what the controls send.
    static void settle()
    {
        for (int round = 0; round < 3; ++round) {
            MSG msg{};
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    ::PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop under test
                    return;
                }
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            ::Sleep(10);
        }
    }

    // Runs the loop until the procedure quits it, or fails the test after five seconds.
    int runLoop(platform::WindowHandle window, const platform::AcceleratorTable* table)
    {
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) {
            ADD_FAILURE() << "the loop did not end within five seconds";
            ::PostQuitMessage(-1);
        });
        const int code = platform->runMessageLoop(window, table);
        ::KillTimer(nullptr, timer);
        return code;
    }

    static HWND hwndOf(platform::WindowHandle window)
    {
        return platform::Win32Platform::windowHwnd(window);
    }

    std::unique_ptr<platform::Win32Platform> platform;
};

// A dialog like the main window: 378 x 249 units, one control of every class.
inline platform::DialogTemplate sampleDialog()
{
    using platform::ControlClass;
    namespace Style = platform::Style;
    namespace WindowStyle = platform::WindowStyle;
    platform::DialogTemplate d;
    d.id = 901;
    d.caption = "Sample";
    d.width = 378;
    d.height = 249;
    d.style = WindowStyle::Popup | WindowStyle::Visible | WindowStyle::Caption |
              WindowStyle::SysMenu | WindowStyle::MinimizeBox;
    d.controls = {
        {1023, ControlClass::Static, "Offset:\t\tBytes:", 5, 234, 174, 8, 0},
        {1020, ControlClass::ScrollBar, "", 163, 4, 10, 220, Style::VerticalBar},
        {1007, ControlClass::Button, "--->", 190, 29, 25, 11, Style::Flat | Style::TabStop},
        {1003, ControlClass::ComboBox, "", 181, 160, 73, 88,
         Style::DropDown | Style::Sort | Style::VScroll},
        {1011, ControlClass::ComboBox, "", 258, 160, 112, 120, 0x3 | Style::VScroll},
        {1030, ControlClass::GroupBox, "Choose", 7, 7, 104, 55, 0},
        {1024, ControlClass::RadioButton, "First", 15, 20, 60, 10, 0},
        {1025, ControlClass::RadioButton, "Second", 15, 33, 60, 10, 0},
        {1021, ControlClass::Edit, "", 7, 70, 149, 13, Style::TabStop},
        {1, ControlClass::DefaultButton, "OK", 300, 10, 50, 14, Style::TabStop},
        {2, ControlClass::Button, "Cancel", 300, 30, 50, 14, Style::TabStop},
    };
    return d;
}

// A small dialog: an edit field, OK and Cancel, all tab stops.
inline platform::DialogTemplate smallDialog()
{
    using platform::ControlClass;
    namespace Style = platform::Style;
    platform::DialogTemplate d;
    d.id = 902;
    d.caption = "Small";
    d.width = 180;
    d.height = 60;
    d.style = platform::WindowStyle::Popup | platform::WindowStyle::Caption |
              platform::WindowStyle::SysMenu;
    d.controls = {
        {-1, ControlClass::Static, "Offset:", 7, 12, 30, 8, 0},
        {1021, ControlClass::Edit, "", 40, 10, 70, 13, Style::TabStop},
        {1, ControlClass::DefaultButton, "OK", 120, 10, 50, 14, Style::TabStop},
        {2, ControlClass::Button, "Cancel", 120, 30, 50, 14, Style::TabStop},
    };
    return d;
}

} // namespace tess::test
