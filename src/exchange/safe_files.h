#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tess {

// Writes the whole file or nothing: the bytes go to a fresh file beside `path` that replaces it
// only once everything is written and closed. On failure the old file (if any) is as it was and no
// partial file is left. An existing file that is not writable is not replaced; a link stays a link.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Creates every missing folder of `path` with `mode`. True when `path` is a folder afterwards.
bool makeDirectories(const std::string& path, unsigned mode);

// Makes sure `path` is a folder only this user can use: missing folders on the way are created
// with mode 0700, and an existing one must be a real folder (not a link), owned by this user and
// not writable by anyone else. False when it cannot be made or must not be used.
bool preparePrivateDirectory(const std::string& path);

} // namespace tess
