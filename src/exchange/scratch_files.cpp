#include "exchange/scratch_files.h"

#include "core/file_system.h"
#include "exchange/tile_bmp.h"

namespace tess {

std::string scratchDirectory(platform::Platform& platform)
{
    return platform.systemDirectory() + "/temp/";
}

std::string clipboardFilePath(platform::Platform& platform)
{
    return scratchDirectory(platform) + "Clipboard.BMP";
}

std::string transferFilePath(platform::Platform& platform)
{
    return scratchDirectory(platform) + "Kernel.DAT";
}

bool prepareScratchDirectory(platform::Platform& platform)
{
    return makePrivateFolder(scratchDirectory(platform));
}

bool saveToScratch(ExchangeContext& context, const Tile& tile)
{
    return prepareScratchDirectory(context.platform) &&
           exportBmp(tile, transferFilePath(context.platform));
}

bool loadFromScratch(ExchangeContext& context, Tile& tile, int colourCount)
{
    return prepareScratchDirectory(context.platform) &&
           importBmp(tile, transferFilePath(context.platform), colourCount, context.palette,
                     context.platform.errorLogPath());
}

bool transferTile(ExchangeContext& context, const Tile& from, Tile& to, int colourCount)
{
    return saveToScratch(context, from) && loadFromScratch(context, to, colourCount);
}

} // namespace tess
