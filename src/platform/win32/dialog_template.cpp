#include "platform/win32/dialog_template.h"

#include "platform/win32/wide_text.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace tess::platform::win32 {

namespace {

// The predefined classes by their atoms, as a template names them.
constexpr std::uint16_t buttonClass = 0x0080;
constexpr std::uint16_t editClass = 0x0081;
constexpr std::uint16_t staticClass = 0x0082;
constexpr std::uint16_t scrollBarClass = 0x0084;
constexpr std::uint16_t comboBoxClass = 0x0085;

std::uint16_t classAtomOf(ControlClass kind)
{
    switch (kind) {
    case ControlClass::Button:
    case ControlClass::DefaultButton:
    case ControlClass::RadioButton:
    case ControlClass::GroupBox:
        return buttonClass;
    case ControlClass::Edit:
        return editClass;
    case ControlClass::ComboBox:
        return comboBoxClass;
    case ControlClass::ScrollBar:
        return scrollBarClass;
    case ControlClass::Static:
    case ControlClass::Icon:
        break;
    }
    return staticClass;
}

std::int16_t unitsOf(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, SHRT_MIN, SHRT_MAX));
}

// Words appended one by one; the items start on DWORD boundaries.
class TemplateWriter {
  public:
    void word(std::uint16_t w) { words_.push_back(w); }
    void dword(std::uint32_t d)
    {
        word(static_cast<std::uint16_t>(d & 0xFFFF));
        word(static_cast<std::uint16_t>(d >> 16));
    }
    void text(const std::wstring& s)
    {
        for (const wchar_t c : s) {
            word(static_cast<std::uint16_t>(c));
        }
        word(0);
    }
    void align()
    {
        if (words_.size() % 2 != 0) {
            word(0);
        }
    }
    std::vector<std::uint32_t> take()
    {
        align();
        std::vector<std::uint32_t> out(words_.size() / 2);
        std::memcpy(out.data(), words_.data(), words_.size() * sizeof(std::uint16_t));
        return out;
    }

  private:
    std::vector<std::uint16_t> words_;
};

} // namespace

DWORD dialogStyleOf(const DialogTemplate& dialog)
{
    // Shown by the platform once InitDialog is through (and not at all when it ended the
    // dialog); centred by the platform over its owner, as the program's windows are everywhere.
    DWORD style = dialog.style & ~(WS_VISIBLE | DS_CENTER);
    // A window the user may size may also fill the screen.
    if ((style & WS_THICKFRAME) != 0 && (style & WS_CAPTION) == WS_CAPTION) {
        style |= WS_MAXIMIZEBOX;
    }
    return style | DS_SETFONT | WS_CLIPCHILDREN;
}

DWORD controlStyleOf(const ControlTemplate& control)
{
    DWORD style = WS_CHILD | WS_VISIBLE | control.style;
    switch (control.controlClass) {
    case ControlClass::Static:
        style |= SS_LEFT;
        break;
    case ControlClass::Icon:
        style |= SS_ICON;
        break;
    case ControlClass::Button:
        style |= BS_PUSHBUTTON;
        break;
    case ControlClass::DefaultButton:
        style |= BS_DEFPUSHBUTTON;
        break;
    case ControlClass::RadioButton:
        style |= BS_AUTORADIOBUTTON;
        break;
    case ControlClass::GroupBox:
        style |= BS_GROUPBOX;
        break;
    case ControlClass::Edit:
        // What a resource script's EDITTEXT adds.
        style |= ES_LEFT | ES_AUTOHSCROLL | WS_BORDER;
        break;
    case ControlClass::ComboBox:
        if ((control.style & 0x3) == CBS_DROPDOWN) {
            style |= CBS_AUTOHSCROLL; // a typed text longer than the field scrolls
        }
        break;
    case ControlClass::ScrollBar:
        break;
    }
    return style;
}

DWORD controlExStyleOf(const ControlTemplate& control)
{
    // A group box paints its frame and caption only: the dialog's own pixels show through it.
    return control.controlClass == ControlClass::GroupBox ? WS_EX_TRANSPARENT : 0;
}

std::wstring dialogFontName(const DialogTemplate& dialog)
{
    // "MS Shell Dlg" is the name every Windows maps to its dialog face, measured at 6 x 13 base
    // units at 8 points: the 1.5 x 1.625 pixels per unit the program lays its windows out by, so
    // the texts fit their controls. "MS Sans Serif" itself is missing on some systems (Wine
    // without it falls back to a wider face, 7 x 13).
    if (dialog.fontName == "MS Sans Serif") {
        return L"MS Shell Dlg";
    }
    return wideText(dialog.fontName);
}

std::vector<std::uint32_t> buildDialogTemplate(const DialogTemplate& dialog)
{
    TemplateWriter out;
    out.dword(dialogStyleOf(dialog));
    out.dword(0); // extended style
    out.word(static_cast<std::uint16_t>(std::min<std::size_t>(dialog.controls.size(), 0xFFFF)));
    out.word(0); // x, y: the platform places the window
    out.word(0);
    out.word(static_cast<std::uint16_t>(unitsOf(dialog.width)));
    out.word(static_cast<std::uint16_t>(unitsOf(dialog.height)));
    out.word(0); // no menu: the menu bar comes from the program's store
    out.word(0); // the dialog class
    out.text(wideText(dialog.caption));
    out.word(static_cast<std::uint16_t>(dialog.fontSize > 0 ? dialog.fontSize : 8));
    out.text(dialogFontName(dialog));
    std::size_t count = 0;
    for (const ControlTemplate& c : dialog.controls) {
        if (++count > 0xFFFF) {
            break;
        }
        out.align();
        out.dword(controlStyleOf(c));
        out.dword(controlExStyleOf(c));
        out.word(static_cast<std::uint16_t>(unitsOf(c.x)));
        out.word(static_cast<std::uint16_t>(unitsOf(c.y)));
        out.word(static_cast<std::uint16_t>(unitsOf(c.width)));
        out.word(static_cast<std::uint16_t>(unitsOf(c.height)));
        out.word(static_cast<std::uint16_t>(c.id)); // IDC_STATIC (-1) is 0xFFFF
        out.word(0xFFFF);
        out.word(classAtomOf(c.controlClass));
        // An icon's picture is set when the dialog starts: it is no resource of the module.
        out.text(c.controlClass == ControlClass::Icon ? std::wstring() : wideText(c.text));
        out.word(0); // no creation data
    }
    return out.take();
}

} // namespace tess::platform::win32
