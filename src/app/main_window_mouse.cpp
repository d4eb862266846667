#include "app/application.h"
#include "app/edit_step.h"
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
    const MouseOutcome outcome = routeEditorMouse(surfaces, message);
    if (outcome.paint) {
        // A stroke is one step, from its press until no button drags any more.
        if (!m.stroke) {
            m.stroke = std::make_unique<EditStep>(app);
        }
        m.stroke->paintEditorPixel(outcome.cell.row, outcome.cell.column, outcome.index);
    }
    if (m.stroke && !m.painting.dragging()) {
        endPaintStroke(app);
    }
    if (outcome.routing == MouseOutcome::Routing::OfferToView && app.document.fileLoaded) {
        selectViewTileAt(app, message.x, message.y);
    }
}

void endPaintStroke(Application& app)
{
    app.main.stroke.reset(); // the step commits as it goes
}

} // namespace tess
