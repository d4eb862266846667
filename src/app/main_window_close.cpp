#include "app/application.h"
#include "app/canvas_commands.h"
#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/palette_commands.h"

namespace tess {

void closeMainWindow(Application& app, platform::WindowHandle window)
{
    // The canvas closes first and stays closed even when the user then keeps the program open.
    hideLayoutCanvas(app);
    hidePaletteWindow(app);
    if (confirmExit(app, window)) {
        releaseMainSurface(app);
    }
}

} // namespace tess
