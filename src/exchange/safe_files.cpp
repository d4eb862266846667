#include "exchange/safe_files.h"

#include "core/file_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess {

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    // Pictures are scratch and export files: replaced whole, but not worth a flush to the disk on
    // every transfer between tiles.
    ReplacingWriter writer;
    return writer.open(path, {defaultNewFileMode(), false}) &&
           writer.write(bytes.data(), bytes.size()) && writer.commit();
}

bool makeDirectories(const std::string& path, unsigned mode)
{
    if (path.empty()) {
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode);
    }
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 &&
            errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool preparePrivateDirectory(const std::string& path)
{
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (!makeDirectories(folder, 0700)) {
        return false;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

} // namespace tess
