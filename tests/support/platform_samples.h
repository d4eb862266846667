#pragma once

// What the tests of the desktop implementations (Qt, Win32) share: a window procedure that records
// what it gets, a sample dialog, menu and accelerator table.

#include "platform/message.h"
#include "platform/templates.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tess::test {

// A window procedure that records what it gets and answers with the hook's value (or 0).
struct Recorder {
    std::vector<platform::Message> messages;
    std::function<std::intptr_t(platform::WindowHandle, const platform::Message&)> hook;

    platform::WindowProcedure procedure()
    {
        return [this](platform::WindowHandle window, const platform::Message& message) {
            messages.push_back(message);
            return hook ? hook(window, message) : std::intptr_t{0};
        };
    }
    std::vector<platform::Message> of(platform::Message::Type type) const
    {
        std::vector<platform::Message> found;
        for (const auto& m : messages) {
            if (m.type == type) {
                found.push_back(m);
            }
        }
        return found;
    }
};

// A menu bar with File (Open, a separator, a Recent pop-up, Exit) and Edit (Copy, Paste).
inline platform::MenuTemplate sampleMenu()
{
    platform::MenuTemplate m;
    m.id = 906;
    platform::MenuItemTemplate file{0, "&File", false, {}, true};
    file.items = {
        {40023, "&Open\tCtrl+O", false, {}, false},
        {0, "", true, {}, false},
        {0, "Recent &Files", false, {{40039, "IDM_MRU", false, {}, false}}, true},
        {40008, "E&xit\tAlt+F4", false, {}, false},
    };
    platform::MenuItemTemplate edit{0, "&Edit", false, {}, true};
    edit.items = {
        {40009, "&Copy\tCtrl+C", false, {}, false},
        {40028, "&Paste\tCtrl+V", false, {}, false},
    };
    m.popups = {file, edit};
    return m;
}

inline platform::AcceleratorTable sampleAccelerators()
{
    namespace KeyModifier = platform::KeyModifier;
    platform::AcceleratorTable t;
    t.id = 908;
    t.entries = {
        {'O', KeyModifier::Control, 40023},
        {'C', KeyModifier::Control, 40009},
        {'V', KeyModifier::Control, 40028},
        {platform::VirtualKey::F4, KeyModifier::Alt, 40008},
        {platform::VirtualKey::Right, KeyModifier::None, 40033}, // no menu item: never grayed
    };
    return t;
}

// A dialog like the main window: 378 x 249 units, one control of every class (both
// kinds of combo box).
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

} // namespace tess::test
