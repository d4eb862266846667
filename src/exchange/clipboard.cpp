#include "exchange/clipboard.h"

#include "core/file_system.h"
#include "exchange/scratch_files.h"
#include "exchange/tile_bmp.h"
#include "exchange/tile_png.h"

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

// The desktop copies the text and the picture into memory of its own; running out of memory
// there is told apart from a clipboard that does not take them.
Placed handToClipboard(platform::Platform& platform, platform::WindowHandle owner,
                       std::string_view text, std::span<const std::uint8_t> png)
{
    try {
        return platform.setClipboardTextAndImage(owner, text, png) ? Placed::Yes : Placed::Refused;
    } catch (const std::bad_alloc&) {
        return Placed::NoMemory;
    }
}

// The clipboard's text names this program's clipboard file: a copy of ours, from this instance
// or another.
bool holdsOurPath(platform::Platform& platform)
{
    const std::optional<std::string> text = platform.clipboardText();
    if (!text) {
        return false;
    }
    const std::string_view upToNul(text->c_str());
    return upToNul == clipboardFilePath(platform);
}

// A picture another program put on the clipboard, in the format's colours by the nearest colour.
Pasted pasteImage(ExchangeContext& context, std::int32_t rows, std::int32_t columns,
                  int colourCount)
{
    const std::optional<std::vector<std::uint8_t>> png = context.platform.clipboardImagePng();
    if (!png) {
        showError(context, "The picture on the clipboard could not be read.", "Paste error:");
        return {};
    }
    TakenPicture taken =
        pictureFromPng(*png, rows, columns, colourCount, context.palette, PngIndices::ByColour);
    if (!taken.picture) {
        showError(context, taken.error, "Paste error:");
        return {};
    }
    return {std::move(taken.picture), taken.mappedPixels};
}

// Our copy's picture with the indices it was copied with: the clipboard file holds colours only, so
// where two palette entries share a colour it cannot tell them apart, but the picture beside the
// path on the clipboard (an indexed PNG, as Copy writes it) can. It is taken where it shows, pixel
// for pixel, the colours the file shows: a clipboard file changed since (in a paint program, or
// by another copy) wins as it always did.
Picture withCopiedIndices(ExchangeContext& context, Picture fromFile, int colourCount)
{
    platform::Platform& platform = context.platform;
    if (!platform.clipboardHasImage()) {
        return fromFile;
    }
    const std::optional<std::vector<std::uint8_t>> png = platform.clipboardImagePng();
    if (!png) {
        return fromFile;
    }
    const TakenPicture copied = pictureFromPng(*png, fromFile.rows(), fromFile.columns(),
                                               colourCount, context.palette, PngIndices::AsStored);
    if (!copied.picture) {
        return fromFile;
    }
    for (std::int32_t r = 0; r < fromFile.rows(); ++r) {
        for (std::int32_t c = 0; c < fromFile.columns(); ++c) {
            if (entryColour(context.palette, copied.picture->at(r, c)) !=
                entryColour(context.palette, fromFile.at(r, c))) {
                return fromFile;
            }
        }
    }
    return *copied.picture;
}

} // namespace

bool copyToClipboard(ExchangeContext& context, const Picture& picture, int colourCount)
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
    // The picture other programs paste, as Export writes it.
    const std::optional<std::vector<std::uint8_t>> png =
        encodeTilePng(picture, context.palette, colourCount);
    if (!png) {
        showError(context, "Not enough memory for copying.", "Copy error:");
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
        handToClipboard(platform, context.owner, std::string_view(block.get(), path.size()), *png);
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

Pasted pasteFromClipboard(ExchangeContext& context, std::int32_t rows, std::int32_t columns,
                          int colourCount)
{
    platform::Platform& platform = context.platform;
    // Our own copy wins: it comes from the clipboard file, as a copy of this program always did;
    // the picture beside it is for other programs.
    if (!holdsOurPath(platform) && platform.clipboardHasImage()) {
        return pasteImage(context, rows, columns, colourCount);
    }
    if (!prepareScratchDirectory(platform)) {
        showError(context, unusableScratchText(platform), "Paste error:");
        return {};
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
        return {};
    }
    return {withCopiedIndices(context, std::move(*picture), colourCount)};
}

std::string mappedPixelsNote(std::int32_t mappedPixels)
{
    if (mappedPixels <= 0) {
        return {};
    }
    return "Paste: " + std::to_string(mappedPixels) + (mappedPixels == 1 ? " pixel" : " pixels") +
           " mapped to the nearest colours";
}

bool pasteAvailable(platform::Platform& platform)
{
    return holdsOurPath(platform) || platform.clipboardHasImage();
}

} // namespace tess
