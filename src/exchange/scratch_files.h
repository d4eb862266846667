#pragma once

#include "platform/platform.h"

#include <string>

namespace tess {

// The per-user scratch folder, systemDirectory() + "/temp/", with its trailing separator.
std::string scratchDirectory(platform::Platform& platform);
// The file that holds the last tile copied or cut; its path is what goes on the clipboard.
std::string clipboardFilePath(platform::Platform& platform);

// Creates the scratch folder (and the data folder above it) with mode 0700 when missing. False
// when it cannot be made, or when it exists but is not a folder of this user's that only this
// user can write: then nothing is written to or read from it, so no one else can plant or read
// the scratch files.
bool prepareScratchDirectory(platform::Platform& platform);

} // namespace tess
