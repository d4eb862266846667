// GetOpenFileNameW / GetSaveFileNameW with the checks the program relies on: a name that does
// not fit the program's buffer is refused, never cut, and a save names the file it will write.

#include "platform/win32/dialog_rules.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_services.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>

namespace tess::platform::win32 {

namespace {

// The dialog's own buffer is far larger than any name the program takes, so that a long name
// reaches the length check below and gets its box instead of failing the dialog outright.
constexpr DWORD nameBufferLength = 32768;

// Flags the program gives, in the OFN_* values they already have.
constexpr DWORD programFlags =
    OFN_CREATEPROMPT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST;

bool isFile(const std::string& path)
{
    const std::optional<std::wstring> wide = exactWideText(path);
    if (!wide) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Puts `path` back into the name field, for the dialog that opens again on it.
void prefill(std::vector<wchar_t>& buffer, const std::string& path)
{
    const std::wstring wide = wideText(path);
    std::fill(buffer.begin(), buffer.end(), L'\0');
    std::copy_n(wide.begin(), std::min<std::size_t>(wide.size(), buffer.size() - 1),
                buffer.begin());
}

} // namespace

std::optional<std::string> runFileDialog(HWND owner, const FileDialogRequest& request, bool save)
{
    const std::wstring filters = filterText(request.filters);
    const bool anyFilter = filters.size() > 1;
    const std::wstring title = wideText(request.title);
    // The boxes of the dialog are called what the dialog is.
    const std::string caption =
        request.title.empty() ? std::string(save ? "Save As" : "Open") : request.title;
    const std::wstring openExtension = wideText(request.defaultExtension);
    // The dialog takes backslashes in its start folder; a folder whose name is not UTF-8 is left
    // to the dialog's own choice.
    std::wstring startFolder = exactWideText(request.startFolder).value_or(std::wstring());
    std::replace(startFolder.begin(), startFolder.end(), L'/', L'\\');
    if (owner == nullptr) {
        owner = ::GetActiveWindow();
    }

    std::vector<wchar_t> name(nameBufferLength, L'\0');
    DWORD filterIndex = filterIndexOf(request);
    for (;;) {
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof(dialog);
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = anyFilter ? filters.c_str() : nullptr;
        dialog.nFilterIndex = anyFilter ? filterIndex : 0;
        dialog.lpstrFile = name.data();
        dialog.nMaxFile = nameBufferLength;
        dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
        dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
        // The program's folder stays where it is, as it does on the desktop; a name in a folder
        // that does not exist is refused by the dialog itself, as nothing could be written there.
        dialog.Flags =
            (request.flags & programFlags) | OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
        if (save) {
            // The extension is added here, after the dialog, and the overwrite question asked
            // about the name with it: the dialog would ask about the name as typed (or add an
            // extension of its own choosing, in its own case).
            dialog.Flags &= ~static_cast<DWORD>(OFN_OVERWRITEPROMPT);
        } else if (!openExtension.empty()) {
            dialog.lpstrDefExt = openExtension.c_str();
        }
        const BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
        if (!chosen) {
            const DWORD error = ::CommDlgExtendedError();
            if (error != 0) {
                char code[16];
                std::snprintf(code, sizeof code, "0x%04lX", static_cast<unsigned long>(error));
                showMessageBox(
                    owner, std::string("The file dialog could not be shown (error ") + code + ").",
                    caption, MessageButtons::Ok, MessageIcon::Error);
            }
            return std::nullopt;
        }
        filterIndex = dialog.nFilterIndex;
        std::string path = narrowText(name.data());
        if (save) {
            path =
                withExtension(path, extensionToAdd(request, chosenFilterOf(request, filterIndex)));
        }
        if (request.maxPathLength > 0 &&
            path.size() >= static_cast<std::size_t>(request.maxPathLength)) {
            showMessageBox(owner, tooLongText(path, request.maxPathLength), caption,
                           MessageButtons::Ok, MessageIcon::Warning);
            prefill(name, path);
            continue;
        }
        if (save && (request.flags & FileDialogFlag::OverwritePrompt) != 0 && isFile(path) &&
            showMessageBox(owner, replaceQuestion(path), caption, MessageButtons::YesNo,
                           MessageIcon::Warning) != DialogResult::Yes) {
            prefill(name, path);
            continue;
        }
        return path;
    }
}

} // namespace tess::platform::win32
