/*
 * Describes the program's windows and dialog boxes as DialogTemplate values: a caption, a size,
 * style bits and a list of controls placed by x, y, width and height. Small helpers supply the
 * buttons, labels and edit fields that the boxes share. dialogTemplate builds all of them once
 * into a static array and returns a pointer into it by id, or null.
 */
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace tess::resources {

using platform::ControlClass;
using platform::ControlTemplate;
using platform::DialogTemplate;
namespace Style = platform::Style;
namespace WindowStyle = platform::WindowStyle;

namespace {

// The small buttons of the main and canvas windows: flat, and reachable with Tab.
constexpr std::uint32_t flatButton = Style::Flat | Style::TabStop;
// The frame of the modal boxes. It has no ThickFrame, so none of them can be resized.
constexpr std::uint32_t modalStyle = WindowStyle::ModalFrame | WindowStyle::Popup |
                                     WindowStyle::Caption | WindowStyle::SysMenu |
                                     WindowStyle::SetFont;
// Drop-down lists that keep their items sorted, with a vertical scroll bar for long lists.
constexpr std::uint32_t comboStyle = Style::DropDown | Style::Sort | Style::VScroll;

// The default 25 by 11 size fits the short labels of the main and canvas windows.
ControlTemplate button(int id, const char* text, int x, int y, int width = 25, int height = 11)
{
    return {id, ControlClass::Button, text, x, y, width, height, flatButton};
}

// A static label with no style bits; the default height of 8 is one line.
ControlTemplate text(int id, const char* label, int x, int y, int width, int height = 8)
{
    return {id, ControlClass::Static, label, x, y, width, height, 0};
}

// The only template here with ThickFrame. Its client area follows the frame but never drops below
// 378 by 249, and Visible shows it as soon as it is made.
DialogTemplate mainWindow()
{
    DialogTemplate d;
    d.id = mainDialogId;
    d.caption = "Tessarine";
    d.width = 378;
    d.height = 249;
    d.style = WindowStyle::Popup | WindowStyle::Visible | WindowStyle::Caption |
              WindowStyle::SysMenu | WindowStyle::ThickFrame | WindowStyle::MinimizeBox |
              WindowStyle::Center | WindowStyle::SetFont;
    d.menuId = mainMenuId;
    namespace C = MainControl;
    // The combo boxes' heights of 88 and 120 are the heights of their opened lists, not of the
    // closed field.
    d.controls = {
        text(C::status, "Offset:\t\tBytes:", 5, 234, 174),
        {C::scrollBar, ControlClass::ScrollBar, "", 163, 4, 10, 220, Style::VerticalBar},
        // No room until the view is wider than the window: the layout gives it its place.
        {C::columnBar, ControlClass::ScrollBar, "", 5, 224, 0, 0, 0},
        button(C::extract, "--->", 190, 29),
        button(C::insert, "<---", 190, 43),
        {C::tileSizeCombo, ControlClass::ComboBox, "", 181, 160, 73, 88, comboStyle},
        {C::formatCombo, ControlClass::ComboBox, "", 258, 160, 112, 120, comboStyle},
        button(C::left, "Left", 181, 191),
        button(C::up, "Up", 206, 179),
        button(C::down, "Down", 206, 202),
        button(C::right, "Right", 231, 191),
        button(C::flip, "Flip", 258, 179),
        button(C::mirror, "Mirror", 258, 190),
        button(C::clear, "Clear", 258, 201),
        button(C::exportBmp, "Export", 287, 179),
        button(C::importBmp, "Import", 287, 190),
        button(C::cut, "Cut", 316, 179),
        button(C::copy, "Copy", 316, 190),
        button(C::paste, "Paste", 316, 201),
        button(C::open, "Open", 345, 179),
        button(C::saveAs, "Save", 345, 190),
        button(C::gotoButton, "Goto", 345, 201),
    };
    return d;
}

// Each box's OK shares DialogControl::ok and is its default button, 50 by 14.
ControlTemplate okButton(int x, int y)
{
    return {DialogControl::ok, ControlClass::DefaultButton, "OK", x, y, 50, 14, Style::TabStop};
}

ControlTemplate cancelButton(int x, int y)
{
    return {DialogControl::cancel, ControlClass::Button, "Cancel", x, y, 50, 14, Style::TabStop};
}

// Every box's main input shares DialogControl::edit, so reading it needs no per-box id. The About
// box reuses this id for a label.
ControlTemplate editField(int x, int y, int width, int height)
{
    return {DialogControl::edit, ControlClass::Edit, "", x, y, width, height, Style::TabStop};
}

DialogTemplate jumpDialog()
{
    DialogTemplate d;
    d.id = jumpDialogId;
    d.caption = "Jump to";
    d.width = 244;
    d.height = 71;
    d.style = modalStyle;
    // The labels all share staticId. The window's record of control places keeps only the first of
    // controls sharing an id, so these labels cannot be moved one by one.
    d.controls = {
        text(staticId, "Start with \"+\" or \"-\" (minus) for relative jump.", 7, 10, 170),
        text(staticId, "Prefix offset with \"x\" to indicate hex notation.", 7, 19, 170),
        text(staticId, "Go to offset:", 7, 34, 60),
        editField(7, 44, 149, 13),
        okButton(187, 20),
        cancelButton(187, 38),
    };
    return d;
}

DialogTemplate headerLengthDialog()
{
    DialogTemplate d;
    d.id = headerLengthDialogId;
    d.caption = "Select a file header length:";
    d.width = 182;
    d.height = 65;
    d.style = modalStyle;
    // Group on the first radio button starts the group that the second joins. This box has only
    // OK, so it offers no way to cancel.
    d.controls = {
        {DialogControl::first, ControlClass::RadioButton, "Snes - 512 bytes", 8, 9, 69, 10,
         Style::Group | Style::TabStop},
        {DialogControl::second, ControlClass::RadioButton, "Custom Offset:", 8, 22, 62, 10, 0},
        editField(18, 34, 149, 13),
        text(staticId, "Prefix offset with \"x\" to indicate hex notation.", 19, 50, 156),
        okButton(119, 9),
    };
    return d;
}

DialogTemplate offsetModeDialog()
{
    DialogTemplate d;
    d.id = offsetModeDialogId;
    d.caption = "Offset mode";
    d.width = 183;
    d.height = 90;
    d.style = modalStyle;
    // The group box is only a frame drawn around the three radio buttons; Group on the first
    // button makes the three one group.
    d.controls = {
        {staticId, ControlClass::GroupBox, "Choose an offset mode", 7, 7, 104, 55, 0},
        {DialogControl::first, ControlClass::RadioButton, "Standard Hex", 15, 20, 80, 10,
         Style::Group | Style::TabStop},
        {DialogControl::second, ControlClass::RadioButton, "LoROM (SNES)", 15, 33, 80, 10, 0},
        {DialogControl::hiRom, ControlClass::RadioButton, "HiROM (SNES)", 15, 46, 80, 10, 0},
        text(staticId, "SNES Header Size:", 15, 69, 64),
        editField(83, 66, 28, 14),
        okButton(126, 12),
        cancelButton(126, 29),
    };
    return d;
}

DialogTemplate aboutBox()
{
    DialogTemplate d;
    d.id = aboutDialogId;
    d.caption = "About Tessarine";
    d.width = 235;
    d.height = 57;
    d.style = modalStyle;
    // The icon control carries the program's icon as a ninth member, which the other controls
    // leave out.
    d.controls = {
        {staticId, ControlClass::Icon, "", 10, 7, 21, 20, 0, iconResource(iconId)},
        text(staticId, "Tessarine 1.0", 40, 7, 119),
        text(staticId, "A tile graphics editor for ROM images", 40, 18, 119),
        // The e-mail line stays empty and the homepage button gets the manual's address when
        // the box opens.
        text(DialogControl::edit, "", 40, 28, 183),
        {DialogControl::homepage, ControlClass::Button, "", 40, 39, 187, 14,
         Style::LeftText | Style::TabStop},
        okButton(178, 7),
    };
    return d;
}

DialogTemplate layoutCanvas()
{
    DialogTemplate d;
    d.id = canvasDialogId;
    d.caption = "Layout Canvas";
    d.width = 169;
    d.height = 188;
    // A caption and a modal frame, but no window menu and so no close box.
    d.style = WindowStyle::Popup | WindowStyle::Visible | WindowStyle::Caption |
              WindowStyle::ModalFrame | WindowStyle::SetFont;
    namespace C = CanvasControl;
    // The canvas's procedure tells these buttons apart by their CanvasControl ids, which belong to
    // this window, not to the main window.
    d.controls = {
        button(C::extract, "--->", 5, 157),  button(C::insert, "<---", 5, 168),
        button(C::edit, "Edit", 32, 157),    button(C::erase, "Erase", 59, 157),
        button(C::clear, "Clear", 59, 168),  button(C::left, "Left", 87, 166),
        button(C::up, "Up", 112, 155),       button(C::down, "Down", 112, 176),
        button(C::right, "Right", 137, 166),
    };
    return d;
}

// The Palette window: its 16 rows of 16 swatches are drawn on the window's surface, above the
// line that names the picked entry.
DialogTemplate paletteWindow()
{
    DialogTemplate d;
    d.id = paletteDialogId;
    d.caption = "Palette";
    d.width = 182;
    d.height = 188;
    d.style = WindowStyle::Popup | WindowStyle::Visible | WindowStyle::Caption |
              WindowStyle::SysMenu | WindowStyle::ModalFrame | WindowStyle::SetFont;
    // The label is the only control, taller than the default so it fits below the swatches.
    d.controls = {
        text(PaletteControl::status, "", 5, 168, 172, 18),
    };
    return d;
}

DialogTemplate paletteFromFileDialog()
{
    DialogTemplate d;
    d.id = paletteFromFileDialogId;
    d.caption = "Palette from File";
    d.width = 244;
    d.height = 82;
    d.style = modalStyle;
    // Two inputs: the offset in DialogControl::edit and the number of colours in
    // DialogControl::count.
    d.controls = {
        text(staticId, "Colours are read as 15-bit SNES words (BGR555).", 7, 8, 170),
        text(staticId, "Prefix offset with \"x\" to indicate hex notation.", 7, 17, 170),
        text(staticId, "Offset:", 7, 32, 60),
        editField(7, 42, 149, 13),
        text(staticId, "Colours (1-256):", 7, 60, 60),
        {DialogControl::count, ControlClass::Edit, "", 70, 58, 40, 13, Style::TabStop},
        okButton(187, 20),
        cancelButton(187, 38),
    };
    return d;
}

// The view's columns: one number, 0 for as many as fit.
DialogTemplate columnsDialog()
{
    DialogTemplate d;
    d.id = columnsDialogId;
    d.caption = "Columns";
    d.width = 200;
    d.height = 62;
    d.style = modalStyle;
    // The field takes a number from 0 to 256, as the labels state.
    d.controls = {
        text(staticId, "Tiles across the view (1-256);", 7, 8, 130),
        text(staticId, "0 fits them to the window.", 7, 17, 130),
        text(staticId, "Columns:", 7, 34, 40),
        editField(50, 32, 60, 13),
        okButton(143, 7),
        cancelButton(143, 25),
    };
    return d;
}

} // namespace

const DialogTemplate* dialogTemplate(int id)
{
    // All nine templates are built on the first call and kept for the run, so a returned pointer
    // stays valid.
    static const DialogTemplate templates[] = {
        mainWindow(),   jumpDialog(),    headerLengthDialog(),    offsetModeDialog(), aboutBox(),
        layoutCanvas(), paletteWindow(), paletteFromFileDialog(), columnsDialog(),
    };
    // A linear search that takes the first template with a matching id; an unknown id falls
    // through to null.
    for (const auto& t : templates) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

} // namespace tess::resources
