#include "core/file_io.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess {

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, bytes + done, length - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

namespace {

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

} // namespace

ReplacingWriter::~ReplacingWriter()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
    }
}

bool ReplacingWriter::open(const std::string& path, Options options)
{
    options_ = options;
    const auto target = writeTarget(path);
    if (!target || target->empty() || target->back() == '/') {
        return false;
    }
    target_ = *target;
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists &&
        (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)) {
        return false;
    }
    if (exists) {
        dropCachedPages(target_);
    }
    folder_ = folderOf(target_);
    // Hidden and short enough that a long file name still leaves room for the suffix.
    const auto nameStart = target_.rfind('/') + 1; // 0 when there is no folder part
    std::string pattern = target_.substr(0, nameStart);
    pattern += '.';
    pattern.append(target_, nameStart, 200);
    pattern += ".XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        return false;
    }
    tempPath_ = pattern;
    if (exists) {
        // Keep the owner where we may and the permission bits always.
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd_, st.st_uid, st.st_gid);
        }
        return ::fchmod(fd_, st.st_mode & 07777) == 0;
    }
    return ::fchmod(fd_, options_.newFileMode & 07777) == 0;
}

bool ReplacingWriter::write(const std::uint8_t* bytes, std::size_t length)
{
    return fd_ >= 0 && writeAll(fd_, bytes, length);
}

bool ReplacingWriter::commit()
{
    if (fd_ < 0 || (options_.durable && ::fsync(fd_) != 0)) {
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || ::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        return false;
    }
    tempPath_.clear();
    if (options_.durable) {
        // Make the rename itself durable; a folder that cannot be synced does not undo the save.
        const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    return true;
}

mode_t defaultNewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace tess
