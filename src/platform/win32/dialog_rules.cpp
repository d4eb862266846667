/*
 * Turns the program's message-box and file-dialog requests into what the Win32 calls take, and
 * their answers back into the program's terms. messageBoxStyle builds the MB_ flags and
 * dialogResultOf maps the pressed button back, falling back when that button is not one the box
 * offers. The three filter functions share listedFilters, so the filter string, the starting index
 * and the chosen index all skip the same blank filters and agree on numbering. The rest builds the
 * file dialog's messages.
 */
#include "platform/win32/dialog_rules.h"

#include "platform/win32/wide_text.h"

namespace tess::platform::win32 {

UINT messageBoxStyle(MessageButtons buttons, MessageIcon icon, MessageDefault defaultButton)
{
    UINT style = MB_OK;
    switch (buttons) {
    case MessageButtons::Ok:
        style = MB_OK;
        break;
    case MessageButtons::OkCancel:
        style = MB_OKCANCEL;
        break;
    case MessageButtons::YesNo:
        style = MB_YESNO;
        break;
    case MessageButtons::YesNoCancel:
        style = MB_YESNOCANCEL;
        break;
    }
    switch (icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Error:
        style |= MB_ICONERROR;
        break;
    case MessageIcon::Question:
        style |= MB_ICONQUESTION;
        break;
    case MessageIcon::Information:
        style |= MB_ICONINFORMATION;
        break;
    case MessageIcon::Warning:
        style |= MB_ICONWARNING;
        break;
    }
    switch (defaultButton) {
    case MessageDefault::First:
        break;
    case MessageDefault::Second:
        style |= MB_DEFBUTTON2;
        break;
    case MessageDefault::Third:
        style |= MB_DEFBUTTON3;
        break;
    }
    return style;
}

// An id the buttons do not include, such as IDCANCEL from Escape or closing the box, becomes
// Cancel when there is one, else No for Yes/No, else Ok.
DialogResult dialogResultOf(int pressed, MessageButtons buttons)
{
    const bool hasOk = buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel;
    const bool hasYesNo =
        buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel;
    const bool hasCancel =
        buttons == MessageButtons::OkCancel || buttons == MessageButtons::YesNoCancel;
    switch (pressed) {
    case IDOK:
        if (hasOk) {
            return DialogResult::Ok;
        }
        break;
    case IDYES:
        if (hasYesNo) {
            return DialogResult::Yes;
        }
        break;
    case IDNO:
        if (hasYesNo) {
            return DialogResult::No;
        }
        break;
    default:
        break;
    }
    if (hasCancel) {
        return DialogResult::Cancel;
    }
    return hasYesNo ? DialogResult::No : DialogResult::Ok;
}

COLORREF colorRefOf(Colour colour)
{
    return RGB(redOf(colour), greenOf(colour), blueOf(colour));
}

Colour colourOf(COLORREF colour)
{
    return rgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

std::vector<int> listedFilters(const std::vector<FileFilter>& filters)
{
    std::vector<int> listed;
    for (std::size_t i = 0; i < filters.size(); ++i) {
        // An empty pattern, or one of only spaces and semicolons, is left out of the dialog's
        // list.
        if (filters[i].pattern.find_first_not_of(" ;") != std::string::npos) {
            listed.push_back(static_cast<int>(i));
        }
    }
    return listed;
}

std::wstring filterText(const std::vector<FileFilter>& filters)
{
    std::wstring text;
    for (const int index : listedFilters(filters)) {
        const FileFilter& filter = filters[static_cast<std::size_t>(index)];
        const std::wstring pattern = wideText(filter.pattern);
        // Each listed filter adds its description, or its pattern when it has none, then a NUL,
        // the pattern and a NUL; one more NUL ends the list.
        text += filter.description.empty() ? pattern : wideText(filter.description);
        text += L'\0';
        text += pattern;
        text += L'\0';
    }
    text += L'\0';
    return text;
}

DWORD filterIndexOf(const FileDialogRequest& request)
{
    const std::vector<int> listed = listedFilters(request.filters);
    // The dialog numbers shown filters from 1: with filter 0 blank and 1 and 2 listed, a
    // filterIndex of 3 wants filter 2, shown second, so 2. A filterIndex of 0, or one naming a
    // blank filter, gives 1.
    const int wanted = request.filterIndex > 0 ? request.filterIndex - 1 : 0;
    for (std::size_t shown = 0; shown < listed.size(); ++shown) {
        if (listed[shown] == wanted) {
            return static_cast<DWORD>(shown + 1);
        }
    }
    return 1;
}

int chosenFilterOf(const FileDialogRequest& request, DWORD filterIndex)
{
    const std::vector<int> listed = listedFilters(request.filters);
    // Dialog index 0, or one past the list, gives -1; otherwise the request's 0-based filter, so
    // with filters 1 and 2 listed, 2 gives 2.
    if (filterIndex < 1 || filterIndex > listed.size()) {
        return -1;
    }
    return listed[filterIndex - 1];
}

std::string withExtension(std::string_view path, std::string_view extension)
{
    const std::size_t separator = path.find_last_of("\\/:");
    const std::string_view last =
        separator == std::string_view::npos ? path : path.substr(separator + 1);
    std::string result(path);
    // Only a last component with no dot gets the extension: "C:\a\b" with "txt" becomes
    // "C:\a\b.txt", while "b.old", a path ending in a separator, or an empty extension stays as
    // given.
    if (!extension.empty() && !last.empty() && last.find('.') == std::string_view::npos) {
        result += '.';
        result += extension;
    }
    return result;
}

std::string tooLongText(std::string_view path, int maxPathLength)
{
    // A maxPathLength of 260 reports at most 259 characters.
    return std::string(path) + "\nThe file name is too long: at most " +
           std::to_string(maxPathLength - 1) + " characters fit.";
}

std::string replaceQuestion(std::string_view path)
{
    return std::string(path) + " already exists.\nDo you want to replace it?";
}

} // namespace tess::platform::win32
