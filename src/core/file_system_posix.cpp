// Reading, existence and folders on a POSIX system; the replacing writer is in
// replacing_writer_posix.cpp, what every system shares in file_system.cpp.

#include "core/file_system.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess {

// Opens the path for reading only. On failure errno is kept in openError_ and fd_ stays negative,
// so every read method then fails. When fstat fails, regular_ and size_ keep their defaults.
InputFile::InputFile(const std::string& path, Links links)
{
    // An empty path is reported as missing, without asking the kernel.
    if (path.empty()) {
        openError_ = ENOENT;
        return;
    }
    // O_NONBLOCK keeps a FIFO from hanging the open. With Links::Refuse, O_NOFOLLOW makes a
    // symbolic link as the last component fail instead of being followed.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
    do {
        fd_ = ::open(path.c_str(), flags);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        openError_ = errno;
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) == 0) {
        regular_ = S_ISREG(st.st_mode);
        size_ = st.st_size < 0 ? -1 : static_cast<std::int64_t>(st.st_size);
    }
}

InputFile::~InputFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool InputFile::missing() const
{
    // ENOTDIR counts as missing too: a path through a plain file, such as "a.txt/b", cannot name
    // anything.
    return openError_ == ENOENT || openError_ == ENOTDIR;
}

namespace {

// Reads `count` bytes at `offset`, or from the current position when `offset` is negative (for
// kernel files, which are read front to back). False on an error or an early end.
bool readFully(int fd, std::uint8_t* out, std::size_t count, std::int64_t offset)
{
    std::size_t done = 0;
    // A short read goes on where it stopped. With offset 100, after 40 bytes the next pread starts
    // at 140. A read of zero bytes is an early end and fails the whole call.
    while (done < count) {
        const ssize_t n =
            offset < 0 ? ::read(fd, out + done, count - done)
                       : ::pread(fd, out + done, count - done,
                                 static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool InputFile::readAt(std::int64_t offset, std::uint8_t* out, std::size_t count)
{
    return fd_ >= 0 && offset >= 0 && readFully(fd_, out, count, offset);
}

bool InputFile::readExactly(std::uint8_t* out, std::size_t count)
{
    // Rewinds first, so the read always starts at byte 0 whatever was read before. A descriptor
    // that cannot seek fails here.
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) < 0 || !readFully(fd_, out, count, -1)) {
        return false;
    }
    std::uint8_t extra = 0;
    // One more byte must find the end: a file longer than count fails, so success means exactly
    // count bytes.
    for (;;) {
        const ssize_t n = ::read(fd_, &extra, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n == 0;
    }
}

std::optional<std::vector<std::uint8_t>> InputFile::readAll(std::size_t limit)
{
    if (fd_ < 0) {
        return std::nullopt;
    }
    // One byte more than the limit tells a file that is too long from one that just fits.
    std::vector<std::uint8_t> bytes(limit + 1);
    std::size_t done = 0;
    // Reads from the current position until the end or until limit + 1 bytes. With limit 10, a
    // 10-byte file ends with done 10; an 11-byte file reaches done 11 and is refused.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (done > limit) {
        return std::nullopt;
    }
    bytes.resize(done);
    return bytes;
}

std::string folderOf(const std::string& path)
{
    // "a" gives ".", "/a" gives "/", and "x/y/z" gives "x/y".
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool makeDirectories(const std::string& path, mode_t mode)
{
    if (path.empty()) {
        return false;
    }
    struct stat st {};
    // An existing path succeeds only when it is a folder; a plain file in the way fails.
    if (::stat(path.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode);
    }
    // The search starts at 1, so a leading "/" is never made on its own. "/a/b" makes "/a" and
    // then "/a/b". A folder that already exists is accepted, and the final stat confirms the
    // result.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makePrivateFolder(const std::string& path)
{
    std::string folder = path;
    // Trailing slashes go so that lstat looks at the entry itself; a lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (!makeDirectories(folder, 0700)) {
        return false;
    }
    struct stat st {};
    // lstat, so a symbolic link standing where the folder should be is not a directory and is
    // refused.
    if (::lstat(folder.c_str(), &st) != 0) {
        return false;
    }
    // An existing folder writable by its group or by others is refused, not changed.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

mode_t defaultNewFileMode()
{
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

std::string userDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored.
    if (data != nullptr && *data == '/') {
        return std::string(data) + "/tessarine";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : "/tmp") +
           "/.local/share/tessarine";
}

std::vector<std::string> programArguments(int argc, char** argv)
{
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::FILE* openFileStream(const std::string& path, int& error)
{
    // Non-blocking, so that naming a FIFO cannot hang the caller; only plain files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // error is 0 when the path opened but is not a plain file, or when fstat failed.
        error = fd < 0 ? errno : 0;
        if (fd >= 0) {
            ::close(fd);
        }
        return nullptr;
    }
    // On success the stream owns the descriptor.
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        error = errno;
        ::close(fd);
    }
    return stream;
}

bool isSameFile(const std::string& first, const std::string& second)
{
    struct stat a {};
    struct stat b {};
    // stat follows links, so two names or links reaching one device and inode compare equal. If
    // either stat fails, the answer is false.
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace tess
