#include "app/application.h"
#include "app/main_window.h"

namespace tess {

void drawEditor(Application& app)
{
    if (app.canDraw() && app.main.editor) {
        app.main.editor->draw(app.mainTarget());
    }
}

void drawPalettePanel(Application& app)
{
    if (app.canDraw() && app.main.palettePanel) {
        app.main.palettePanel->draw(app.mainTarget());
    }
}

// The paint message redraws what the window shows through its kept surface; the view's
// selection frame is not part of it and waits for the next selection.
void paintMainWindow(Application& app)
{
    drawEditor(app);
    drawPalettePanel(app);
    if (app.canDraw() && app.document.fileLoaded) {
        app.main.view.draw(app.mainTarget());
    }
}

} // namespace tess
