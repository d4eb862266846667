#include "exchange/bmp_commands.h"

#include "exchange/tile_bmp.h"
#include "exchange/tile_png.h"

#include <cctype>

namespace tess {

namespace {

using platform::FileDialogFlag::FileMustExist;
using platform::FileDialogFlag::HideReadOnly;
using platform::FileDialogFlag::OverwritePrompt;

platform::FileDialogRequest bitmapDialog(platform::WindowHandle owner, const char* title,
                                         unsigned flags)
{
    platform::FileDialogRequest request;
    request.owner = owner;
    request.title = title;
    // Bitmaps first, as they always were, so a plain name still becomes a BMP.
    request.filters = {{"Bitmap Files (*.BMP)", "*.BMP"}, {"PNG image (*.png)", "*.png"}};
    request.filterIndex = 0;
    request.flags = flags;
    request.maxPathLength = 260;
    return request;
}

} // namespace

platform::FileDialogRequest exportDialogRequest(platform::WindowHandle owner)
{
    platform::FileDialogRequest request =
        bitmapDialog(owner, "Export Bitmap As", OverwritePrompt | HideReadOnly);
    // The dialog names the file it asks about: "tile1" is asked about as "tile1.bmp", or as
    // "tile1.png" when the PNG filter is chosen.
    request.defaultExtension = "bmp";
    return request;
}

platform::FileDialogRequest importDialogRequest(platform::WindowHandle owner)
{
    return bitmapDialog(owner, "Import Bitmap File", FileMustExist | HideReadOnly);
}

std::string withBmpExtension(std::string name)
{
    std::string ending = name.substr(name.size() < 4 ? 0 : name.size() - 4);
    for (char& c : ending) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (ending != ".BMP") {
        name += ".bmp";
    }
    return name;
}

bool exportCommand(ExchangeContext& context, const Picture& picture, int colourCount)
{
    const std::optional<std::string> chosen =
        context.platform.saveFileDialog(exportDialogRequest(context.owner));
    if (!chosen) {
        return false;
    }
    if (hasPngExtension(*chosen)) {
        if (!exportPng(picture, context.palette, colourCount, *chosen)) {
            showError(context, "The PNG file could not be written.", "Export error:");
            return false;
        }
        return true;
    }
    const std::string path = withBmpExtension(*chosen);
    if (!exportBmp(picture, context.palette, path)) {
        showError(context, "The bitmap file could not be written.", "Export error:");
        return false;
    }
    return true;
}

std::optional<Picture> importCommand(ExchangeContext& context, std::int32_t rows,
                                     std::int32_t columns, int colourCount)
{
    const std::optional<std::string> chosen =
        context.platform.openFileDialog(importDialogRequest(context.owner));
    if (!chosen) {
        return std::nullopt;
    }
    // The file's first bytes say what it is, whatever its name.
    if (isPngFile(*chosen)) {
        TakenPicture taken = importPng(*chosen, rows, columns, colourCount, context.palette);
        if (!taken.picture) {
            showError(context, taken.error, "Import error:");
        }
        return std::move(taken.picture);
    }
    BmpReadStatus status = BmpReadStatus::Ok;
    std::optional<Picture> picture = importBmp(*chosen, rows, columns, colourCount, context.palette,
                                               context.platform.errorLogPath(), &status);
    if (!picture) {
        // A name ending in .png was meant as a PNG: what a bitmap lacks would only mislead.
        showError(context,
                  hasPngExtension(*chosen)
                      ? "The file is not a PNG image: it does not start with the PNG signature."
                      : describeBmpReadStatus(status),
                  "Import error:");
    }
    return picture;
}

} // namespace tess
