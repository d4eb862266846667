#include "app/format_change.h"

#include "app/application.h"
#include "app/canvas_commands.h"
#include "app/current_format.h"
#include "app/edit_step.h"
#include "app/main_window.h"
#include "app/palette_commands.h"
#include "app/view_commands.h"
#include "app/view_layout.h"
#include "resources/resource_ids.h"
#include "surfaces/tile_editor.h"

namespace tess {

namespace {

namespace B = resources::MainControl;

// The editor's picture in the new format and shape, as a picture file of it would be taken in:
// anchored at the bottom-left, pixels it does not reach the colour nearest to black, indices the
// format has not the nearest of its colours.
void takeBackEditorPicture(Application& app, const Picture& kept, const ViewSource& source)
{
    Tile* editor = app.main.editor.get();
    if (editor == nullptr || kept.empty()) {
        return;
    }
    resetEditorPicture(app, takenIn(kept, editor->rows(), editor->columns(), app.palette,
                                    source.format.colourCount));
}

// Shows the editor with its picture taken back and the panel (and, with a file, the view with
// the selection and the scroll bar). A selection that landed on an empty slot (the offset lies in
// the file's last, incomplete tile) takes the scroll position from `offset`, as a jump does.
void showRebuilt(Application& app, const ViewSource& source, const Picture& kept,
                 std::string_view flags, std::int32_t offset)
{
    MainWindowState& m = app.main;
    platform::Platform& p = app.platform;
    p.redrawWindow(m.window);
    takeBackEditorPicture(app, kept, source);
    drawEditor(app);
    drawPalettePanel(app);
    // The Palette window frames the entries of the new format.
    drawPaletteWindow(app);
    if (!app.document.fileLoaded || !app.canDraw()) {
        return;
    }
    m.view.draw(app.mainTarget());
    m.view.previous = {0, 0};
    const Selection slot = m.view.selected;
    const std::string ownFlags = m.view.neighbourFlags(slot.row, slot.column);
    m.view.highlight(slot, flags.empty() ? std::string_view(ownFlags) : flags, app.mainTarget(),
                     statusLine(app), app.document);
    const Tile* tile = m.view.selectedTile();
    p.scrollSetPosition(m.window, B::scrollBar,
                        scrollPositionFor(tile != nullptr ? tile->startOffset : offset,
                                          source.tileBytes(), m.view.shape(), app.document),
                        true);
}

// The view's new start for the selected tile's offset, with the selection moved onto it; the
// view's base when the selected slot is empty. `offset` becomes the offset kept in view.
std::int32_t startKeepingSelection(Application& app, const ViewSource& source, std::int32_t& offset)
{
    TileView& view = app.main.view;
    const Tile* tile = view.selectedTile();
    offset = app.document.baseOffset;
    if (tile == nullptr) {
        view.selected = {0, 0};
        return app.document.baseOffset;
    }
    offset = tile->startOffset;
    Selection moved = view.selected;
    const std::int32_t start =
        pageStartFor(tile->startOffset, source.tileBytes(), view.shape(), app.document, moved);
    view.selected = moved;
    return start;
}

// The editor's picture, kept while the format or size changes.
Picture keepEditorPicture(const Application& app)
{
    return app.main.editor ? app.main.editor->picture() : Picture();
}

} // namespace

void changePixelFormat(Application& app)
{
    MainWindowState& m = app.main;
    if (!app.canDraw()) {
        return;
    }
    const Picture kept = keepEditorPicture(app);
    recordFormatChoice(app);
    const ViewSource source = viewSource(app);
    rebuildPalettePanel(app);
    std::int32_t offset = app.document.baseOffset;
    if (app.document.fileLoaded) {
        const std::int32_t start = startKeepingSelection(app, source, offset);
        m.view.fill(start, source);
        app.platform.scrollSetRange(
            m.window, B::scrollBar, 0,
            scrollRangeMax(source.tileBytes(), m.view.shape(), app.document));
    }
    showRebuilt(app, source, kept, {}, offset);
}

void changeTileSize(Application& app)
{
    MainWindowState& m = app.main;
    platform::Platform& p = app.platform;
    if (!app.canDraw()) {
        return;
    }
    const Picture kept = keepEditorPicture(app);
    const int chosen = p.comboSelection(m.window, B::tileSizeCombo);
    if (chosen >= 0 && chosen < static_cast<int>(tileSizeDimensionValues.size())) {
        m.tileSizeIndex = chosen;
    }
    // 8x12 tiles exist in 2 and 4 colours only; either way the format starts again at 2 colours.
    p.comboReset(m.window, B::formatCombo);
    for (const PixelFormat& format : pixelFormats) {
        if (format.offeredAt(m.tileSizeIndex)) {
            p.comboAppend(m.window, B::formatCombo, format.comboText);
        }
    }
    p.comboSetSelection(m.window, B::formatCombo, 0);
    recordFormatChoice(app);
    const ViewSource source = viewSource(app);

    m.editor.reset();
    m.palettePanel.reset();
    std::int32_t start = app.document.baseOffset;
    std::int32_t offset = app.document.baseOffset;
    if (app.document.fileLoaded) {
        start = startKeepingSelection(app, source, offset);
    }
    const bool tall = source.tileShape.rows == 12;
    shapeView(app);
    reshapeLayoutCanvas(app, tall ? 6 : 10, 10);

    m.editor =
        buildTileEditor(source.tileShape.rows, source.tileShape.columns, m.editorLeft, m.editorTop);
    rebuildPalettePanel(app);
    if (app.document.fileLoaded) {
        m.view.fill(start, source);
        p.scrollSetRange(m.window, B::scrollBar, 0,
                         scrollRangeMax(source.tileBytes(), m.view.shape(), app.document));
        m.view.selected = {0, 0};
    }
    showRebuilt(app, source, kept, "0011", offset);
    m.view.previous = {0, 0};
}

} // namespace tess
