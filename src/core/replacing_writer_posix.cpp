// The replacing writer of file_system.h on a POSIX system.

#include "core/file_system.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tess {

namespace {

// `done` counts the bytes written, also when a later write fails.
bool writeAllAt(int fd, const std::uint8_t* bytes, std::size_t length, std::int64_t offset,
                std::size_t& done)
{
    done = 0;
    while (done < length) {
        const ssize_t n = ::pwrite(fd, bytes + done, length - done,
                                   static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies `length` bytes from one descriptor to another, both from their start.
bool copyContents(int from, int to, std::int64_t length)
{
    std::vector<std::uint8_t> chunk(1 << 20);
    for (std::int64_t at = 0; at < length;) {
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(length - at, static_cast<std::int64_t>(chunk.size())));
        const ssize_t n = ::pread(from, chunk.data(), want, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0) {
            errno = EIO; // the file ended before its length said
        }
        std::size_t done = 0;
        if (n <= 0 || !writeAllAt(to, chunk.data(), static_cast<std::size_t>(n), at, done)) {
            return false;
        }
        at += n;
    }
    return true;
}

// Makes a new directory entry durable; a folder that cannot be synced does not undo anything.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file whose bytes a save replaces. A symbolic link is followed to the path it names (however
// many links deep, the target need not exist yet), so that the link itself stays in place.
std::optional<std::string> writeTarget(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) {
            return std::nullopt;
        }
        link.resize(static_cast<std::size_t>(n));
        current = link.front() == '/' ? link : folderOf(current) + "/" + link;
    }
    return std::nullopt; // a loop of links
}

// The old contents are about to be replaced: letting go of their cached pages first means the
// new copy reuses that memory instead of holding a second file's worth of cache while it is
// written. The data on disk stays as it is until the rename.
void dropCachedPages(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// A hidden name beside `target` (or in `folder`) for mkostemp, short enough that a long file
// name still leaves room for the suffix.
std::string siblingPattern(const std::string& target, const std::string& folder, const char* suffix)
{
    const auto nameStart = target.rfind('/') + 1; // 0 when there is no folder part
    std::string pattern = folder.empty() ? target.substr(0, nameStart) : folder + "/";
    pattern += '.';
    pattern.append(target, nameStart, 200);
    pattern += suffix;
    pattern += "XXXXXX";
    return pattern;
}

// Every extended attribute of `path` (ACLs are kept in them too) copied onto the open file.
// False when one cannot be read or set: the new file would not be what the old one was.
bool copyAttributes(const std::string& path, int to)
{
    ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
    if (size < 0) {
        return errno == ENOTSUP; // a file system without attributes: there are none to keep
    }
    std::vector<char> names(static_cast<std::size_t>(size));
    size = ::llistxattr(path.c_str(), names.data(), names.size());
    if (size < 0) {
        return false;
    }
    for (std::size_t at = 0; at < static_cast<std::size_t>(size);) {
        const char* name = names.data() + at;
        at += std::string_view(name).size() + 1;
        const ssize_t length = ::lgetxattr(path.c_str(), name, nullptr, 0);
        if (length < 0) {
            return false;
        }
        std::vector<char> value(static_cast<std::size_t>(length));
        const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
        if (got < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) != 0) {
            return false;
        }
    }
    return true;
}

// Whether a file renamed over the target could take its place: the folder takes new files, and
// a sticky folder lets us remove the old one (ours, in our folder, or we may override that).
bool folderTakesReplacement(const std::string& folder, const struct stat& target)
{
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return false;
    }
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) {
        return false;
    }
    const uid_t me = ::geteuid();
    return !(dir.st_mode & S_ISVTX) || me == 0 || target.st_uid == me || dir.st_uid == me;
}

} // namespace

ReplacingWriter::~ReplacingWriter()
{
    if (method_ == Method::InPlace) {
        restore();
    }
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
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool ReplacingWriter::open(const std::string& path, const Options& options)
{
    options_ = options;
    written_ = 0;
    reached_ = 0;
    error_ = 0;
    errno = 0;
    const auto target = writeTarget(path);
    if (!target || target->empty() || target->back() == '/') {
        return fail();
    }
    target_ = *target;
    folder_ = folderOf(target_);
    struct stat st {};
    if (::stat(target_.c_str(), &st) != 0) {
        return errno == ENOENT ? openReplacement(nullptr) : fail();
    }
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return fail();
    }
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        return fail();
    }
    if (st.st_nlink == 1 && folderTakesReplacement(folder_, st) && openReplacement(&st)) {
        dropCachedPages(target_);
        return true;
    }
    return openInPlace(st);
}

// A fresh file beside the target, made to match the existing one in owner, group, permission
// bits and attributes; false (and nothing left behind) when it cannot match it.
bool ReplacingWriter::openReplacement(const struct stat* existing)
{
    std::string pattern = siblingPattern(target_, {}, ".");
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        return fail();
    }
    tempPath_ = pattern;
    if (existing == nullptr) {
        if (::fchmod(fd_, options_.newFileMode & 07777) != 0) {
            fail();
            discardTemporary();
            return false;
        }
        method_ = Method::Replace;
        return true;
    }
    // A new file is ours, with our group or the folder's: give it the old one's where we may.
    struct stat made {};
    if (::fstat(fd_, &made) == 0 &&
        (made.st_uid != existing->st_uid || made.st_gid != existing->st_gid)) {
        [[maybe_unused]] const int ignored = ::fchown(fd_, existing->st_uid, existing->st_gid);
    }
    const bool same = ::fchmod(fd_, existing->st_mode & 07777) == 0 &&
                      copyAttributes(target_, fd_) && ::fstat(fd_, &made) == 0 &&
                      made.st_uid == existing->st_uid && made.st_gid == existing->st_gid &&
                      (made.st_mode & 07777) == (existing->st_mode & 07777);
    if (!same) {
        fail();
        discardTemporary();
        return false;
    }
    method_ = Method::Replace;
    return true;
}

bool ReplacingWriter::openInPlace(const struct stat& existing)
{
    do {
        fd_ = ::open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    } while (fd_ < 0 && errno == EINTR);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_dev != existing.st_dev ||
        st.st_ino != existing.st_ino || !S_ISREG(st.st_mode)) {
        fail();
        discardTemporary();
        return false;
    }
    oldSize_ = st.st_size;
    if (!makeBackup()) {
        fail();
        discardTemporary();
        return false;
    }
    method_ = Method::InPlace;
    return true;
}

// The complete old contents in a file of their own, flushed to the disk with its folder entry,
// before a single byte of the target changes.
bool ReplacingWriter::makeBackup()
{
    for (const std::string& folder : {std::string(), options_.backupFolder}) {
        if (!folder.empty() && !makePrivateFolder(folder)) {
            continue;
        }
        std::string pattern = siblingPattern(target_, folder, ".old.");
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            if (options_.backupFolder.empty()) {
                break;
            }
            continue;
        }
        if (copyContents(fd_, fd, oldSize_) && ::fsync(fd) == 0) {
            syncFolder(folderOf(pattern));
            backupFd_ = fd;
            backupPath_ = pattern;
            return true;
        }
        const int why = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        errno = why;
        return false; // the old contents could not be read, or the copy did not fit
    }
    return false;
}

// Puts the old contents back after a failed write: the bytes up to where the writes reached, the
// rest never changed. When even that fails, the copy stays where it is, so the old contents are
// not lost.
void ReplacingWriter::restore()
{
    method_ = Method::None;
    const bool restored = copyContents(backupFd_, fd_, std::min(oldSize_, reached_)) &&
                          ::ftruncate(fd_, static_cast<off_t>(oldSize_)) == 0 && ::fsync(fd_) == 0;
    ::close(backupFd_);
    backupFd_ = -1;
    if (restored) {
        ::unlink(backupPath_.c_str());
    }
    backupPath_.clear();
    discardTemporary();
}

bool ReplacingWriter::write(const std::uint8_t* bytes, std::size_t length)
{
    if (fd_ < 0) {
        return false;
    }
    std::size_t done = 0;
    const bool whole = writeAllAt(fd_, bytes, length, written_, done);
    reached_ = std::max(reached_, written_ + static_cast<std::int64_t>(done));
    if (!whole) {
        fail();
        if (method_ == Method::InPlace) {
            restore(); // at once, so the old contents are back before anyone is told
        }
        return false;
    }
    written_ += static_cast<std::int64_t>(length);
    return true;
}

bool ReplacingWriter::commit()
{
    if (fd_ < 0) {
        return false;
    }
    if (method_ == Method::InPlace) {
        if (::ftruncate(fd_, static_cast<off_t>(written_)) != 0 || ::fsync(fd_) != 0) {
            fail();
            reached_ = std::max(reached_, oldSize_); // a shorter file lost its tail
            restore();
            return false;
        }
        method_ = Method::None;
        ::close(backupFd_);
        backupFd_ = -1;
        ::unlink(backupPath_.c_str());
        backupPath_.clear();
        const int fd = fd_;
        fd_ = -1;
        ::close(fd);
        return true;
    }
    if (options_.durable && ::fsync(fd_) != 0) {
        return fail();
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || ::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        return fail();
    }
    tempPath_.clear();
    method_ = Method::None;
    if (options_.durable) {
        syncFolder(folder_);
    }
    return true;
}

} // namespace tess
