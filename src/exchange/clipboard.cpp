#include "exchange/clipboard.h"

#include "exchange/scratch_files.h"
#include "exchange/tile_bmp.h"

#include <sys/stat.h>

namespace tess {

namespace {

void showError(ExchangeContext& context, const std::string& text, std::string_view caption)
{
    context.platform.messageBox(context.owner, text, caption, platform::MessageButtons::Ok,
                                platform::MessageIcon::Error);
}

std::string unusableScratchText(platform::Platform& platform)
{
    return "The scratch folder " + scratchDirectory(platform) + " cannot be used.";
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

bool copyToClipboard(ExchangeContext& context, const Tile& tile)
{
    platform::Platform& platform = context.platform;
    if (!prepareScratchDirectory(platform)) {
        showError(context, unusableScratchText(platform), "Copy error:");
        return false;
    }
    const std::string path = clipboardFilePath(platform);
    if (!exportBmp(tile, path)) {
        showError(context, "The clipboard file could not be written.", "Copy error:");
        return false;
    }
    platform.setCursor(platform::Cursor::Wait);
    const bool placed = platform.setClipboardText(context.owner, path);
    platform.setCursor(platform::Cursor::Arrow);
    if (!placed) {
        showError(context, "Not enough memory for copying.", "Copy error:");
        return false;
    }
    return true;
}

bool cutToClipboard(ExchangeContext& context, Tile& tile)
{
    if (!copyToClipboard(context, tile)) {
        return false;
    }
    tile.clear(context.target(), context.palette);
    return true;
}

bool pasteFromClipboard(ExchangeContext& context, Tile& tile, int colourCount)
{
    platform::Platform& platform = context.platform;
    if (!prepareScratchDirectory(platform)) {
        showError(context, unusableScratchText(platform), "Paste error:");
        return false;
    }
    const std::string path = clipboardFilePath(platform);
    BmpReadStatus status = BmpReadStatus::Ok;
    if (!importBmp(tile, path, colourCount, context.palette, platform.errorLogPath(), &status)) {
        const bool nothingCopied = status == BmpReadStatus::CannotOpen && !fileExists(path);
        showError(context,
                  nothingCopied ? std::string("Nothing has been copied yet.")
                                : std::string(describeBmpReadStatus(status)),
                  "Paste error:");
        return false;
    }
    tile.draw(context.target());
    return true;
}

bool pasteAvailable(platform::Platform& platform)
{
    const std::optional<std::string> text = platform.clipboardText();
    if (!text) {
        return false;
    }
    const std::string_view upToNul(text->c_str());
    return upToNul == clipboardFilePath(platform);
}

} // namespace tess
