#pragma once

#include <cstdint>
#include <functional>

namespace tess::platform {

using WindowHandle = std::intptr_t;
constexpr WindowHandle noWindow = 0;
using MenuHandle = std::intptr_t;
constexpr MenuHandle noMenu = 0;

// What a window procedure receives. The fields a kind of message uses are named beside it.
struct Message {
    enum class Type {
        InitDialog, // param
        Paint,
        Close,
        Destroy,
        Command,       // id, notification, control
        VScroll,       // code, control
        HScroll,       // code, control: a horizontal bar's, with the same scroll codes
        InitMenuPopup, // menu, index, systemMenu
        MouseMove,     // x, y
        LButtonDown,
        LButtonUp,
        RButtonDown,
        RButtonUp,
        LButtonDblClk,
        MouseWheel, // x, y, code: notches turned (positive away from the user), modifiers
        Size,       // x, y: the client area's new width and height
    };

    Type type = Type::Paint;
    int id = 0;           // Command: the command or control identifier
    int notification = 0; // Command: 0 for a menu item or button click, 1 for an accelerator or a
                          // combo box's selection change
    int control = 0;      // Command, scrolls: the control that sent it, 0 for a menu or accelerator
    int code = 0;         // scrolls: the scroll code
    MenuHandle menu = noMenu; // InitMenuPopup: the pop-up that opens
    int index = 0;            // InitMenuPopup: its position in its parent
    bool systemMenu = false;  // InitMenuPopup: the window menu
    int x = 0;                // mouse messages: client coordinates
    int y = 0;
    std::intptr_t param = 0; // InitDialog: the creation parameter
    unsigned modifiers = 0;  // MouseWheel: the KeyModifier bits held

    static Message wheel(int notches, unsigned modifiers, int x = 0, int y = 0)
    {
        Message m;
        m.type = Type::MouseWheel;
        m.code = notches;
        m.modifiers = modifiers;
        m.x = x;
        m.y = y;
        return m;
    }
    static Message command(int id, int notification = 0, int control = 0)
    {
        Message m;
        m.type = Type::Command;
        m.id = id;
        m.notification = notification;
        m.control = control;
        return m;
    }
    static Message vscroll(int code, int control)
    {
        Message m;
        m.type = Type::VScroll;
        m.code = code;
        m.control = control;
        return m;
    }
    static Message hscroll(int code, int control)
    {
        Message m = vscroll(code, control);
        m.type = Type::HScroll;
        return m;
    }
    static Message resized(int width, int height)
    {
        Message m;
        m.type = Type::Size;
        m.x = width;
        m.y = height;
        return m;
    }
    static Message mouse(Type type, int x, int y)
    {
        Message m;
        m.type = type;
        m.x = x;
        m.y = y;
        return m;
    }
    static Message of(Type type)
    {
        Message m;
        m.type = type;
        return m;
    }
};

// Notification codes and scroll codes with their Windows values.
namespace Notify {
constexpr int Clicked = 0; // BN_CLICKED; also a menu item
constexpr int Accelerator = 1;
constexpr int SelectionChange = 1; // CBN_SELCHANGE
constexpr int EditChange = 5;      // CBN_EDITCHANGE: the user typed into a combo's field
} // namespace Notify

namespace ScrollCode {
constexpr int LineUp = 0;
constexpr int LineDown = 1;
constexpr int PageUp = 2;
constexpr int PageDown = 3;
constexpr int ThumbPosition = 4;
constexpr int ThumbTrack = 5;
constexpr int Top = 6;
constexpr int Bottom = 7;
constexpr int EndScroll = 8;
} // namespace ScrollCode

// The procedure's answer, as a dialog procedure's return value (TRUE / FALSE).
using WindowProcedure = std::function<std::intptr_t(WindowHandle, const Message&)>;

} // namespace tess::platform
