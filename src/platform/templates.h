#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tess::platform {

// Resource descriptions: what a dialog template, a menu and an accelerator table hold. The data
// itself lives in resources/; both platform implementations build their windows from it.

enum class ControlClass {
    Static,
    Button,
    DefaultButton,
    RadioButton,
    GroupBox,
    Edit,
    ComboBox,
    ScrollBar,
    Icon // a static picture (SS_ICON): the control's `icon` at its natural size
};

// Style bits the builders act on; the rest of a template's style is carried for the record.
namespace Style {
constexpr std::uint32_t TabStop = 0x00010000;
constexpr std::uint32_t Flat = 0x00008000;        // BS_FLAT
constexpr std::uint32_t LeftText = 0x00000100;    // BS_LEFT: a button's text at its left edge
constexpr std::uint32_t VerticalBar = 0x00000001; // SBS_VERT
constexpr std::uint32_t DropDown = 0x00000002;    // CBS_DROPDOWN
constexpr std::uint32_t Sort = 0x00000100;        // CBS_SORT
constexpr std::uint32_t VScroll = 0x00200000;     // WS_VSCROLL
constexpr std::uint32_t Group = 0x00020000;
} // namespace Style

struct IconResource;

struct ControlTemplate {
    int id = 0;
    ControlClass controlClass = ControlClass::Static;
    std::string text;
    int x = 0; // dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t style = 0;
    const IconResource* icon = nullptr; // what an Icon control shows; lives as long as the program
};

namespace WindowStyle {
constexpr std::uint32_t Popup = 0x80000000;
constexpr std::uint32_t Visible = 0x10000000;
constexpr std::uint32_t Caption = 0x00C00000;
constexpr std::uint32_t SysMenu = 0x00080000;
constexpr std::uint32_t ThickFrame = 0x00040000;
constexpr std::uint32_t MinimizeBox = 0x00020000;
constexpr std::uint32_t ModalFrame = 0x00000080; // DS_MODALFRAME
constexpr std::uint32_t Center = 0x00000800;     // DS_CENTER
constexpr std::uint32_t SetFont = 0x00000040;    // DS_SETFONT
} // namespace WindowStyle

struct DialogTemplate {
    int id = 0;
    std::string caption;
    std::string fontName = "MS Sans Serif";
    int fontSize = 8;
    int width = 0; // dialog units
    int height = 0;
    std::uint32_t style = 0;
    int menuId = 0; // 0: no menu
    std::vector<ControlTemplate> controls;

    const ControlTemplate* control(int controlId) const
    {
        for (const auto& c : controls) {
            if (c.id == controlId) {
                return &c;
            }
        }
        return nullptr;
    }
};

// One dialog unit is 1.5 pixels across and 1.625 pixels down (the 6 x 13 base units of an
// 8-point dialog font), rounded to the nearest pixel as Windows maps dialog rectangles: the main
// window's 378 x 249 units give a client area of 567 x 405 pixels.
constexpr int dialogUnitsToPixelsX(int units)
{
    return (units * 3 + 1) / 2;
}
constexpr int dialogUnitsToPixelsY(int units)
{
    return (units * 13 + 4) / 8;
}
static_assert(dialogUnitsToPixelsX(378) == 567 && dialogUnitsToPixelsY(249) == 405);

struct MenuItemTemplate {
    int id = 0;       // 0 for a separator or a pop-up
    std::string text; // "&Open\tCtrl+O"; empty for a separator
    bool separator = false;
    std::vector<MenuItemTemplate> items; // a pop-up when not empty or when popup is set
    bool popup = false;
};

// Builders that keep a menu's data readable item by item.
inline MenuItemTemplate menuItem(int id, std::string text)
{
    MenuItemTemplate m;
    m.id = id;
    m.text = std::move(text);
    return m;
}

inline MenuItemTemplate menuSeparator()
{
    MenuItemTemplate m;
    m.separator = true;
    return m;
}

inline MenuItemTemplate menuPopup(std::string text, std::vector<MenuItemTemplate> items)
{
    MenuItemTemplate m;
    m.text = std::move(text);
    m.popup = true;
    m.items = std::move(items);
    return m;
}

struct MenuTemplate {
    int id = 0;
    std::vector<MenuItemTemplate> popups; // the menu bar's pop-ups, by index
};

namespace KeyModifier {
constexpr unsigned None = 0;
constexpr unsigned Shift = 1;
constexpr unsigned Control = 2;
constexpr unsigned Alt = 4;
} // namespace KeyModifier

// Keys by their Windows virtual-key codes, which both implementations translate.
namespace VirtualKey {
constexpr int Delete = 0x2E;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int PageUp = 0x21;
constexpr int PageDown = 0x22;
constexpr int F1 = 0x70;
constexpr int F4 = 0x73;
constexpr int F6 = 0x75;
constexpr int F7 = 0x76;
constexpr int Home = 0x24;
constexpr int End = 0x23;
constexpr int Add = 0x6B;      // the keypad's +
constexpr int Subtract = 0x6D; // the keypad's -
constexpr int OemPlus = 0xBB;  // the "=+" key
constexpr int OemMinus = 0xBD; // the "-_" key
} // namespace VirtualKey

struct Accelerator {
    int key = 0;            // a virtual-key code; letters as their upper-case character
    unsigned modifiers = 0; // KeyModifier bits
    int command = 0;
};

struct AcceleratorTable {
    int id = 0;
    std::vector<Accelerator> entries;

    const Accelerator* find(int key, unsigned modifiers) const
    {
        for (const auto& a : entries) {
            if (a.key == key && a.modifiers == modifiers) {
                return &a;
            }
        }
        return nullptr;
    }
};

// An icon resource: the same picture at several sizes, pixels 0xAARRGGBB row by row from the top.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct IconResource {
    int id = 0;
    std::vector<IconImage> images;
};

} // namespace tess::platform
