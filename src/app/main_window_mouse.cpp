#include "app/application.h"
#include "app/main_window.h"
#include "app/view_commands.h"

namespace tess {

void routeMainWindowMouse(Application& app, const platform::Message& message)
{
    if (!app.canDraw()) {
        return;
    }
    MainWindowState& m = app.main;
    const EditorSurfaces surfaces{m.editor.get(), m.palettePanel.get(), m.painting,
                                  app.mainTarget()};
    if (routeEditorMouse(surfaces, message) == MouseRouting::OfferToView &&
        app.document.fileLoaded) {
        selectViewTileAt(app, message.x, message.y);
    }
}

} // namespace tess
