/*
 * Builds a small modal dialog template for the Qt tests, with an edit field, a default OK button
 * and a Cancel button, placed in dialog units.
 */
#pragma once

#include "platform/templates.h"
#include "support/platform_samples.h"

namespace tess::test {

// A small modal dialog: an edit field, OK and Cancel.
inline platform::DialogTemplate smallDialog()
{
    using platform::ControlClass;
    platform::DialogTemplate d;
    d.id = 902;
    d.caption = "Small";
    d.width = 180;
    d.height = 60;
    // Popup, Caption and SysMenu but not Visible, so a window made from this template is not shown
    // when it is created.
    d.style = platform::WindowStyle::Popup | platform::WindowStyle::Caption |
              platform::WindowStyle::SysMenu;
    // Each row gives an id, a class and a text, then x, y, width and height in dialog units, then
    // a last field that is 0 here.
    d.controls = {
        {1021, ControlClass::Edit, "", 7, 10, 100, 13, 0},
        {1, ControlClass::DefaultButton, "OK", 120, 10, 50, 14, 0},
        {2, ControlClass::Button, "Cancel", 120, 30, 50, 14, 0},
    };
    return d;
}

} // namespace tess::test
