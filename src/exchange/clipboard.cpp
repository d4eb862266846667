#include "exchange/clipboard.h"

#include "core/file_system.h"
#include "exchange/scratch_files.h"
#include "exchange/tile_bmp.h"

#include <cstring>
#include <memory>
#include <new>

namespace tess {

namespace {

std::string unusableScratchText(platform::Platform& platform)
{
    return "The scratch folder " + scratchDirectory(platform) + " cannot be used.";
}

enum class Placed { Yes, NoMemory, Refused };

// The desktop copies the text into memory of its own; running out of memory there is told apart
// from a clipboard that does not take the text.
Placed handToClipboard(platform::Platform& platform, platform::WindowHandle owner,
                       std::string_view text)
{
    try {
        return platform.setClipboardText(owner, text) ? Placed::Yes : Placed::Refused;
    } catch (const std::bad_alloc&) {
        return Placed::NoMemory;
    }
}

} // namespace

bool copyToClipboard(ExchangeContext& context, const Picture& picture)
{
    platform::Platform& platform = context.platform;
    if (!prepareScratchDirectory(platform)) {
        showError(context, unusableScratchText(platform), "Copy error:");
        return false;
    }
    const std::string path = clipboardFilePath(platform);
    if (!exportBmp(picture, context.palette, path)) {
        showError(context, "The clipboard file could not be written.", "Copy error:");
        return false;
    }
    // The clipboard's block: the path with its terminating NUL.
    const std::unique_ptr<char[]> block(new (std::nothrow) char[path.size() + 1]);
    if (!block) {
        showError(context, "Not enough memory for copying.", "Copy error:");
        return false;
    }
    std::memcpy(block.get(), path.c_str(), path.size() + 1);
    platform.setCursor(platform::Cursor::Wait);
    const Placed placed =
        handToClipboard(platform, context.owner, std::string_view(block.get(), path.size()));
    platform.setCursor(platform::Cursor::Arrow);
    if (placed != Placed::Yes) {
        showError(context,
                  placed == Placed::NoMemory ? "Not enough memory for copying."
                                             : "The clipboard did not accept the text.",
                  "Copy error:");
        return false;
    }
    return true;
}

std::optional<Picture> pasteFromClipboard(ExchangeContext& context, std::int32_t rows,
                                          std::int32_t columns, int colourCount)
{
    platform::Platform& platform = context.platform;
    if (!prepareScratchDirectory(platform)) {
        showError(context, unusableScratchText(platform), "Paste error:");
        return std::nullopt;
    }
    const std::string path = clipboardFilePath(platform);
    BmpReadStatus status = BmpReadStatus::Ok;
    std::optional<Picture> picture = importBmp(path, rows, columns, colourCount, context.palette,
                                               platform.errorLogPath(), &status);
    if (!picture) {
        const bool nothingCopied = status == BmpReadStatus::CannotOpen && !fileExists(path);
        showError(context,
                  nothingCopied ? std::string("Nothing has been copied yet.")
                                : std::string(describeBmpReadStatus(status)),
                  "Paste error:");
    }
    return picture;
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
