#include "document/rom_file.h"

#include "core/file_io.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess {

namespace {

using platform::Platform;

constexpr const char* loadCaption = "File load error:";
constexpr const char* saveCaption = "Save error:";
constexpr const char* saveAsCaption = "Save as error:";
constexpr const char* noticeCaption = "Notice:";
constexpr const char* notEnoughMemory = "Not enough memory to load file.";
constexpr const char* readError = "Error occurred while reading from file.";
constexpr const char* couldNotSave = "Could not save file.";
constexpr const char* discardQuestion =
    "You have not saved your changes! Discard them and open anyway?";

void showError(Platform& platform, const std::string& text, const char* caption)
{
    platform.messageBox(platform::noWindow, text, caption, platform::MessageButtons::Ok,
                        platform::MessageIcon::Error);
}

platform::FileDialogRequest fileDialogRequest(unsigned flags)
{
    platform::FileDialogRequest request;
    request.owner = platform::noWindow;
    request.filters = {{"All Files (*.*)", "*.*"}};
    request.filterIndex = 0;
    request.flags = flags;
    request.maxPathLength = 260;
    return request;
}

// Closes the descriptor on every way out.
class FileHandle {
  public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

  private:
    int fd_;
};

// Non-blocking, so that naming a FIFO cannot hang the program waiting for a writer.
int openForReading(const char* path)
{
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Reads exactly `length` bytes. A read may deliver less than asked, so it goes on until all have
// arrived. An early end means the file shrank, and bytes beyond `length` mean it grew, while it
// was being read: either way the block does not hold one consistent copy of the file.
bool readWhole(int fd, std::uint8_t* block, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd, block + done, length - done);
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
    std::uint8_t extra = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &extra, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n == 0;
    }
}

// The write both save commands share: false (after telling the user under `caption`) when the
// bytes did not all reach the disk.
bool writeBuffer(const Document& document, Platform& platform, const std::string& path,
                 const char* caption)
{
    ReplacingWriter writer;
    if (!writer.open(path)) {
        showError(platform, couldNotSave, caption);
        return false;
    }
    platform.setCursor(platform::Cursor::Wait);
    const bool written =
        writer.write(document.rom.data(), static_cast<std::size_t>(fileSize(document))) &&
        writer.commit();
    platform.setCursor(platform::Cursor::Arrow);
    if (!written) {
        showError(platform, couldNotSave, caption);
    }
    return written;
}

std::string openErrorText(int error, const std::string& path)
{
    char code[16];
    std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(error));
    return "Error code 0x" + std::string(code) + " occured while opening file " + path + ".";
}

} // namespace

bool fileExists(const BString& path)
{
    if (path.empty()) {
        return false;
    }
    FileHandle file(openForReading(path.text()));
    return file.valid();
}

bool loadFile(Document& document, Platform& platform, const BString& path)
{
    if (path.empty()) {
        return false;
    }
    // One open both tests for the file and opens it: a path that does not exist is quietly
    // nothing to load, any other refusal is the user's to see.
    FileHandle file(openForReading(path.text()));
    if (!file.valid()) {
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) {
            showError(platform, openErrorText(error, path.str()), loadCaption);
        }
        return false;
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || st.st_size < 0 || st.st_size > RomBuffer::maxSize) {
        showError(platform, notEnoughMemory, loadCaption);
        return false;
    }
    // Only a plain file has a length to read; a folder, device or pipe fails as a read error.
    const bool regular = S_ISREG(st.st_mode);
    const auto length = regular ? static_cast<std::size_t>(st.st_size) : 0;

    // The new contents go into their own block, left uninitialised since the read fills every
    // byte; the buffer changes only when the whole file has arrived.
    std::unique_ptr<std::uint8_t[]> block;
    if (length > 0) {
        block.reset(new (std::nothrow) std::uint8_t[length]);
        if (!block) {
            showError(platform, notEnoughMemory, loadCaption);
            return false;
        }
    }
    platform.setCursor(platform::Cursor::Wait);
    const bool complete = regular && readWhole(file.get(), block.get(), length);
    platform.setCursor(platform::Cursor::Arrow);
    if (!complete) {
        showError(platform, readError, loadCaption);
        return false;
    }
    document.rom.replace(std::move(block), static_cast<std::int32_t>(length));
    return true;
}

OpenResult promptAndOpenFile(Document& document, Platform& platform)
{
    if (document.fileModified &&
        platform.messageBox(platform::noWindow, discardQuestion, noticeCaption,
                            platform::MessageButtons::YesNo,
                            platform::MessageIcon::Question) != platform::DialogResult::Yes) {
        return {0, false};
    }
    const auto chosen = platform.openFileDialog(fileDialogRequest(
        platform::FileDialogFlag::CreatePrompt | platform::FileDialogFlag::HideReadOnly));
    if (!chosen) {
        return {0, false};
    }
    const bool loaded = loadFile(document, platform, *chosen);
    if (loaded) {
        document.currentFileName = *chosen;
    }
    return {1, loaded};
}

int openFileWithPrompt(Document& document, Platform& platform)
{
    return promptAndOpenFile(document, platform).result;
}

SaveResult saveFileAs(Document& document, Platform& platform)
{
    const auto chosen = platform.saveFileDialog(fileDialogRequest(
        platform::FileDialogFlag::HideReadOnly | platform::FileDialogFlag::OverwritePrompt));
    if (!chosen) {
        return {0, false};
    }
    const bool written = writeBuffer(document, platform, *chosen, saveAsCaption);
    if (written) {
        document.currentFileName = *chosen;
    }
    return {1, written};
}

SaveResult saveFile(Document& document, Platform& platform)
{
    return {1, writeBuffer(document, platform, document.currentFileName.str(), saveCaption)};
}

} // namespace tess
