// The replacing writer of file_system.h on a POSIX system.

#include "core/file_system.h"
#include "core/file_system_leftovers.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// Where the hidden files of `target` go: beside it, or in `folder` when one is given.
std::string leftoverPrefix(const std::string& target, const std::string& folder)
{
    return folder.empty() ? target.substr(0, target.rfind('/') + 1) : folder + "/";
}

// Takes the lock a writer holds on its hidden files, without waiting: true when nobody held it.
// A file system without locks gives nobody the lock, so nothing on it is taken for abandoned.
bool lockNow(int fd)
{
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Whether the name still leads to the open file (a cleaner may have removed it meanwhile).
bool stillNamed(int fd, const std::string& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Creates a hidden file of `target` (see file_system_leftovers.h) that did not exist, and locks
// it for as long as it is open. A cleaner takes only files whose lock is free, and only while it
// holds that lock itself: a file it removed between our create and our lock is noticed here, and
// another name is tried.
int createLeftover(const std::string& target, const std::string& folder, std::string_view kind,
                   std::uint64_t id, mode_t mode, std::string& made,
                   leftovers::Name* madeName = nullptr)
{
    const std::string prefix = leftoverPrefix(target, folder);
    const std::string_view fileName = leftovers::fileNameOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const leftovers::Name name{std::string(kind), static_cast<std::uint64_t>(::getpid()), id,
                                   leftovers::randomTail()};
        const std::string path = prefix + leftovers::nameFor(fileName, name);
        int fd = -1;
        do {
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return -1;
        }
        int locked = 0;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        // Without locks on this file system nobody takes the file for abandoned either.
        if (locked != 0 || stillNamed(fd, path)) {
            made = path;
            if (madeName != nullptr) {
                *madeName = name;
            }
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The hidden file at `path` opened and locked, when no writer holds it; -1 otherwise.
int takeAbandoned(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (!lockNow(fd) || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !stillNamed(fd, path)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sameContents(int first, int second, std::int64_t length)
{
    std::vector<std::uint8_t> a(1 << 20);
    std::vector<std::uint8_t> b(a.size());
    for (std::int64_t at = 0; at < length;) {
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(length - at, static_cast<std::int64_t>(a.size())));
        if (::pread(first, a.data(), want, static_cast<off_t>(at)) != static_cast<ssize_t>(want) ||
            ::pread(second, b.data(), want, static_cast<off_t>(at)) != static_cast<ssize_t>(want) ||
            !std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(want), b.begin())) {
            return false;
        }
        at += static_cast<std::int64_t>(want);
    }
    return true;
}

struct FoundCopy {
    std::string path;
    struct timespec made {};
};

// Removes the abandoned hidden files of `target` in `folder`. Finished copies of old contents
// are left alone unless `copies` is given: then one that holds what the target holds goes, and
// the others made of the target are added to `copies`.
void clearFolder(const std::string& target, const std::string& folder,
                 std::vector<FoundCopy>* copies)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const std::string_view fileName = leftovers::fileNameOf(target);
    const std::string prefix = folder == "/" ? folder : folder + "/";
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& entry : names) {
        const auto name = leftovers::parse(entry, fileName);
        if (!name) {
            continue;
        }
        const bool copy = name->kind == leftovers::finishedCopy;
        if (copy && copies == nullptr) {
            continue;
        }
        const std::string path = prefix + entry;
        const int fd = takeAbandoned(path);
        if (fd < 0) {
            continue;
        }
        if (!copy) {
            ::unlink(path.c_str());
            ::close(fd);
            continue;
        }
        struct stat held {};
        struct stat now {};
        const int file = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (file >= 0 && ::fstat(file, &now) == 0 && ::fstat(fd, &held) == 0 &&
            S_ISREG(now.st_mode) && static_cast<std::uint64_t>(now.st_ino) == name->id) {
            if (held.st_size == now.st_size && sameContents(fd, file, held.st_size)) {
                ::unlink(path.c_str()); // the file holds these bytes itself
            } else {
                copies->push_back({path, held.st_mtim});
            }
        }
        if (file >= 0) {
            ::close(file);
        }
        ::close(fd);
    }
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
    // Removed while its lock is still held.
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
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
    // What a killed writer of this file left goes before anything new is made beside it.
    clearFolder(target_, folder_, nullptr);
    if (!options_.backupFolder.empty()) {
        clearFolder(target_, options_.backupFolder, nullptr);
    }
    errno = 0;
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
    // A new file is created as any file of the user's is; one that stands in for an existing
    // file stays private until it has that file's owner and bits.
    const mode_t mode = existing == nullptr ? options_.newFileMode & 07777 : 0600;
    fd_ = createLeftover(target_, {}, leftovers::newContents, 0, mode, tempPath_);
    if (fd_ < 0) {
        return fail();
    }
    if (existing == nullptr) {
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
    if (!makeBackup(static_cast<std::uint64_t>(st.st_ino))) {
        fail();
        discardTemporary();
        return false;
    }
    method_ = Method::InPlace;
    return true;
}

// The complete old contents in a file of their own, flushed to the disk with its folder entry,
// before a single byte of the target changes. The copy is made under an unfinished name and takes
// its finished one (which names the file's inode, `id`) only once all of it is on the disk: a
// finished copy whose writer is gone is a whole copy of the old contents, worth offering back.
bool ReplacingWriter::makeBackup(std::uint64_t id)
{
    for (const std::string& folder : {std::string(), options_.backupFolder}) {
        if (!folder.empty() && !makePrivateFolder(folder)) {
            continue;
        }
        std::string unfinished;
        leftovers::Name name;
        const int fd =
            createLeftover(target_, folder, leftovers::unfinishedCopy, id, 0600, unfinished, &name);
        if (fd < 0) {
            if (options_.backupFolder.empty()) {
                break;
            }
            continue;
        }
        // The finished name differs in its kind alone, so it is as free as the unfinished one.
        name.kind = leftovers::finishedCopy;
        const std::string finished = leftoverPrefix(target_, folder) +
                                     leftovers::nameFor(leftovers::fileNameOf(target_), name);
        if (copyContents(fd_, fd, oldSize_) && ::fsync(fd) == 0 &&
            ::rename(unfinished.c_str(), finished.c_str()) == 0) {
            syncFolder(folderOf(finished));
            backupFd_ = fd;
            backupPath_ = finished;
            return true;
        }
        const int why = errno;
        ::unlink(unfinished.c_str());
        ::close(fd);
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
    // Removed while its lock is still held; a copy that must stay is offered back when the file
    // is next opened.
    if (restored) {
        ::unlink(backupPath_.c_str());
    }
    ::close(backupFd_);
    backupFd_ = -1;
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
        ::unlink(backupPath_.c_str());
        ::close(backupFd_);
        backupFd_ = -1;
        backupPath_.clear();
        const int fd = fd_;
        fd_ = -1;
        ::close(fd);
        return true;
    }
    if (options_.durable && ::fsync(fd_) != 0) {
        return fail();
    }
    // The lock stays held through a second descriptor until the rename is done, so that no
    // cleaner takes the closed file for abandoned; closing the first still reports late write
    // errors.
    const int lock = ::dup(fd_);
    const int fd = fd_;
    fd_ = -1;
    const bool renamed = ::close(fd) == 0 && ::rename(tempPath_.c_str(), target_.c_str()) == 0;
    const int why = errno;
    if (lock >= 0) {
        ::close(lock);
    }
    if (!renamed) {
        errno = why;
        return fail();
    }
    tempPath_.clear();
    method_ = Method::None;
    if (options_.durable) {
        syncFolder(folder_);
    }
    return true;
}

bool removeFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

std::vector<std::string> clearInterruptedSaves(const std::string& path,
                                               const std::string& backupFolder)
{
    const auto target = writeTarget(path);
    if (!target || target->empty() || target->back() == '/') {
        return {};
    }
    std::vector<FoundCopy> copies;
    const std::string folder = folderOf(*target);
    clearFolder(*target, folder, &copies);
    // A file kept in the data folder itself has its copies there once, not twice.
    if (!backupFolder.empty() && !isSameFile(folder, backupFolder)) {
        clearFolder(*target, backupFolder, &copies);
    }
    std::sort(copies.begin(), copies.end(), [](const FoundCopy& a, const FoundCopy& b) {
        return std::tie(a.made.tv_sec, a.made.tv_nsec, a.path) <
               std::tie(b.made.tv_sec, b.made.tv_nsec, b.path);
    });
    std::vector<std::string> paths;
    for (FoundCopy& copy : copies) {
        paths.push_back(std::move(copy.path));
    }
    return paths;
}

} // namespace tess
