#pragma once

// The program's one way to the file system: reading files, asking whether a file is there,
// making private folders and replacing files. Everything above uses these and no system calls of
// its own, so a port to another system changes the implementation behind this header only.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

struct stat; // the system's file facts, used inside the writer only

namespace tess {

// A file opened for reading. Opening does not block, so naming a FIFO cannot hang the program;
// reads go on after short reads and interruptions. The file is closed with the object.
class InputFile {
  public:
    enum class Links { Follow, Refuse };

    explicit InputFile(const std::string& path, Links links = Links::Follow);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The system's error number of a failed open; 0 when the file is open.
    int openError() const { return openError_; }
    // The open failed because nothing is at the path (or a folder on the way is missing).
    bool missing() const;

    // Only a plain file has a length to read; folders, devices and pipes are not plain files.
    bool isRegular() const { return regular_; }
    // The length in bytes, or -1 when it cannot be told.
    std::int64_t size() const { return size_; }

    // Fills `out` with `count` bytes from `offset`; false on a read error or an early end.
    bool readAt(std::int64_t offset, std::uint8_t* out, std::size_t count);
    // Reads exactly `count` bytes from the start and checks that the file ends there: a file that
    // shrinks or grows while it is read does not give one consistent copy.
    bool readExactly(std::uint8_t* out, std::size_t count);
    // The whole file, read to its end whatever its length said; nothing on a read error or when
    // it holds more than `limit` bytes.
    std::optional<std::vector<std::uint8_t>> readAll(std::size_t limit);

  private:
    int fd_ = -1;
    int openError_ = 0;
    bool regular_ = false;
    std::int64_t size_ = -1;
};

// True when a plain file is at the path and can be opened for reading. A folder, a device or a
// pipe is not a file that exists for this purpose.
bool fileExists(std::string_view path);

// The program's arguments (argv[1] on), in UTF-8 as every path inside the program is. On Windows
// main's argv is in the ANSI code page, which cannot hold every file name: they are taken from
// the UTF-16 command line instead.
std::vector<std::string> programArguments(int argc, char** argv);

// Opens a plain file as a C stream for reading (in binary), for readers that want one. Nothing,
// with `error` set to the system's error number, when it cannot be opened, or with `error` 0 when
// the path names something other than a plain file. Naming a FIFO does not hang.
std::FILE* openFileStream(const std::string& path, int& error);

// True when both paths name one file: the same path, or two names or links of the same file.
bool isSameFile(const std::string& first, const std::string& second);

// The folder part of a path: "." when it has none, "/" for a file in the root. On Windows a
// backslash separates folders too, and a drive's root keeps its separator ("C:\").
std::string folderOf(const std::string& path);

// Creates every missing folder of `path` with `mode`. True when `path` is a folder afterwards.
bool makeDirectories(const std::string& path, mode_t mode);

// Makes sure `path` is a folder only this user can use: missing folders on the way are created
// with mode 0700, and an existing one must be a real folder (not a link), owned by this user and
// not writable by anyone else. False when it cannot be made or must not be used.
bool makePrivateFolder(const std::string& path);

// The mode a plain create would give a new file under the process's umask (0666 on Windows,
// where the bits mean nothing).
mode_t defaultNewFileMode();

// This user's folder for the program's own files, not made here: $XDG_DATA_HOME/tessarine
// (~/.local/share/tessarine without it) on Linux, %LOCALAPPDATA%\Tessarine on Windows.
std::string userDataFolder();

// Removes a file; false when it could not be removed.
bool removeFile(const std::string& path);

// Replaces a file's contents so that it is never seen truncated or half written, and keeps the
// file what it was: its owner, group, permission bits, hard links and extended attributes (ACLs
// among them). A symbolic link is followed to the file it names, so the link stays a link.
//
// On Windows the new contents always go to a temporary file beside the target, which then takes
// the target's place with ReplaceFileW (keeping its attributes, security and streams) or, for a
// new file, MoveFileExW; a failed replace leaves the old file whole under its own name. A
// read-only file is refused. Error numbers are the C library's (ENOSPC for a full disk).
//
// Where a fresh file can stand in for the old one with all of that, the bytes go to a temporary
// file in the same folder that is renamed over the target in one step at commit. Where it cannot
// (another user's file, hard links, attributes that cannot be copied, a folder that takes no new
// file or a sticky folder), the file is written in place after a complete copy of its old
// contents has reached the disk, beside it or else in `backupFolder`; a write or commit that
// fails puts the old contents back from that copy, and success removes it.
//
// The temporary file and the copy are hidden files named after the target
// (".NAME.tessarine-..."), which the writer holds while it writes: on POSIX with a lock
// (flock), which the system lets go of when the writer dies, on Windows by keeping the file open
// without sharing, with its process number in the name. Opening a writer first removes what
// earlier writers of the same file left and no longer hold, except finished copies of old
// contents: see clearInterruptedSaves.
class ReplacingWriter {
  public:
    struct Options {
        // Permission bits asked for a file that did not exist before; the umask (or the folder's
        // default access list) takes its part, as for any file the user makes.
        mode_t newFileMode = 0666;
        // Flush the bytes and the rename to the disk before commit reports success. A file
        // written in place is always flushed before its backup copy goes.
        bool durable = true;
        // Where the copy of the old contents goes when the file's own folder takes no new file:
        // a private folder of this user's, made when missing. Empty: beside the file or not at all.
        std::string backupFolder;
    };
    enum class Method { None, Replace, InPlace };

    ReplacingWriter() = default;
    ReplacingWriter(const ReplacingWriter&) = delete;
    ReplacingWriter& operator=(const ReplacingWriter&) = delete;
    // A writer that was not committed leaves the target as it was.
    ~ReplacingWriter();

    // False when the target cannot be written: no such folder, a folder or other non-file in its
    // place, a file we may not write (such a file is refused, not replaced), no room for the
    // temporary file, or a file to be written in place whose old contents cannot be kept first.
    bool open(const std::string& path, const Options& options);
    bool open(const std::string& path) { return open(path, Options{}); }
    bool write(const std::uint8_t* bytes, std::size_t length);
    bool commit();

    // How the open target is written.
    Method method() const { return method_; }
    // The system's error number of the step that failed last (ENOSPC for a full disk, EFBIG past
    // the file-size limit), 0 when nothing failed or the failure was no system call's.
    int error() const { return error_; }

  private:
    bool openReplacement(const struct ::stat* existing);
    bool openInPlace(const struct ::stat& existing);
    bool makeBackup(std::uint64_t id);
    void restore();
    void discardTemporary();
    // Keeps errno as the reason for a failure; false, for the caller to return.
    bool fail();

    int fd_ = -1;
    Method method_ = Method::None;
    Options options_;
    std::string target_;
    std::string folder_;
    std::string tempPath_;
    // In place: the copy of the old contents, how long they were, how far the new ones got.
    int backupFd_ = -1;
    std::string backupPath_;
    std::int64_t oldSize_ = 0;
    std::int64_t written_ = 0;
    std::int64_t reached_ = 0; // the furthest byte a write may have changed
    int error_ = 0;
};

// Writes the whole of `bytes` to `path` through a ReplacingWriter: all or nothing.
bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 const ReplacingWriter::Options& options);

// What interrupted saves of `path` left beside it and in `backupFolder`, once their writers are
// gone (killed, or the machine stopped): new contents that never took the file's place and
// unfinished copies of old contents are removed. A finished copy of the old contents of a file
// that was being written in place is the only whole copy of those bytes, so it is removed only
// when the file holds the same bytes again; the others are returned, oldest first, for the user
// to put back (restoreBackup) or leave. Only copies made of this very file (its inode on POSIX)
// are returned; Windows never writes in place and returns none.
std::vector<std::string> clearInterruptedSaves(const std::string& path,
                                               const std::string& backupFolder);

// Puts a copy returned by clearInterruptedSaves back into the file through a ReplacingWriter
// with `options` (so the file keeps its owner, links and the rest, and is never half written),
// then removes the copy. False, and the copy kept, when any step fails.
bool restoreBackup(const std::string& path, const std::string& backup,
                   const ReplacingWriter::Options& options);

} // namespace tess
