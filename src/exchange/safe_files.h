#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tess {

// Writes a picture file whole or not at all, through the replacing writer: on failure the old
// file (if any) is as it was and no partial file is left; a file written in place keeps a copy of
// its old contents beside it until the write is through. An existing file that is not writable is
// not replaced; a link stays a link. New files get the mode a plain create would give them.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace tess
