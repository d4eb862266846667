/*
 * Gives the pixel format and tile shape the commands use, with the default format until a choice
 * from the format combo has been recorded.
 */
#include "app/current_format.h"

#include "app/application.h"
#include "resources/resource_ids.h"

namespace tess {

const PixelFormat& currentFormat(const Application& app)
{
    return app.main.format != nullptr ? *app.main.format : defaultPixelFormat;
}

TileDimensions currentTileShape(const Application& app)
{
    return tileShapeFor(app.main.tileSizeIndex);
}

void recordFormatChoice(Application& app)
{
    MainWindowState& m = app.main;
    const int selection =
        app.platform.comboSelection(m.window, resources::MainControl::formatCombo);
    // A selection that names no offered format, such as -1, keeps the previous format.
    if (const PixelFormat* format = offeredFormat(m.tileSizeIndex, selection)) {
        m.format = format;
    }
}

} // namespace tess
