#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/types.h>

namespace tess {

// Writes all `length` bytes, going on after short writes and interruptions.
bool writeAll(int fd, const std::uint8_t* bytes, std::size_t length);

// The folder part of a path: "." when it has none, "/" for a file in the root.
std::string folderOf(const std::string& path);

// Replaces a file's contents so that it is never seen truncated or half written: the bytes go to
// a temporary file in the same folder and the temporary file is renamed over the target in one
// step. Until commit succeeds the target is untouched; a writer that does not commit removes its
// temporary file. A symbolic link is followed to the file it names, so the link stays a link; an
// existing file keeps its permission bits.
class ReplacingWriter {
  public:
    struct Options {
        // Permission bits of a file that did not exist before.
        mode_t newFileMode = 0600;
        // Flush the bytes and the rename to the disk before commit reports success.
        bool durable = true;
    };

    ReplacingWriter() = default;
    ReplacingWriter(const ReplacingWriter&) = delete;
    ReplacingWriter& operator=(const ReplacingWriter&) = delete;
    ~ReplacingWriter();

    // False when the target cannot be written: no such folder, a folder or other non-file in its
    // place, a file we may not write (such a file is refused, not replaced), or no room for the
    // temporary file.
    bool open(const std::string& path, Options options);
    bool open(const std::string& path) { return open(path, Options{}); }
    bool write(const std::uint8_t* bytes, std::size_t length);
    bool commit();

  private:
    int fd_ = -1;
    Options options_;
    std::string target_;
    std::string folder_;
    std::string tempPath_;
};

// The mode a plain create would give a new file under the process's umask.
mode_t defaultNewFileMode();

} // namespace tess
