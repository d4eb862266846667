#include "sheet/sheet_files.h"

#include "core/file_io.h"
#include "exchange/safe_files.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess::sheet {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path,
                                                       std::int64_t maxSize, ReadFailure& failure)
{
    std::string& error = failure.reason;
    // Non-blocking, so that naming a FIFO cannot hang the tool.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a plain file";
        ::close(fd);
        return std::nullopt;
    }
    if (st.st_size > maxSize) {
        error = "the file is too large";
        failure.tooLarge = true;
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "the file shrank while it was read";
            ::close(fd);
            return std::nullopt;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return bytes;
}

bool saveRomFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    ReplacingWriter writer;
    if (!writer.open(path)) {
        error = "the file cannot be replaced (no permission, or no room beside it)";
        return false;
    }
    if (!writer.write(bytes.data(), bytes.size()) || !writer.commit()) {
        error = "writing failed; the file is as it was";
        return false;
    }
    return true;
}

bool saveSheetFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    if (!writeFileAtomically(path, bytes)) {
        error = "the file cannot be written";
        return false;
    }
    return true;
}

} // namespace tess::sheet
