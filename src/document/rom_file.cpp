#include "document/rom_file.h"

#include "core/error_box.h"
#include "core/file_system.h"
#include "platform/platform.h"

#include <cstdio>
#include <new>
#include <string>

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

// The write both save commands share: false (after telling the user under `caption`) when the
// bytes did not all reach the disk. A file that must be written in place keeps a copy of its old
// contents beside it, or in the data folder when its own folder takes no new file.
bool writeBuffer(const Document& document, Platform& platform, const std::string& path,
                 const char* caption)
{
    ReplacingWriter writer;
    ReplacingWriter::Options options;
    options.backupFolder = platform.systemDirectory();
    if (!writer.open(path, options)) {
        showErrorBox(platform, platform::noWindow, couldNotSave, caption);
        return false;
    }
    platform.setCursor(platform::Cursor::Wait);
    const bool written =
        writer.write(document.rom.data(), static_cast<std::size_t>(fileSize(document))) &&
        writer.commit();
    platform.setCursor(platform::Cursor::Arrow);
    if (!written) {
        showErrorBox(platform, platform::noWindow, couldNotSave, caption);
    }
    return written;
}

// A save of this file that was cut short (the program killed, the machine stopped) while it was
// written in place left a whole copy of the file as it was: the user chooses whether it goes back
// before the file is read. A copy not taken stays, and is offered again the next time, since it
// may be the only copy of those bytes; the oldest comes first, as the last one known whole.
void offerInterruptedSaves(Platform& platform, const std::string& path)
{
    const std::string data = platform.systemDirectory();
    for (const std::string& copy : clearInterruptedSaves(path, data)) {
        const std::string question =
            "A save of this file was cut short. A copy of the file as it was before that save "
            "is kept in\n" +
            copy +
            "\n\nPut the copy back into the file and open it?\n(No opens the file as it is "
            "now and keeps the copy; you will be asked again.)";
        if (platform.messageBox(platform::noWindow, question, noticeCaption,
                                platform::MessageButtons::YesNo,
                                platform::MessageIcon::Question) != platform::DialogResult::Yes) {
            continue;
        }
        ReplacingWriter::Options options;
        options.backupFolder = data;
        platform.setCursor(platform::Cursor::Wait);
        const bool restored = restoreBackup(path, copy, options);
        platform.setCursor(platform::Cursor::Arrow);
        if (!restored) {
            showErrorBox(platform, platform::noWindow,
                         "The copy could not be put back: the file is opened as it is, and the "
                         "copy is kept.",
                         loadCaption);
        }
        return;
    }
}

std::string openErrorText(int error, const std::string& path)
{
    char code[16];
    std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(error));
    return "Error code 0x" + std::string(code) + " occured while opening file " + path + ".";
}

} // namespace

bool loadFile(Document& document, Platform& platform, const BString& path, LoadErrors errors)
{
    const auto report = [&](std::string_view text) {
        if (errors == LoadErrors::Shown) {
            showErrorBox(platform, platform::noWindow, text, loadCaption);
        }
    };
    if (path.empty()) {
        return false;
    }
    offerInterruptedSaves(platform, path.str());
    // One open both tests for the file and opens it: a path that does not exist is quietly
    // nothing to load, any other refusal is the user's to see.
    InputFile file(path.str());
    if (!file.isOpen()) {
        if (!file.missing()) {
            report(openErrorText(file.openError(), path.str()));
        }
        return false;
    }
    if (file.size() < 0 || file.size() > RomBuffer::maxSize) {
        report(notEnoughMemory);
        return false;
    }
    // Only a plain file has a length to read; a folder, device or pipe fails as a read error.
    const bool regular = file.isRegular();
    const auto length = regular ? static_cast<std::size_t>(file.size()) : 0;

    // The new contents go into their own block, left uninitialised since the read fills every
    // byte; the buffer changes only when the whole file has arrived.
    std::unique_ptr<std::uint8_t[]> block;
    if (length > 0) {
        block.reset(new (std::nothrow) std::uint8_t[length]);
        if (!block) {
            report(notEnoughMemory);
            return false;
        }
    }
    platform.setCursor(platform::Cursor::Wait);
    const bool complete = regular && file.readExactly(block.get(), length);
    platform.setCursor(platform::Cursor::Arrow);
    if (!complete) {
        report(readError);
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
