#pragma once

#include "platform/templates.h"
#include "support/platform_samples.h"

namespace tess::test {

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
        {1003, ControlClass::ComboBox, "", 181, 160, 73, 88, Style::DropDown | Style::VScroll},
        {1030, ControlClass::GroupBox, "Choose", 7, 7, 104, 55, 0},
        {1024, ControlClass::RadioButton, "First", 15, 20, 60, 10, 0},
        {1025, ControlClass::RadioButton, "Second", 15, 33, 60, 10, 0},
        {1021, ControlClass::Edit, "", 7, 70, 149, 13, Style::TabStop},
        {1, ControlClass::DefaultButton, "OK", 300, 10, 50, 14, Style::TabStop},
        {2, ControlClass::Button, "Cancel", 300, 30, 50, 14, Style::TabStop},
    };
    return d;
}

// A small modal dialog: an edit field, OK and Cancel.
inline platform::DialogTemplate smallDialog()
{
    using platform::ControlClass;
    platform::DialogTemplate d;
    d.id = 902;
    d.caption = "Small";
    d.width = 180;
    d.height = 60;
    d.style = platform::WindowStyle::Popup | platform::WindowStyle::Caption |
              platform::WindowStyle::SysMenu;
    d.controls = {
        {1021, ControlClass::Edit, "", 7, 10, 100, 13, 0},
        {1, ControlClass::DefaultButton, "OK", 120, 10, 50, 14, 0},
        {2, ControlClass::Button, "Cancel", 120, 30, 50, 14, 0},
    };
    return d;
}

} // namespace tess::test
