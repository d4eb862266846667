#include "app/canvas_commands.h"

#include "app/application.h"

namespace tess {

// The Layout Canvas arrives with its own issue; until then it is never shown and these commands
// do nothing.
void toggleLayoutCanvasCommand(Application& /*app*/) {}
void extractToCanvasCommand(Application& /*app*/) {}
void insertFromCanvasCommand(Application& /*app*/) {}

void reshapeLayoutCanvas(Application& app, std::int32_t rows, std::int32_t columns)
{
    CanvasState& canvas = app.canvas;
    canvas.canvasRows = rows;
    canvas.canvasColumns = columns;
}

void hideLayoutCanvas(Application& app)
{
    CanvasState& canvas = app.canvas;
    if (!canvas.canvasShown) {
        return;
    }
    canvas.canvasRect = app.platform.windowRect(canvas.window);
    app.platform.destroyWindow(canvas.window);
    canvas.window = platform::noWindow;
    canvas.canvasShown = false;
}

} // namespace tess
