#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tess::sheet {

// Why a file could not be read: the system's reason, and whether it was only too large.
struct ReadFailure {
    std::string reason;
    bool tooLarge = false;
};

// The whole of a plain file, or nothing with `failure` saying why. Files larger than `maxSize`
// bytes are refused before anything is read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path,
                                                       std::int64_t maxSize, ReadFailure& failure);

// True when both paths name one file that exists: the same device and inode, symbolic links
// followed, so a link or a second hard link to the file counts as the file itself.
bool isSameFile(const std::string& first, const std::string& second);

// Why a write failed, for the user, from the system's error number: a full disk and the
// file-size limit by name, anything else as the system says it.
std::string writeFailureReason(int error);

// Replaces the ROM file with `bytes`, whole or not at all, and flushed to the disk before it
// reports success, as the editor's save does. False with `error` set when it could not.
bool saveRomFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// Writes a sheet picture, whole or not at all. False with `error` set when it could not.
bool saveSheetFile(const std::string& path, std::span<const std::uint8_t> bytes,
                   std::string& error);

} // namespace tess::sheet
