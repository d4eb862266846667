// The replacing writer of file_system.h on Windows: the new contents go to a temporary file
// beside the target, which then takes the target's place in one step. ReplaceFileW keeps the old
// file's attributes, security and streams; a new file is moved into place with MoveFileExW.

#include "core/file_system.h"
#include "core/file_system_leftovers.h"
#include "core/win32_files.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace tess {

namespace {

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// A hidden sibling of `target` (see file_system_leftovers.h) that does not exist yet, opened
// for writing without sharing: while it is open nobody else can open or remove it, and the
// process number in its name tells a cleaner when its writer is gone.
int createSibling(const std::string& target, std::string_view kind, std::string& made)
{
    const auto nameStart = target.find_last_of("/\\") + 1; // 0 when there is no folder part
    const std::string_view fileName = leftovers::fileNameOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const leftovers::Name name{std::string(kind), ::GetCurrentProcessId(), 0,
                                   leftovers::randomTail()};
        const std::string candidate =
            target.substr(0, nameStart) + leftovers::nameFor(fileName, name);
        const std::wstring wide = win32::widePath(candidate);
        if (wide.empty()) {
            errno = EINVAL;
            return -1;
        }
        HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                continue;
            }
            errno = win32::errnoFromWin32(error);
            return -1;
        }
        const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
        if (fd < 0) {
            ::CloseHandle(handle);
            ::DeleteFileW(wide.c_str());
            errno = EMFILE;
            return -1;
        }
        made = candidate;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Whether the process that made a hidden file has ended. This process is never gone, nor one
// that may not be asked about.
bool writerGone(std::uint64_t pid)
{
    if (pid == ::GetCurrentProcessId() || pid > MAXDWORD) {
        return false;
    }
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                   static_cast<DWORD>(pid));
    if (process == nullptr) {
        return ::GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    }
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

// Removes the hidden files of `target` in `folder` whose writer is gone. A file still open
// elsewhere cannot be removed, and stays.
void clearFolder(const std::string& target, const std::string& folder)
{
    if (folder.empty()) {
        return;
    }
    const bool separated = folder.back() == '\\' || folder.back() == '/';
    const std::string prefix = separated ? folder : folder + "\\";
    const std::wstring pattern = win32::widePath(prefix + "*");
    if (pattern.empty()) {
        return;
    }
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    std::vector<std::string> names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(win32::narrowText(found.cFileName));
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    const std::string_view fileName = leftovers::fileNameOf(target);
    for (const std::string& entry : names) {
        const auto name = leftovers::parse(entry, fileName);
        if (name && writerGone(name->pid)) {
            removeFile(prefix + entry);
        }
    }
}

} // namespace

ReplacingWriter::~ReplacingWriter()
{
    discardTemporary();
}

bool ReplacingWriter::fail()
{
    error_ = errno;
    return false;
}

void ReplacingWriter::discardTemporary()
{
    if (fd_ >= 0) {
        ::_close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        removeFile(tempPath_);
        tempPath_.clear();
    }
}

bool ReplacingWriter::open(const std::string& path, const Options& options)
{
    discardTemporary();
    options_ = options;
    method_ = Method::None;
    written_ = 0;
    error_ = 0;
    errno = 0;
    const std::wstring wide = win32::widePath(path);
    if (wide.empty() || path.back() == '/' || path.back() == '\\') {
        errno = path.empty() ? ENOENT : EINVAL;
        return fail();
    }
    target_ = path;
    folder_ = folderOf(target_);
    // What a killed writer of this file left goes before anything new is made beside it.
    clearFolder(target_, folder_);
    clearFolder(target_, options_.backupFolder);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            errno = win32::errnoFromWin32(error);
            return fail();
        }
    } else {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            errno = EISDIR;
            return fail();
        }
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            errno = EACCES; // a file we may not write is refused, not replaced
            return fail();
        }
        // Another program holding the file without sharing it, or security that denies us
        // writing: refused now rather than after the new contents were written.
        HANDLE probe = ::CreateFileW(wide.c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            errno = win32::errnoFromWin32(::GetLastError());
            return fail();
        }
        ::CloseHandle(probe);
    }
    fd_ = createSibling(target_, leftovers::newContents, tempPath_);
    if (fd_ < 0) {
        return fail();
    }
    method_ = Method::Replace;
    return true;
}

bool ReplacingWriter::write(const std::uint8_t* bytes, std::size_t length)
{
    if (fd_ < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < length) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(length - done, 1u << 30));
        DWORD wrote = 0;
        if (!::WriteFile(handleOf(fd_), bytes + done, want, &wrote, nullptr) || wrote == 0) {
            const DWORD error = ::GetLastError();
            errno = error == ERROR_SUCCESS ? EIO : win32::errnoFromWin32(error);
            return fail();
        }
        done += wrote;
    }
    written_ += static_cast<std::int64_t>(length);
    return true;
}

bool ReplacingWriter::commit()
{
    if (fd_ < 0) {
        return false;
    }
    if (options_.durable && !::FlushFileBuffers(handleOf(fd_))) {
        errno = win32::errnoFromWin32(::GetLastError());
        fail();
        discardTemporary();
        return false;
    }
    ::_close(fd_);
    fd_ = -1;
    const std::wstring target = win32::widePath(target_);
    const std::wstring temporary = win32::widePath(tempPath_);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD flags =
            MOVEFILE_REPLACE_EXISTING | (options_.durable ? MOVEFILE_WRITE_THROUGH : 0);
        if (!::MoveFileExW(temporary.c_str(), target.c_str(), flags)) {
            errno = win32::errnoFromWin32(::GetLastError());
            fail();
            discardTemporary();
            return false;
        }
        tempPath_.clear();
        method_ = Method::None;
        return true;
    }
    // The old file is moved aside to a name of its own before the new one takes its place, so
    // that whatever step fails, the old contents still exist whole under one name or the other.
    std::string backup;
    const int backupFd = createSibling(target_, leftovers::movedAside, backup);
    if (backupFd < 0) {
        fail();
        discardTemporary();
        return false;
    }
    ::_close(backupFd);
    const std::wstring aside = win32::widePath(backup);
    if (!::ReplaceFileW(target.c_str(), temporary.c_str(), aside.c_str(),
                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The old file is under the backup name and the new one could not take its place:
            // the old one goes back.
            ::MoveFileExW(aside.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
        }
        // Only the empty stand-in goes; old contents still under the backup name stay there.
        if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
            ::DeleteFileW(aside.c_str());
        }
        errno = win32::errnoFromWin32(error);
        fail();
        discardTemporary(); // a failed commit leaves nothing of its own beside the file
        return false;
    }
    ::DeleteFileW(aside.c_str());
    tempPath_.clear();
    method_ = Method::None;
    return true;
}

bool removeFile(const std::string& path)
{
    const std::wstring wide = win32::widePath(path);
    return !wide.empty() && ::DeleteFileW(wide.c_str());
}

std::vector<std::string> clearInterruptedSaves(const std::string& path,
                                               const std::string& backupFolder)
{
    // Files are never written in place here, so no copy of old contents is ever the only one.
    if (!path.empty()) {
        clearFolder(path, folderOf(path));
        clearFolder(path, backupFolder);
    }
    return {};
}

} // namespace tess
