// Reading, existence and folders on Windows; the replacing writer is in
// replacing_writer_win32.cpp, what every system shares in file_system.cpp.

#include "core/file_system.h"
#include "core/win32_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace tess {

namespace win32 {

std::wstring widePath(std::string_view utf8)
{
    if (utf8.empty() || utf8.size() > INT_MAX) {
        return {};
    }
    const int length = static_cast<int>(utf8.size());
    const int wide =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (wide <= 0) {
        return {};
    }
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, out.data(), wide);
    return longPathForm(std::move(out));
}

std::wstring longPathForm(std::wstring path)
{
    // Below this length every call takes the path as it is (248 is what CreateDirectoryW allows:
    // room for an 8.3 name after it). Longer ones are given whole, in the \\?\ form, which
    // Windows passes on without its old length limit; that form takes no relative parts and no
    // forward slashes, so the full path is made first.
    constexpr std::size_t plainLimit = 248;
    if (path.size() < plainLimit || path.rfind(LR"(\\?\)", 0) == 0) {
        return path;
    }
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return path;
    }
    std::wstring full(needed, L'\0');
    const DWORD written = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed) {
        return path;
    }
    full.resize(written);
    if (full.rfind(LR"(\\)", 0) == 0) {
        return LR"(\\?\UNC\)" + full.substr(2); // a server's share
    }
    return LR"(\\?\)" + full;
}

std::string narrowText(std::wstring_view utf16)
{
    if (utf16.empty() || utf16.size() > INT_MAX) {
        return {};
    }
    const int length = static_cast<int>(utf16.size());
    const int narrow =
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (narrow <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(narrow), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, out.data(), narrow, nullptr, nullptr);
    return out;
}

int errnoFromWin32(unsigned long error)
{
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

} // namespace win32

namespace {

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// Reads `count` bytes at `offset`, or from the current position when `offset` is negative.
// False on an error or an early end.
bool readFully(int fd, std::uint8_t* out, std::size_t count, std::int64_t offset)
{
    std::size_t done = 0;
    while (done < count) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        OVERLAPPED at{};
        if (offset >= 0) {
            const auto position = static_cast<std::uint64_t>(offset) + done;
            at.Offset = static_cast<DWORD>(position);
            at.OffsetHigh = static_cast<DWORD>(position >> 32);
        }
        if (!::ReadFile(handleOf(fd), out + done, want, &got, offset >= 0 ? &at : nullptr) ||
            got == 0) {
            return false;
        }
        done += got;
    }
    return true;
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The length of a path's root that no folder is made for: "C:", "\\server\share", "/" or "".
std::size_t rootLength(const std::string& path)
{
    if (path.size() >= 2 && path[1] == ':') {
        return 2;
    }
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        const auto server = path.find_first_of("/\\", 2);
        if (server == std::string::npos) {
            return path.size();
        }
        const auto share = path.find_first_of("/\\", server + 1);
        return share == std::string::npos ? path.size() : share;
    }
    return 0;
}

DWORD attributesOf(const std::string& path)
{
    const std::wstring wide = win32::widePath(path);
    return wide.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(wide.c_str());
}

bool isFolder(const std::string& path)
{
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

InputFile::InputFile(const std::string& path, Links links)
{
    const std::wstring wide = win32::widePath(path);
    if (wide.empty()) {
        openError_ = path.empty() ? ENOENT : EINVAL;
        return;
    }
    // Folders open too (as they do on POSIX), to be told apart from files by their type. Others
    // may go on reading, writing, renaming or deleting the file while it is open.
    const DWORD flags =
        FILE_FLAG_BACKUP_SEMANTICS | (links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        openError_ = win32::errnoFromWin32(::GetLastError());
        return;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    if (links == Links::Refuse && known &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        ::CloseHandle(handle);
        openError_ = ELOOP; // as O_NOFOLLOW answers for a symbolic link
        return;
    }
    fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd_ < 0) {
        ::CloseHandle(handle);
        openError_ = EMFILE;
        return;
    }
    regular_ = known && ::GetFileType(handle) == FILE_TYPE_DISK &&
               (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    // What else opens (a folder, a device) has no length to read, as POSIX says of devices.
    LARGE_INTEGER length{};
    if (!regular_) {
        size_ = 0;
    } else if (::GetFileSizeEx(handle, &length)) {
        size_ = length.QuadPart;
    }
}

InputFile::~InputFile()
{
    if (fd_ >= 0) {
        ::_close(fd_);
    }
}

bool InputFile::missing() const
{
    return openError_ == ENOENT || openError_ == ENOTDIR;
}

bool InputFile::readAt(std::int64_t offset, std::uint8_t* out, std::size_t count)
{
    return fd_ >= 0 && offset >= 0 && readFully(fd_, out, count, offset);
}

bool InputFile::readExactly(std::uint8_t* out, std::size_t count)
{
    if (fd_ < 0 || !readFully(fd_, out, count, 0)) {
        return false;
    }
    // Nothing may follow: one more byte asked for at the end must find the end.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(count);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(count) >> 32);
    std::uint8_t extra = 0;
    DWORD got = 0;
    const BOOL read = ::ReadFile(handleOf(fd_), &extra, 1, &got, &at);
    return got == 0 && (read || ::GetLastError() == ERROR_HANDLE_EOF);
}

std::optional<std::vector<std::uint8_t>> InputFile::readAll(std::size_t limit)
{
    if (fd_ < 0) {
        return std::nullopt;
    }
    // One byte more than the limit tells a file that is too long from one that just fits.
    std::vector<std::uint8_t> bytes(limit + 1);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(handleOf(fd_), bytes.data() + done, want, &got, nullptr)) {
            if (::GetLastError() == ERROR_HANDLE_EOF || ::GetLastError() == ERROR_BROKEN_PIPE) {
                break;
            }
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    if (done > limit) {
        return std::nullopt;
    }
    bytes.resize(done);
    return bytes;
}

std::vector<std::string> programArguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                        : std::vector<std::string>{};
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(win32::narrowText(wide[i]));
    }
    ::LocalFree(wide);
    return arguments;
}

std::FILE* openFileStream(const std::string& path, int& error)
{
    const std::wstring wide = win32::widePath(path);
    const DWORD attributes = attributesOf(path);
    if (wide.empty() || attributes == INVALID_FILE_ATTRIBUTES) {
        error = wide.empty() && !path.empty() ? EINVAL : win32::errnoFromWin32(::GetLastError());
        if (error == 0) {
            error = ENOENT;
        }
        return nullptr;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = 0; // not a plain file
        return nullptr;
    }
    std::FILE* stream = ::_wfopen(wide.c_str(), L"rb");
    if (stream == nullptr) {
        error = errno;
    }
    return stream;
}

bool isSameFile(const std::string& first, const std::string& second)
{
    // A file is known by its volume and its index on the volume, whatever name reached it.
    const auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        const std::wstring wide = win32::widePath(path);
        if (wide.empty()) {
            return false;
        }
        HANDLE handle =
            ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return false;
        }
        const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
        ::CloseHandle(handle);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    return identity(first, a) && identity(second, b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

std::string folderOf(const std::string& path)
{
    const std::size_t root = rootLength(path);
    const auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos || slash < root) {
        return root > 0 ? path.substr(0, root) : std::string(".");
    }
    // The root's own separator stays: the folder of "C:\a" is "C:\", of "/a" is "/".
    return slash == root ? path.substr(0, slash + 1) : path.substr(0, slash);
}

bool makeDirectories(const std::string& path, mode_t /*mode: Windows folders take their
                                                        parent's security instead*/)
{
    if (path.empty()) {
        return false;
    }
    if (isFolder(path)) {
        return true;
    }
    for (std::size_t at = path.find_first_of("/\\", rootLength(path) + 1);;
         at = path.find_first_of("/\\", at + 1)) {
        const std::string prefix = path.substr(0, at);
        const std::wstring wide = win32::widePath(prefix);
        if (!prefix.empty() && !isSeparator(prefix.back()) && !wide.empty() &&
            !::CreateDirectoryW(wide.c_str(), nullptr) &&
            ::GetLastError() != ERROR_ALREADY_EXISTS && !isFolder(prefix)) {
            return false;
        }
        if (at == std::string::npos) {
            break;
        }
    }
    return isFolder(path);
}

bool makePrivateFolder(const std::string& path)
{
    // A folder under the user's profile is the user's alone by its inherited security; what is
    // left to refuse is a link or junction standing where the folder should be.
    std::string folder = path;
    while (folder.size() > rootLength(folder) + 1 && isSeparator(folder.back())) {
        folder.pop_back();
    }
    if (!makeDirectories(folder, 0700)) {
        return false;
    }
    const DWORD attributes = attributesOf(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

mode_t defaultNewFileMode()
{
    return 0666;
}

std::string userDataFolder()
{
    const auto variable = [](const wchar_t* name) {
        std::wstring value(MAX_PATH, L'\0');
        DWORD length = ::GetEnvironmentVariableW(name, value.data(), MAX_PATH);
        if (length >= MAX_PATH) {
            value.resize(length);
            length = ::GetEnvironmentVariableW(name, value.data(), length);
        }
        value.resize(length < value.size() ? length : 0);
        return win32::narrowText(value);
    };
    std::string local = variable(L"LOCALAPPDATA");
    if (local.empty()) {
        const std::string profile = variable(L"USERPROFILE");
        local = (profile.empty() ? std::string("C:") : profile) + "\\AppData\\Local";
    }
    return local + "\\Tessarine";
}

} // namespace tess
