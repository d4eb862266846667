// The program's resources against tables written out here by hand: every control of every dialog
// template, every item of the menu and every accelerator key. The tables are kept apart from
// src/resources on purpose, so that a changed menu text, a rebound key or a moved button fails
// here instead of passing silently.

#include "resources/resources.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tess {
namespace {

using platform::ControlClass;
namespace Style = platform::Style;
namespace WindowStyle = platform::WindowStyle;

// A field the template is free to choose: not compared.
constexpr int any = INT_MIN;
// Compares the resources the program is built with against tables written out by hand here.
// Dialogs are described as a `Dialog` holding `Control` rows, mostly built by small helpers.
// `expectDialog` fetches each template by identifier and compares it field by field, skipping any
// field a row leaves as `any`, `anyText` or a zero style mask. The menu is written as a tree of
// `Item`s, and `expectItems` walks it in step with the menu template. The accelerator test checks
// both ways that each listed key is bound exactly once and that the table binds no key the list
// lacks.
constexpr const char* anyText = nullptr;
// A style mask with every bit set, so the expected style must match the template's style exactly,
// clear bits included.
constexpr std::uint32_t all = 0xFFFFFFFFu;
// Statics that nobody addresses carry IDC_STATIC.
constexpr int unnamed = -1;

// A text with its tab written as \t, for the failure messages.
std::string shown(const std::string& text)
{
    // Each tab becomes the two characters backslash and t, so "Offset:\t\tBytes:" prints as
    // Offset:\t\tBytes: on one line of the failure output.
    std::string out;
    for (char c : text) {
        out += c == '\t' ? std::string("\\t") : std::string(1, c);
    }
    return out;
}

// One expected control; left-out size fields default to `any` and the style defaults to not
// compared.
struct Control {
    int id;
    ControlClass controlClass;
    const char* text; // anyText: filled in at run time, or the template's own choice
    int x;
    int y;
    int width = any;
    int height = any;
    std::uint32_t style = 0;     // the bits expected under styleMask
    // For example, style Flat with mask Flat requires that bit to be set, while style 0 with mask
    // Flat requires it to be clear and leaves every other bit free.
    std::uint32_t styleMask = 0; // 0: the style is not compared
};

// The main window's and the canvas's buttons: flat push buttons with a tab stop, 25 x 11.
Control flat(int id, const char* text, int x, int y)
{
    // With the mask `all`, Flat and TabStop must be set and every other style bit must be clear;
    // flat(1007, "--->", 190, 29) expects button 1007 at 190,29, 25 wide and 11 high.
    return {id, ControlClass::Button, text, x, y, 25, 11, Style::Flat | Style::TabStop, all};
}

// The small dialogs' buttons are ordinary (not flat) push buttons of 50 x 14.
Control defaultButton(int id, const char* text, int x, int y)
{
    // Style 0 under mask Flat only demands that the Flat bit be clear, so the other bits are free.
    return {id, ControlClass::DefaultButton, text, x, y, 50, 14, 0, Style::Flat};
}

Control pushButton(int id, const char* text, int x, int y)
{
    // Same check as `defaultButton`, but the class must be the plain Button, so the two differ
    // only in the class compared.
    return {id, ControlClass::Button, text, x, y, 50, 14, 0, Style::Flat};
}

Control label(const char* text, int x, int y, int width = any, int height = any)
{
    // Statics built here carry the `unnamed` identifier, and their style is not compared.
    return {unnamed, ControlClass::Static, text, x, y, width, height};
}

Control radio(int id, const char* text, int x, int y, int width = any, int height = any)
{
    return {id, ControlClass::RadioButton, text, x, y, width, height};
}

Control edit(int id, int x, int y, int width, int height)
{
    // An edit must have an empty text, so a template that fills one in fails here.
    return {id, ControlClass::Edit, "", x, y, width, height};
}

struct Dialog {
    int id;
    const char* caption;
    int width;
    int height;
    // Expected menu identifier; 0 for the small dialogs, which carry no menu.
    int menuId;
    std::uint32_t style;
    std::uint32_t styleMask;
    std::vector<Control> controls; // in template order
};

// Gives a printable name for each control class. The test compares classes by these names so that
// a mismatch prints words rather than numbers.
const char* className(ControlClass c)
{
    switch (c) {
    case ControlClass::Static:
        return "static";
    case ControlClass::Button:
        return "button";
    case ControlClass::DefaultButton:
        return "default button";
    case ControlClass::RadioButton:
        return "radio button";
    case ControlClass::GroupBox:
        return "group box";
    case ControlClass::Edit:
        return "edit";
    case ControlClass::ComboBox:
        return "combo box";
    case ControlClass::ScrollBar:
        return "scroll bar";
    case ControlClass::Icon:
        return "icon";
    }
    // Reached only for a value that none of the cases covers.
    return "?";
}

// Lists every control the template really has, one per line, so a count mismatch shows the whole
// layout at once.
std::string describe(const platform::DialogTemplate& d)
{
    std::ostringstream out;
    for (const auto& c : d.controls) {
        out << "\n  " << c.id << " " << className(c.controlClass) << " \"" << shown(c.text)
            << "\" at " << c.x << "," << c.y << " (" << c.width << " x " << c.height << ")";
    }
    return out.str();
}

void expectDialog(const Dialog& want)
{
    // Returns null when no template has this identifier, and the next line then stops the check.
    const platform::DialogTemplate* got = resources::dialogTemplate(want.id);
    ASSERT_NE(got, nullptr) << "no dialog template " << want.id;
    const std::string dialog = "dialog " + std::to_string(want.id);
    EXPECT_EQ(got->id, want.id) << dialog;
    EXPECT_EQ(got->caption, want.caption) << dialog << ": caption";
    // Every dialog is expected to use the same font and size, so these are fixed here rather than
    // taken from the table.
    EXPECT_EQ(got->fontName, "MS Sans Serif") << dialog << ": font";
    EXPECT_EQ(got->fontSize, 8) << dialog << ": font size";
    EXPECT_EQ(got->width, want.width) << dialog << ": width";
    EXPECT_EQ(got->height, want.height) << dialog << ": height";
    EXPECT_EQ(got->menuId, want.menuId) << dialog << ": menu";
    // Only the bits under the mask are compared; the hex value printed is the template's whole
    // style.
    EXPECT_EQ(got->style & want.styleMask, want.style)
        << dialog << ": window style 0x" << std::hex << got->style;

    // A fatal check, because comparing by index after a control was added or removed would report
    // every later control as wrong.
    ASSERT_EQ(got->controls.size(), want.controls.size())
        << dialog << " has other controls than expected:" << describe(*got);
    for (std::size_t i = 0; i < want.controls.size(); ++i) {
        const Control& w = want.controls[i];
        const platform::ControlTemplate& g = got->controls[i];
        const std::string where = dialog + ", control " + std::to_string(i) + " (" +
                                  className(w.controlClass) + " " + std::to_string(w.id) +
                                  (w.text != anyText ? " \"" + shown(w.text) + "\"" : "") + ")";
        // When the identifiers differ, the slot holds some other control, so its class, place and
        // size are not compared and only one failure is reported.
        if (g.id != w.id) {
            ADD_FAILURE() << where << ": the template has " << className(g.controlClass) << " "
                          << g.id << " \"" << shown(g.text) << "\" in this place";
            continue;
        }
        // The right side is made a std::string so the two names are compared by content, not as
        // two pointers.
        EXPECT_EQ(className(g.controlClass), std::string(className(w.controlClass)))
            << where << ": class";
        if (w.text != anyText) {
            EXPECT_EQ(g.text, w.text) << where << ": text";
        }
        EXPECT_EQ(g.x, w.x) << where << ": x";
        EXPECT_EQ(g.y, w.y) << where << ": y";
        if (w.width != any) {
            EXPECT_EQ(g.width, w.width) << where << ": width";
        }
        if (w.height != any) {
            EXPECT_EQ(g.height, w.height) << where << ": height";
        }
        EXPECT_EQ(g.style & w.styleMask, w.style) << where << ": style 0x" << std::hex << g.style;
        // Only a control the table wants without room (placed by the layout) may have none.
        if (w.width != 0 || w.height != 0) {
            EXPECT_GT(g.width, 0) << where << ": has no width";
            EXPECT_GT(g.height, 0) << where << ": has no height";
        }
    }
}

constexpr std::uint32_t comboStyle = Style::DropDown | Style::Sort | Style::VScroll;
// Every small dialog has a caption and names its font.
constexpr std::uint32_t captionAndFont = WindowStyle::Caption | WindowStyle::SetFont;

TEST(ResourceTables, MainWindowTemplate101)
{
    // Mask `all` here means the main window's style must be exactly these bits.
    expectDialog({
        101,
        "Tessarine",
        378,
        249,
        106,
        WindowStyle::Popup | WindowStyle::Visible | WindowStyle::Caption | WindowStyle::SysMenu |
            WindowStyle::ThickFrame | WindowStyle::MinimizeBox | WindowStyle::Center |
            WindowStyle::SetFont,
        all,
        {
            {1023, ControlClass::Static, "Offset:\t\tBytes:", 5, 234, 174, 8},
            {1020, ControlClass::ScrollBar, "", 163, 4, 10, 220, Style::VerticalBar, all},
            {1030, ControlClass::ScrollBar, "", 5, 224, 0, 0, 0, all},
            flat(1007, "--->", 190, 29),
            flat(1019, "<---", 190, 43),
            {1003, ControlClass::ComboBox, "", 181, 160, 73, 88, comboStyle, all},
            {1011, ControlClass::ComboBox, "", 258, 160, 112, 120, comboStyle, all},
            flat(1005, "Left", 181, 191),
            flat(1004, "Up", 206, 179),
            flat(1008, "Down", 206, 202),
            flat(1006, "Right", 231, 191),
            flat(1009, "Flip", 258, 179),
            flat(1010, "Mirror", 258, 190),
            flat(1001, "Clear", 258, 201),
            flat(1012, "Export", 287, 179),
            flat(1013, "Import", 287, 190),
            flat(1014, "Cut", 316, 179),
            flat(1015, "Copy", 316, 190),
            flat(1016, "Paste", 316, 201),
            flat(1017, "Open", 345, 179),
            flat(1018, "Save", 345, 190),
            flat(1022, "Goto", 345, 201),
        },
    });
}

TEST(ResourceTables, JumpDialogTemplate103)
{
    // The style must include Caption and SetFont; all other window-style bits are free.
    expectDialog({
        103,
        "Jump to",
        244,
        71,
        0,
        captionAndFont,
        captionAndFont,
        {
            label("Start with \"+\" or \"-\" (minus) for relative jump.", 7, 10),
            label("Prefix offset with \"x\" to indicate hex notation.", 7, 19),
            label("Go to offset:", 7, 34),
            edit(1021, 7, 44, 149, 13),
            defaultButton(1, "OK", 187, 20),
            pushButton(2, "Cancel", 187, 38),
        },
    });
}

TEST(ResourceTables, AboutBoxTemplate107)
{
    // The icon row gives no text or size, so only its identifier, class and position are compared,
    // and it must still have a positive size.
    expectDialog({
        107,
        "About Tessarine",
        235,
        57,
        0,
        captionAndFont,
        captionAndFont,
        {
            {unnamed, ControlClass::Icon, anyText, 10, 7},
            label("Tessarine 1.0", 40, 7, 119, 8),
            label(anyText, 40, 18, 119, 8), // the maker's notice
            // The e-mail line and the homepage button get their texts when the box opens.
            {1021, ControlClass::Static, anyText, 40, 28, 183, 8},
            {1018, ControlClass::Button, anyText, 40, 39, 187, 14, Style::LeftText,
             Style::LeftText | Style::Flat},
            defaultButton(1, "OK", 178, 7),
        },
    });
    // The icon a control shows is not a field of `Control`, so it is checked separately on the
    // first control.
    const platform::DialogTemplate* about = resources::dialogTemplate(107);
    ASSERT_NE(about, nullptr);
    ASSERT_FALSE(about->controls.empty());
    EXPECT_EQ(about->controls[0].icon, resources::iconResource(105)) << "the icon shows icon 105";
}

TEST(ResourceTables, HeaderLengthDialogTemplate108)
{
    // Because SysMenu is in both the style and the mask, the window menu must be present here.
    expectDialog({
        108,
        "Select a file header length:",
        182,
        65,
        0,
        // Escape and the close box send IDCANCEL, so the box has a window menu.
        captionAndFont | WindowStyle::SysMenu,
        captionAndFont | WindowStyle::SysMenu,
        {
            radio(1024, "Snes - 512 bytes", 8, 9, 69, 10),
            radio(1025, "Custom Offset:", 8, 22, 62, 10),
            edit(1021, 18, 34, 149, 13),
            label("Prefix offset with \"x\" to indicate hex notation.", 19, 50),
            defaultButton(1, "OK", 119, 9),
        },
    });
}

TEST(ResourceTables, LayoutCanvasTemplate111)
{
    // A visible pop-up with a caption and a modal frame but no window menu, so no close box.
    constexpr std::uint32_t style = WindowStyle::Popup | WindowStyle::Visible |
                                    WindowStyle::Caption | WindowStyle::ModalFrame |
                                    WindowStyle::SetFont;
    // The mask adds SysMenu and ThickFrame to the required bits, so both must be clear, which
    // gives a fixed-size frame with no close box.
    expectDialog({
        111,
        "Layout Canvas",
        169,
        188,
        0,
        style,
        style | WindowStyle::SysMenu | WindowStyle::ThickFrame,
        {
            flat(1007, "--->", 5, 157),
            flat(1019, "<---", 5, 168),
            flat(1003, "Edit", 32, 157),
            flat(1002, "Erase", 59, 157),
            flat(1001, "Clear", 59, 168),
            flat(1005, "Left", 87, 166),
            flat(1004, "Up", 112, 155),
            flat(1008, "Down", 112, 176),
            flat(1006, "Right", 137, 166),
        },
    });
}

TEST(ResourceTables, OffsetModeDialogTemplate167)
{
    // The group box is listed first and the radios after it, since controls are compared in
    // template order.
    expectDialog({
        167,
        "Offset mode",
        183,
        90,
        0,
        captionAndFont,
        captionAndFont,
        {
            {unnamed, ControlClass::GroupBox, "Choose an offset mode", 7, 7, 104, 55},
            radio(1024, "Standard Hex", 15, 20),
            radio(1025, "LoROM (SNES)", 15, 33),
            radio(1005, "HiROM (SNES)", 15, 46),
            label("SNES Header Size:", 15, 69),
            edit(1021, 83, 66, 28, 14),
            defaultButton(1, "OK", 126, 12),
            pushButton(2, "Cancel", 126, 29),
        },
    });
}

// Menu 106 item by item.
struct Item {
    // Which fields are compared depends on the kind: a separator is checked only for being one,
    // and a command has no sub-items.
    enum Kind { Command, Separator, Popup } kind;
    int id = 0;
    const char* text = "";
    std::vector<Item> items;
};

Item cmd(int id, const char* text)
{
    // A command must have no sub-items, since `expectItems` checks that the menu item has none.
    return {Item::Command, id, text, {}};
}

Item sep()
{
    // The identifier and text of a separator are never compared; they appear only in the failure
    // message.
    return {Item::Separator, 0, "", {}};
}

Item popup(const char* text, std::vector<Item> items)
{
    // The items are moved into the pop-up rather than copied.
    return {Item::Popup, 0, text, std::move(items)};
}

// Gives one line per item: "-" for a separator, the text for a pop-up, and the identifier with its
// text for a command.
std::string describe(const std::vector<platform::MenuItemTemplate>& items)
{
    std::ostringstream out;
    for (const auto& item : items) {
        out << "\n  "
            << (item.separator ? std::string("-")
                : item.popup   ? "pop-up \"" + shown(item.text) + "\""
                               : std::to_string(item.id) + " \"" + shown(item.text) + "\"");
    }
    return out.str();
}

// The path names where the items sit, for the messages; each nested pop-up adds its text, so a
// failure reads as, for example, menu 106 > &File > Recent &Files > item 0.
void expectItems(const std::string& path, const std::vector<Item>& want,
                 const std::vector<platform::MenuItemTemplate>& got)
{
    if (got.size() != want.size()) {
        // Item by item would only repeat the shift; the list shows what moved.
        ADD_FAILURE() << path << ": " << got.size() << " items where " << want.size()
                      << " belong; the menu holds:" << describe(got);
        // Returns without comparing any item, because every item after an insertion or removal
        // would differ by one place.
        return;
    }
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Item& w = want[i];
        const platform::MenuItemTemplate& g = got[i];
        const std::string where = path + " > item " + std::to_string(i) +
                                  (w.kind == Item::Separator ? std::string(" (separator)")
                                                             : " (" + std::to_string(w.id) + " \"" +
                                                                   shown(w.text) + "\")");
        switch (w.kind) {
        case Item::Separator:
            // On failure the message shows what the menu has in this place instead.
            EXPECT_TRUE(g.separator) << where << ": is \"" << shown(g.text) << "\" " << g.id;
            break;
        case Item::Command:
            EXPECT_FALSE(g.separator) << where << ": is a separator";
            EXPECT_FALSE(g.popup) << where << ": is a pop-up";
            EXPECT_EQ(g.id, w.id) << where << ": identifier";
            EXPECT_EQ(g.text, w.text) << where << ": text";
            EXPECT_TRUE(g.items.empty()) << where << ": has items";
            break;
        case Item::Popup:
            EXPECT_TRUE(g.popup) << where << ": not a pop-up";
            EXPECT_FALSE(g.separator) << where << ": is a separator";
            EXPECT_EQ(g.text, w.text) << where << ": text";
            // Recurses into the pop-up's items under a longer path; a pop-up's own identifier is
            // not compared.
            expectItems(path + " > " + w.text, w.items, g.items);
            break;
        }
    }
}

TEST(ResourceTables, Menu106ItemByItem)
{
    // The same item is placed under both Offset and View, so both places must carry identifier
    // 40020 with the same text.
    const Item jump = cmd(40020, "&Jump to...\tCtrl+G");
    const std::vector<Item> bar = {
        popup("&File",
              {
                  cmd(40023, "&Open\tCtrl+O"),
                  cmd(40022, "&Revert\tCtrl+Shift+R"),
                  cmd(40024, "&Close\tCtrl+Shift+X"),
                  sep(),
                  cmd(40025, "&Save\tCtrl+S"),
                  cmd(40030, "Save &As...\tCtrl+Shift+J"),
                  sep(),
                  cmd(40006, "&Import BMP..."),
                  cmd(40007, "&Export BMP..."),
                  sep(),
                  cmd(40062, "&Load Palette...\tCtrl+L"),
                  cmd(40063, "&Palette from File..."),
                  cmd(40064, "Sa&ve Palette As..."),
                  sep(),
                  popup("Recent &Files", {cmd(40039, "IDM_MRU")}),
                  sep(),
                  cmd(40008, "E&xit\tAlt+F4"),
              }),
        popup("&Edit",
              {
                  cmd(40059, "&Undo\tCtrl+Z"),
                  cmd(40060, "&Redo\tCtrl+Y"),
                  sep(),
                  cmd(40027, "Cu&t\tCtrl+X"),
                  cmd(40009, "&Copy\tCtrl+C"),
                  cmd(40028, "&Paste\tCtrl+V"),
                  cmd(40029, "C&lear\tDel"),
              }),
        popup("Offse&t",
              {
                  cmd(40003, "&Extract\tShift+Arrow Right"),
                  cmd(40019, "&Insert\tShift+Arrow Left"),
                  cmd(40058, "E&xtract to Canvas\tCtrl+Arrow Right"),
                  cmd(40056, "I&nsert from Canvas\tCtrl+Arrow Left"),
                  jump,
              }),
        popup("&Image",
              {
                  cmd(40013, "&Flip\tCtrl+F"),
                  cmd(40012, "&Mirror\tCtrl+M"),
                  sep(),
                  cmd(40014, "Shift &Up\tCtrl+Shift+Arrow Up"),
                  cmd(40015, "Shift &Down\tCtrl+Shift+Arrow Down"),
                  sep(),
                  cmd(40016, "Shift &Right\tCtrl+Shift+Arrow Right"),
                  cmd(40017, "Shift &Left\tCtrl+Shift+Arrow Left"),
              }),
        popup("&Options", {cmd(40057, "&Offset Mode\tShift+Y")}),
        popup("&View",
              {
                  cmd(40049, "Toggle &Layout Canvas\tF6"),
                  cmd(40061, "Toggle &Palette\tF7"),
                  sep(),
                  cmd(40051, "Cursor &Left\tArrow Left"),
                  cmd(40052, "Cursor &Right\tArrow Right"),
                  cmd(40050, "Cursor &Up\tArrow Up"),
                  cmd(40053, "Cursor &Down\tArrow Down"),
                  sep(),
                  cmd(40054, "Page U&p\tPage Up"),
                  cmd(40055, "Page D&own\tPage Down"),
                  sep(),
                  jump,
                  sep(),
                  cmd(40065, "Zoom &In\tCtrl++"),
                  cmd(40066, "&Zoom Out\tCtrl+-"),
                  cmd(40067, "&Actual Size\tCtrl+0"),
                  cmd(40068, "&Columns..."),
                  popup("&Tile Order",
                        {
                            cmd(40069, "&Row by Row"),
                            cmd(40070, "8x&16 (pairs)"),
                            cmd(40071, "16x16 (&2x2 blocks)"),
                            cmd(40072, "32x32 (&4x4 blocks)"),
                        }),
                  cmd(40073, "Tile &Grid"),
              }),
        popup("&Help",
              {
                  cmd(40011, "Help topics...\tF1"),
                  sep(),
                  cmd(40004, "&About Tessarine"),
              }),
    };
    // The top-level pop-ups are compared as a list, so an extra or missing menu on the bar fails
    // with the whole bar listed.
    const platform::MenuTemplate* menu = resources::menuTemplate(106);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->id, 106);
    expectItems("menu 106", bar, menu->popups);
}

// Windows virtual-key codes, written out here rather than taken from the platform's names.
namespace Vk {
constexpr int PageUp = 0x21;
constexpr int PageDown = 0x22;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Delete = 0x2E;
constexpr int F1 = 0x70;
constexpr int F4 = 0x73;
constexpr int F6 = 0x75;
constexpr int F7 = 0x76;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int OemPlus = 0xBB;
constexpr int OemMinus = 0xBD;
} // namespace Vk

TEST(ResourceTables, AcceleratorTable108KeyByKey)
{
    // Modifiers are bit flags combined with |, and a binding is matched on equal flags, so Ctrl+Z
    // and Ctrl+Shift+Z count as different keys.
    constexpr unsigned none = platform::KeyModifier::None;
    constexpr unsigned shift = platform::KeyModifier::Shift;
    constexpr unsigned ctrl = platform::KeyModifier::Control;
    constexpr unsigned alt = platform::KeyModifier::Alt;
    struct Key {
        const char* name;
        int key;
        unsigned modifiers;
        int command;
    };
    // Letters and digits are given as their upper-case characters, because their key codes equal
    // those characters.
    const Key keys[] = {
        {"Ctrl+O", 'O', ctrl, 40023},
        {"Ctrl+Shift+R", 'R', ctrl | shift, 40022},
        {"Ctrl+Shift+X", 'X', ctrl | shift, 40024},
        {"Ctrl+S", 'S', ctrl, 40025},
        {"Ctrl+Shift+J", 'J', ctrl | shift, 40030},
        {"Alt+F4", Vk::F4, alt, 40008},
        {"Ctrl+Z", 'Z', ctrl, 40059},
        {"Ctrl+Y", 'Y', ctrl, 40060},
        {"Ctrl+Shift+Z", 'Z', ctrl | shift, 40060},
        {"Ctrl+X", 'X', ctrl, 40027},
        {"Ctrl+C", 'C', ctrl, 40009},
        {"Ctrl+V", 'V', ctrl, 40028},
        {"Delete", Vk::Delete, none, 40029},
        {"Shift+Right", Vk::Right, shift, 40003},
        {"Shift+Left", Vk::Left, shift, 40019},
        {"Ctrl+Right", Vk::Right, ctrl, 40058},
        {"Ctrl+Left", Vk::Left, ctrl, 40056},
        {"Ctrl+G", 'G', ctrl, 40020},
        {"Ctrl+F", 'F', ctrl, 40013},
        {"Ctrl+M", 'M', ctrl, 40012},
        {"Ctrl+Shift+Up", Vk::Up, ctrl | shift, 40014},
        {"Ctrl+Shift+Down", Vk::Down, ctrl | shift, 40015},
        {"Ctrl+Shift+Right", Vk::Right, ctrl | shift, 40016},
        {"Ctrl+Shift+Left", Vk::Left, ctrl | shift, 40017},
        {"Shift+Y", 'Y', shift, 40057},
        {"F6", Vk::F6, none, 40049},
        {"F7", Vk::F7, none, 40061},
        {"Ctrl+L", 'L', ctrl, 40062},
        // The cursor and page keys send identifiers of their own, which no menu item has.
        {"Left", Vk::Left, none, 40034},
        {"Right", Vk::Right, none, 40033},
        {"Up", Vk::Up, none, 40035},
        {"Down", Vk::Down, none, 40036},
        {"Page Up", Vk::PageUp, none, 57664},
        {"Page Down", Vk::PageDown, none, 40037},
        {"F1", Vk::F1, none, 40011},
        // Zoom: "+" with or without Shift, and the keypad's.
        {"Ctrl+=", Vk::OemPlus, ctrl, 40065},
        {"Ctrl++", Vk::OemPlus, ctrl | shift, 40065},
        {"Ctrl+keypad +", Vk::Add, ctrl, 40065},
        {"Ctrl+-", Vk::OemMinus, ctrl, 40066},
        {"Ctrl+keypad -", Vk::Subtract, ctrl, 40066},
        {"Ctrl+0", '0', ctrl, 40067},
        {"Ctrl+Home", Vk::Home, ctrl, 40074},
        {"Ctrl+End", Vk::End, ctrl, 40075},
    };
    const platform::AcceleratorTable* table = resources::acceleratorTable(108);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->id, 108);
    for (const Key& k : keys) {
        // Counts every entry bound to this key and modifier pair, so a key bound twice is caught
        // even when both entries send the right command.
        int bound = 0;
        for (const auto& a : table->entries) {
            if (a.key == k.key && a.modifiers == k.modifiers) {
                ++bound;
                // Checked on every match, so a key bound twice reports each wrong command as well
                // as the count.
                EXPECT_EQ(a.command, k.command) << k.name << " sends another command";
            }
        }
        EXPECT_EQ(bound, 1) << k.name << " is bound " << bound << " times";
    }
    // The second direction: each entry of the table must be one of the keys listed above.
    for (const auto& a : table->entries) {
        bool listed = false;
        for (const Key& k : keys) {
            listed = listed || (a.key == k.key && a.modifiers == k.modifiers);
        }
        EXPECT_TRUE(listed) << "a key no table lists: key 0x" << std::hex << a.key << " modifiers "
                            << a.modifiers << " command " << std::dec << a.command;
    }
    // Once both loops pass, this can differ only if the list above names one key and modifier pair
    // twice.
    EXPECT_EQ(table->entries.size(), std::size(keys));
}

} // namespace
} // namespace tess
