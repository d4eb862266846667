#include "app/view_commands.h"

#include "app/application.h"
#include "app/current_format.h"
#include "app/edit_step.h"
#include "app/main_window.h"
#include "app/view_layout.h"
#include "resources/resource_ids.h"
#include "tiles/codec.h"

namespace tess {

namespace {

namespace B = resources::MainControl;

// Right after a file is shown, tile (0, 0) is highlighted with these flags whatever the shape.
constexpr std::string_view firstTileFlags = "0011";

void setScrollPosition(Application& app, const ViewSource& source)
{
    const TileView& view = app.main.view;
    // With the selected slot empty (a file shorter than one tile past baseOffset) the view's
    // own start stands in for the tile.
    const Tile* tile = view.selectedTile();
    const std::int32_t offset = tile != nullptr ? tile->startOffset : app.document.baseOffset;
    app.platform.scrollSetPosition(
        app.main.window, B::scrollBar,
        scrollPositionFor(offset, source.tileBytes(), view.shape(), app.document), true);
}

void postScroll(Application& app, int code)
{
    app.platform.postMessage(app.main.window, platform::Message::vscroll(code, B::scrollBar));
}

void selectSlot(Application& app, Selection slot)
{
    if (!app.canDraw()) {
        return;
    }
    if (!app.main.view.shown(slot.column)) {
        showSlotInSight(app, slot);
        return;
    }
    app.main.view.select(slot, app.mainTarget(), statusLine(app), app.document);
}

} // namespace

ViewSource viewSource(Application& app)
{
    return ViewSource{app.document, currentFormat(app), app.main.tileSizeIndex,
                      currentTileShape(app)};
}

StatusLine statusLine(Application& app)
{
    return StatusLine{app.platform, app.main.window, B::status};
}

void presentFileInWindow(Application& app)
{
    MainWindowState& m = app.main;
    platform::Platform& p = app.platform;
    m.view.clear();
    rebuildEditorAndPanel(app);
    // A file opens at its first column.
    m.view.setFirstColumn(0);
    if (m.view.shownColumns() < m.view.columns()) {
        p.scrollSetPosition(m.window, B::columnBar, 0, true);
    }
    const ViewSource source = viewSource(app);
    m.view.fill(app.document.baseOffset, source);
    p.scrollSetRange(m.window, B::scrollBar, 0,
                     scrollRangeMax(source.tileBytes(), m.view.shape(), app.document));
    p.scrollSetPosition(m.window, B::scrollBar, 0, true);
    // The erase takes away whatever the window showed of the file before.
    p.redrawWindow(m.window);
    drawEditor(app);
    drawPalettePanel(app);
    if (app.canDraw()) {
        m.view.draw(app.mainTarget());
    }
    m.view.selected = {0, 0};
    m.view.previous = {0, 0};
    if (app.canDraw()) {
        m.view.highlight({0, 0}, firstTileFlags, app.mainTarget(), statusLine(app), app.document);
    }
}

void scrollView(Application& app, int code)
{
    if (!app.document.fileLoaded || !app.canDraw()) {
        return;
    }
    MainWindowState& m = app.main;
    const ViewSource source = viewSource(app);
    const std::optional<ViewMove> move = m.view.planScroll(code, source.tileBytes(), app.document);
    if (!move) {
        return;
    }
    m.view.fill(move->start, source);
    m.view.selected = move->selected;
    m.view.previous = move->previous;
    const bool down = code == ScrollCode::lineDown || code == ScrollCode::pageDown;
    if (down && m.view.lastSlot() == nullptr) {
        // The slots that are empty now still show the former page's tiles: erase them.
        app.platform.redrawWindow(m.window);
        drawEditor(app);
        drawPalettePanel(app);
    }
    m.view.draw(app.mainTarget());
    m.view.highlightAfterMove(app.mainTarget(), statusLine(app), app.document);
    setScrollPosition(app, source);
}

void selectViewTileAt(Application& app, int x, int y)
{
    const Selection hit = app.main.view.hitTest(x, y);
    if (hit.row >= 0 && hit.column >= 0) {
        selectSlot(app, hit);
    }
}

void extractCommand(Application& app)
{
    MainWindowState& m = app.main;
    const Tile* selected = m.view.selectedTile();
    // An empty selected slot has no tile to take.
    if (selected == nullptr || !m.editor || !app.canDraw()) {
        return;
    }
    EditStep(app).setEditorPicture(takenIn(selected->picture(), m.editor->rows(),
                                           m.editor->columns(), app.palette,
                                           currentFormat(app).colourCount));
}

void insertCommand(Application& app)
{
    MainWindowState& m = app.main;
    Tile* selected = m.view.selectedTile();
    if (selected == nullptr || !m.editor || !app.canDraw()) {
        return;
    }
    // The view's tiles over the written bytes show them at once.
    EditStep(app).writeTile(selected->startOffset, m.editor->picture());
}

// The cursor keys move from the selected position even when its slot is empty (after a jump to
// the file's end, say); select falls back to a tile, and only an empty view ignores them.
bool viewEmpty(const TileView& view)
{
    return view.tileAt(0, 0) == nullptr || view.selected.row < 0 || view.selected.column < 0;
}

void cursorUpCommand(Application& app)
{
    const TileView& view = app.main.view;
    if (viewEmpty(view)) {
        return;
    }
    if (view.selected.row > 0) {
        selectSlot(app, {view.selected.row - 1, view.selected.column});
    } else {
        postScroll(app, ScrollCode::lineUp);
    }
}

void cursorDownCommand(Application& app)
{
    const TileView& view = app.main.view;
    if (viewEmpty(view)) {
        return;
    }
    if (view.selected.row < view.rows() - 1) {
        selectSlot(app, {view.selected.row + 1, view.selected.column});
    } else {
        postScroll(app, ScrollCode::lineDown);
    }
}

void cursorLeftCommand(Application& app)
{
    const TileView& view = app.main.view;
    if (!viewEmpty(view) && view.selected.column > 0) {
        selectSlot(app, {view.selected.row, view.selected.column - 1});
    }
}

void cursorRightCommand(Application& app)
{
    const TileView& view = app.main.view;
    if (!viewEmpty(view) && view.selected.column < view.columns() - 1) {
        selectSlot(app, {view.selected.row, view.selected.column + 1});
    }
}

void pageUpCommand(Application& app)
{
    postScroll(app, ScrollCode::pageUp);
}

void pageDownCommand(Application& app)
{
    postScroll(app, ScrollCode::pageDown);
}

} // namespace tess
