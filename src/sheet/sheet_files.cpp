/*
 * Reads and writes whole files for the sheet tool. readWholeFile takes a plain file, up to a size
 * limit, into memory. The two save functions go through a ReplacingWriter in three steps, open,
 * write and commit, and stop at the first step that fails; saveRomFile's message then says the
 * file is as it was. saveRomFile uses the writer's default options, while saveSheetFile passes its
 * own. writeFailureReason turns the writer's error numbers into the text that both save functions
 * and the rip command's PNG path show.
 */
#include "sheet/sheet_files.h"

#include "core/file_system.h"

#include <cerrno>
#include <cstring>

namespace tess::sheet {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path,
                                                       std::int64_t maxSize, ReadFailure& failure)
{
    // Opening does not block, so naming a FIFO cannot hang the tool.
    InputFile file(path);
    if (!file.isOpen()) {
        failure.reason = std::strerror(file.openError());
        return std::nullopt;
    }
    // This is checked before the size is looked at, so a directory or device is refused as not a
    // plain file.
    if (!file.isRegular()) {
        failure.reason = "not a plain file";
        return std::nullopt;
    }
    // The size is checked before the buffer is made, so an oversized file costs no memory.
    // tooLarge lets callers treat it as bad input rather than as a read failure.
    if (file.size() > maxSize) {
        failure.reason = "the file is too large";
        failure.tooLarge = true;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
    // Reading fewer bytes than the size found above counts as a failure.
    if (!file.readExactly(bytes.data(), bytes.size())) {
        failure.reason = "the file could not be read whole (it changed while it was read)";
        return std::nullopt;
    }
    return bytes;
}

bool isSameFile(const std::string& first, const std::string& second)
{
    return tess::isSameFile(first, second);
}

std::string writeFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
        return "the disk is full";
#ifdef EDQUOT // not on Windows
    case EDQUOT:
        return "the disk quota is used up";
#endif
    case EFBIG:
        return "the file would pass the file-size limit (ulimit -f)";
    // Error 0 carries no system reason, so a plain sentence stands in for strerror's text.
    case 0:
        return "the file cannot be written";
    default:
        return std::strerror(error);
    }
}

bool saveRomFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    ReplacingWriter writer;
    if (!writer.open(path)) {
        // With no system error number, the message names the likely causes instead.
        error =
            writer.error() == 0
                ? std::string("the file cannot be replaced (no permission, or no room beside it)")
                : "the file cannot be replaced: " + writeFailureReason(writer.error());
        return false;
    }
    if (!writer.write(bytes.data(), bytes.size()) || !writer.commit()) {
        error = "writing failed: " + writeFailureReason(writer.error()) + "; the file is as it was";
        return false;
    }
    return true;
}

bool saveSheetFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    // Sheets are exports: replaced whole, but not worth a flush to the disk.
    ReplacingWriter writer;
    // The chain stops at the first step that fails, and the message uses the writer's error from
    // that step.
    if (!writer.open(path, {defaultNewFileMode(), false, {}}) ||
        !writer.write(bytes.data(), bytes.size()) || !writer.commit()) {
        error = "the file cannot be written: " + writeFailureReason(writer.error());
        return false;
    }
    return true;
}

} // namespace tess::sheet
