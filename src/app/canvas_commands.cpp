#include "app/canvas_commands.h"

#include "app/application.h"
#include "app/current_format.h"
#include "app/edit_step.h"
#include "app/main_window.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace tess {

namespace {

namespace K = resources::CanvasControl;
using platform::Message;

// The canvas keeps the view's first look whatever the view's zoom: its cells' spacing follows
// the tile size only.
double canvasCellSpacing(Application& app)
{
    return ViewLook{}.cellSpacing(currentTileShape(app).rows);
}

// The canvas has no status line: its highlight only draws.
StatusLine noStatus(Application& app)
{
    return StatusLine{app.platform, app.canvas.window, 0};
}

DrawTarget canvasTarget(Application& app)
{
    return {app.platform, *app.canvas.canvasDc, app.palette};
}

// A canvas slot's number, row-major.
std::int32_t slotNumber(const Application& app, Selection slot)
{
    return slot.row * app.canvas.grid.columns() + slot.column;
}

// A picture moved between tiles, in the current format.
Picture moved(const Application& app, const Picture& picture, const Tile& to)
{
    return takenIn(picture, to.rows(), to.columns(), app.palette, currentFormat(app).colourCount);
}

void highlightSelected(Application& app, std::string_view flags = {})
{
    TileView& grid = app.canvas.grid;
    const Selection slot = grid.selected;
    const std::string own = grid.neighbourFlags(slot.row, slot.column);
    grid.highlight(slot, flags.empty() ? std::string_view(own) : flags, canvasTarget(app),
                   noStatus(app), app.document);
}

// Fresh tiles in every slot, the window erased and drawn, slot (0, 0) selected.
void startEmpty(Application& app)
{
    TileView& grid = app.canvas.grid;
    grid.fillBlank(currentTileShape(app));
    app.platform.redrawWindow(app.canvas.window);
    grid.draw(canvasTarget(app));
    grid.selected = {0, 0};
    grid.previous = {0, 0};
    highlightSelected(app, "0011");
}

// After a slot's picture changed: the old frame erased, the tiles drawn, the selection framed.
void redrawAfterChange(Application& app)
{
    TileView& grid = app.canvas.grid;
    grid.redrawNeighbours(grid.previous, canvasTarget(app));
    grid.draw(canvasTarget(app));
    highlightSelected(app);
}

void initCanvas(Application& app, platform::WindowHandle window)
{
    platform::Platform& p = app.platform;
    CanvasState& canvas = app.canvas;
    canvas.window = window;
    canvas.canvasShown = true;
    if (canvas.canvasRect.left != 0 || canvas.canvasRect.top != 0) {
        p.moveWindow(window, canvas.canvasRect.left, canvas.canvasRect.top);
    } else {
        // Flush against the main window's right edge, top-aligned, where it stands now.
        const Rect main = p.windowRect(app.main.window);
        p.moveWindow(window, main.right, main.top);
    }
    canvas.canvasDc = &p.surface(window);
    const Rect client = p.clientRect(window);
    canvas.grid.setShape(canvas.canvasRows, canvas.canvasColumns, canvasCellSpacing(app));
    canvas.grid.setOrigin(client.left + 7, client.top + 7);
    startEmpty(app);
}

// The window goes (toggled, closed with the main window, or destroyed with it): its tiles go
// with it and its place is remembered.
void canvasDestroyed(Application& app, platform::WindowHandle window)
{
    CanvasState& canvas = app.canvas;
    if (canvas.window != window) {
        return;
    }
    canvas.grid.release();
    if (canvas.canvasDc != nullptr) {
        canvas.canvasDc->release();
        canvas.canvasDc = nullptr;
    }
    if (app.platform.isWindow(window)) {
        canvas.canvasRect = app.platform.windowRect(window);
    }
    canvas.window = platform::noWindow;
    canvas.canvasShown = false;
}

void moveSelected(Application& app, int rowStep, int columnStep)
{
    TileView& grid = app.canvas.grid;
    const Selection from = grid.selected;
    const Selection to{from.row + rowStep, from.column + columnStep};
    Tile* selected = grid.tileAt(from);
    Tile* neighbour = grid.tileAt(to);
    if (selected == nullptr || neighbour == nullptr) {
        return; // the edge of the grid
    }
    // The two pictures swap places, each taken in as the format has it.
    const Picture wasSelected = selected->picture();
    const Picture wasNeighbour = neighbour->picture();
    {
        EditStep step(app);
        step.setCanvasPicture(slotNumber(app, to), moved(app, wasSelected, *neighbour));
        step.setCanvasPicture(slotNumber(app, from), moved(app, wasNeighbour, *selected));
    }
    grid.previous = from;
    grid.selected = to;
    redrawAfterChange(app);
}

void canvasButton(Application& app, int id)
{
    CanvasState& canvas = app.canvas;
    TileView& grid = canvas.grid;
    Tile* slot = grid.selectedTile();
    switch (id) {
    case K::extract: {
        Tile* viewTile = app.main.view.selectedTile();
        if (!app.document.fileLoaded || slot == nullptr || viewTile == nullptr) {
            return;
        }
        EditStep(app).setCanvasPicture(slotNumber(app, grid.selected),
                                       moved(app, viewTile->picture(), *slot));
        redrawAfterChange(app);
        return;
    }
    case K::insert: {
        Tile* viewTile = app.main.view.selectedTile();
        if (!app.document.fileLoaded || slot == nullptr || viewTile == nullptr || !app.canDraw()) {
            return;
        }
        // The view's tiles over the written bytes show them at once.
        EditStep(app).writeTile(viewTile->startOffset, slot->picture());
        return;
    }
    case K::edit:
        if (slot != nullptr && app.main.editor && app.canDraw()) {
            EditStep(app).setEditorPicture(moved(app, slot->picture(), *app.main.editor));
        }
        return;
    case K::erase:
        if (slot != nullptr) {
            EditStep(app).setCanvasPicture(slotNumber(app, grid.selected),
                                           Picture(slot->rows(), slot->columns()));
            slot->draw(canvasTarget(app));
        }
        return;
    case K::clear:
        startEmpty(app);
        return;
    case K::up:
        moveSelected(app, -1, 0);
        return;
    case K::down:
        moveSelected(app, 1, 0);
        return;
    case K::left:
        moveSelected(app, 0, -1);
        return;
    case K::right:
        moveSelected(app, 0, 1);
        return;
    case resources::DialogControl::ok:
        // Enter gives the keyboard back to the main window.
        app.platform.setFocus(app.main.window, 0);
        return;
    default:
        return;
    }
}

std::intptr_t canvasProcedure(Application& app, platform::WindowHandle window,
                              const Message& message)
{
    switch (message.type) {
    case Message::Type::InitDialog:
        initCanvas(app, window);
        return 0;
    case Message::Type::Paint:
        if (app.canvas.canvasDc != nullptr) {
            app.canvas.grid.draw(canvasTarget(app));
            // The window's first paint comes after its opening framed slot (0, 0): the frame is
            // drawn again so that the selection always shows.
            highlightSelected(app);
        }
        return 0;
    case Message::Type::LButtonDown: {
        if (app.canvas.canvasDc == nullptr) {
            return 0;
        }
        const Selection hit = app.canvas.grid.hitTest(message.x, message.y);
        if (hit.row >= 0 && hit.column >= 0) {
            app.canvas.grid.select(hit, canvasTarget(app), noStatus(app), app.document);
        }
        return 0;
    }
    case Message::Type::Command:
        if (app.canvas.canvasDc != nullptr) {
            canvasButton(app, message.id);
        }
        return 0;
    case Message::Type::Close:
        hideLayoutCanvas(app);
        return 1;
    case Message::Type::Destroy:
        canvasDestroyed(app, window);
        return 0;
    default:
        return 0;
    }
}

void showLayoutCanvas(Application& app)
{
    const platform::DialogTemplate* dialog = resources::dialogTemplate(resources::canvasDialogId);
    if (dialog == nullptr || app.canvas.canvasShown) {
        return;
    }
    app.platform.createDialog(
        *dialog, app.main.window,
        [&app](platform::WindowHandle window, const Message& message) {
            return canvasProcedure(app, window, message);
        },
        0);
}

} // namespace

void toggleLayoutCanvasCommand(Application& app)
{
    if (app.canvas.canvasShown) {
        hideLayoutCanvas(app);
    } else {
        showLayoutCanvas(app);
    }
}

void extractToCanvasCommand(Application& app)
{
    if (app.canvas.canvasShown) {
        app.platform.sendMessage(app.canvas.window, Message::command(K::extract));
    }
}

void insertFromCanvasCommand(Application& app)
{
    if (app.canvas.canvasShown) {
        app.platform.sendMessage(app.canvas.window, Message::command(K::insert));
    }
}

void reshapeLayoutCanvas(Application& app, std::int32_t rows, std::int32_t columns)
{
    CanvasState& canvas = app.canvas;
    canvas.canvasRows = rows;
    canvas.canvasColumns = columns;
    // A shown canvas closes and opens again at once: same place, empty tiles of the new size.
    if (canvas.canvasShown) {
        hideLayoutCanvas(app);
        showLayoutCanvas(app);
    } else {
        canvas.grid.setShape(rows, columns, canvasCellSpacing(app));
    }
}

void redrawLayoutCanvas(Application& app)
{
    if (app.canvas.canvasShown && app.canvas.canvasDc != nullptr) {
        app.canvas.grid.draw(canvasTarget(app));
        highlightSelected(app);
    }
}

void hideLayoutCanvas(Application& app)
{
    CanvasState& canvas = app.canvas;
    if (!canvas.canvasShown) {
        return;
    }
    const platform::WindowHandle window = canvas.window;
    // Where it stood, before the window goes; its destruction releases the tiles and pixels.
    canvas.canvasRect = app.platform.windowRect(window);
    app.platform.destroyWindow(window);
    canvasDestroyed(app, window);
}

} // namespace tess
