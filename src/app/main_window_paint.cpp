#include "app/application.h"
#include "app/main_window.h"
#include "app/view_commands.h"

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

// The paint message redraws what the window shows through its kept surface, the view's selection
// frame included: a repaint the window manager asks for must not lose it. The status line is left
// as it is: a note there (a remembered palette that cannot be shown) stays until the user moves.
void paintMainWindow(Application& app)
{
    drawEditor(app);
    drawPalettePanel(app);
    if (!app.canDraw() || !app.document.fileLoaded) {
        return;
    }
    TileView& view = app.main.view;
    view.draw(app.mainTarget());
    if (view.selectedTile() != nullptr) {
        view.highlight(view.selected, view.neighbourFlags(view.selected.row, view.selected.column),
                       app.mainTarget(), StatusLine{app.platform, app.main.window, 0},
                       app.document);
    }
}

} // namespace tess
