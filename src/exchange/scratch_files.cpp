/*
 * Derives the scratch folder and the clipboard file's path from the platform's system directory,
 * and creates that folder privately before use.
 */
#include "exchange/scratch_files.h"

#include "core/file_system.h"

namespace tess {

std::string scratchDirectory(platform::Platform& platform)
{
    return platform.systemDirectory() + "/temp/";
}

std::string clipboardFilePath(platform::Platform& platform)
{
    return scratchDirectory(platform) + "Clipboard.BMP";
}

bool prepareScratchDirectory(platform::Platform& platform)
{
    return makePrivateFolder(scratchDirectory(platform));
}

} // namespace tess
