// The message box and the colour dialog; the file dialogs are in win32_file_dialog.cpp.

#include "platform/win32/win32_services.h"

#include "platform/win32/dialog_rules.h"
#include "platform/win32/wide_text.h"

#include <commdlg.h>

#include <array>

namespace tess::platform::win32 {

DialogResult showMessageBox(HWND owner, std::string_view text, std::string_view caption,
                            MessageButtons buttons, MessageIcon icon, MessageDefault defaultButton)
{
    UINT style = messageBoxStyle(buttons, icon, defaultButton);
    if (owner == nullptr) {
        // A box of no window still holds the program's windows until it is answered, as any
        // owned box does: nothing may act on the state it asks about meanwhile.
        style |= MB_TASKMODAL;
    }
    const std::wstring wide = wideText(text);
    const std::wstring title = wideText(caption);
    return dialogResultOf(::MessageBoxW(owner, wide.c_str(), title.c_str(), style), buttons);
}

std::optional<Colour> runColourDialog(HWND owner, Colour initial)
{
    // The custom colours the user mixed stay for the next dialog of this run, as in any program.
    static std::array<COLORREF, 16> custom = [] {
        std::array<COLORREF, 16> colours{};
        colours.fill(RGB(255, 255, 255));
        return colours;
    }();
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner != nullptr ? owner : ::GetActiveWindow();
    dialog.rgbResult = colorRefOf(initial);
    dialog.lpCustColors = custom.data();
    dialog.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!::ChooseColorW(&dialog)) {
        return std::nullopt;
    }
    return colourOf(dialog.rgbResult);
}

} // namespace tess::platform::win32
