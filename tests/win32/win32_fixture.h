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
