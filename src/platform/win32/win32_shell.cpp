// Other programs, the program's folders and the cursor.

#include "platform/win32/com_scope.h"
#include "platform/win32/shell_arguments.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_services.h"

#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

namespace tess::platform::win32 {

namespace {

// An environment variable's value; empty when it is not set.
std::wstring environmentVariable(const wchar_t* name)
{
    std::wstring value(MAX_PATH, L'\0');
    DWORD length = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length >= value.size()) {
        value.resize(length);
        length = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    }
    value.resize(length < value.size() ? length : 0);
    return value;
}

std::wstring localAppData()
{
    // The variable first, as the file layer's userDataFolder reads it: a test or a portable setup
    // can point it elsewhere.
    std::wstring folder = environmentVariable(L"LOCALAPPDATA");
    if (!folder.empty()) {
        return folder;
    }
    PWSTR known = nullptr;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &known))) {
        folder = known;
    }
    ::CoTaskMemFree(known);
    if (folder.empty()) {
        const std::wstring profile = environmentVariable(L"USERPROFILE");
        folder = (profile.empty() ? std::wstring(L"C:") : profile) + L"\\AppData\\Local";
    }
    return folder;
}

// Makes the folder and any missing parents; true when it is a folder afterwards.
bool makeFolders(const std::wstring& folder)
{
    if (::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    if (::GetLastError() != ERROR_PATH_NOT_FOUND) {
        return false;
    }
    const std::size_t separator = folder.find_last_of(L"\\/");
    if (separator == std::wstring::npos || separator < 3 ||
        !makeFolders(folder.substr(0, separator))) {
        return false;
    }
    return ::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

} // namespace

bool startProgram(std::string_view program, const std::vector<std::string>& args)
{
    const std::optional<std::wstring> file = exactWideText(program);
    if (!file || file->empty()) {
        return false;
    }
    std::vector<std::wstring> arguments;
    for (const std::string& arg : args) {
        std::optional<std::wstring> wide = exactWideText(arg);
        if (!wide || wide->find(L'\0') != std::wstring::npos) {
            return false; // it could not arrive as it is
        }
        arguments.push_back(std::move(*wide));
    }
    const std::wstring parameters = commandLineOf(arguments);
    // The shell may run handlers of other programs to open a document or an address.
    ComScope com;
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof(start);
    // Finished before returning, so the answer is known; no system box: the caller says what
    // failed in its own words.
    start.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    start.lpVerb = L"open";
    start.lpFile = file->c_str();
    start.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    start.nShow = SW_SHOWNORMAL;
    return ::ShellExecuteExW(&start) != 0;
}

std::string programDirectory()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2); // cut short: the name is longer than the buffer
    }
    path.resize(path.find_last_of(L"\\/") + 1);
    return narrowText(path);
}

std::string dataDirectory()
{
    const std::wstring folder = localAppData() + L"\\Tessarine";
    // When it cannot be made, the scratch files and the error log say so where they are used.
    makeFolders(folder);
    return narrowText(folder);
}

void applyCursor(Cursor cursor)
{
    ::SetCursor(::LoadCursorW(nullptr, cursor == Cursor::Wait ? IDC_WAIT : IDC_ARROW));
}

} // namespace tess::platform::win32
