/*
 * Fits the main window's tile view to its room and moves it. fittedViewShape and fittingColumns
 * work out rows and columns from the zoom and the room; shapeView applies them and shows or
 * collapses the column scroll bar. showViewFrom refills the view from a start offset, picks the
 * selection, repaints and sets the vertical scroll bar. The commands change a setting in
 * MainWindowState or ViewLook, then go through reshapeView (which keeps the selected tile's offset
 * across the new shape) or straight to showViewFrom or showOffset. rememberFileView and
 * restoreFileView keep each file's start, selection, tile size and format at the front of
 * palettes.remembered.
 */
#include "app/view_layout.h"

#include "app/application.h"
#include "app/current_format.h"
#include "app/format_change.h"
#include "app/main_window.h"
#include "app/palette_commands.h"
#include "app/view_commands.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <algorithm>
#include <charconv>

namespace tess {

namespace {

namespace B = resources::MainControl;
namespace D = resources::DialogControl;
using platform::Message;

// Upper bound of the Columns setting; 0 there means fit to the window.
constexpr std::int32_t maxColumns = 256;
constexpr const char* columnsCaption = "Columns";
// The selection frame's reach below the view's last row.
constexpr std::int32_t frameMargin = 3;

// Fills the view from `start` with `slot` selected (the first tile when that slot is empty) and
// shows it all again: the editor, the panel, the view, the frame and the scroll bar. The window
// is erased first unless `erased` says it is blank already (just resized).
void showViewFrom(Application& app, std::int32_t start, Selection slot, bool erased = false)
{
    MainWindowState& m = app.main;
    platform::Platform& p = app.platform;
    const ViewSource source = viewSource(app);
    // The selection stays in sight: the columns scroll sideways as little as shows it.
    TileView& view = m.view;
    // Example: with columns 4 .. 8 shown (first 4, five shown), a slot in column 10 makes 6 the
    // first (10 - 5 + 1), and one in column 2 makes 2 the first.
    if (slot.column >= 0 && !view.shown(slot.column)) {
        view.setFirstColumn(
            slot.column < view.firstColumn() ? slot.column : slot.column - view.shownColumns() + 1);
    }
    if (view.shownColumns() < view.columns()) {
        p.scrollSetPosition(m.window, B::columnBar, view.firstColumn(), true);
    }
    m.view.fill(start, source);
    // previous is the top slot of the first shown column; the selection falls back to it when the
    // slot asked for holds no tile.
    m.view.previous = {0, view.firstColumn()};
    m.view.selected = m.view.tileAt(slot) != nullptr ? slot : m.view.previous;
    p.scrollSetRange(m.window, B::scrollBar, 0,
                     scrollRangeMax(source.tileBytes(), m.view.shape(), app.document));
    // The paint draws the editor, the panel, the view and the frame, once.
    if (erased) {
        paintMainWindow(app);
    } else {
        p.redrawWindow(m.window);
    }
    // The selected tile's offset, or `start` when there is none, sets the thumb's position.
    const Tile* tile = m.view.selectedTile();
    p.scrollSetPosition(m.window, B::scrollBar,
                        scrollPositionFor(tile != nullptr ? tile->startOffset : start,
                                          source.tileBytes(), m.view.shape(), app.document),
                        true);
}

// Shows the page holding `offset` with its tile selected.
void showOffset(Application& app, std::int32_t offset, bool erased = false)
{
    MainWindowState& m = app.main;
    Selection slot{0, 0};
    // pageStartFor also sets `slot` to the slot that `offset` lands in on that page.
    const std::int32_t start =
        pageStartFor(offset, viewSource(app).tileBytes(), m.view.shape(), app.document, slot);
    showViewFrom(app, start, slot, erased);
}

void setZoom(Application& app, std::int32_t zoom)
{
    ViewLook& look = app.main.viewLook;
    // Clamped before the compare, so a step past either limit changes nothing and does not
    // reshape.
    zoom = std::clamp(zoom, ViewLook::minZoom, ViewLook::maxZoom);
    if (zoom == look.zoom) {
        return;
    }
    look.zoom = zoom;
    reshapeView(app);
}

// The "Columns" dialog: the current setting, selected, and on OK the value typed; a value out of
// range gets a message and the dialog stays.
std::intptr_t columnsProcedure(Application& app, platform::WindowHandle dialog,
                               const Message& message, std::int32_t& chosen)
{
    platform::Platform& p = app.platform;
    switch (message.type) {
    case Message::Type::InitDialog:
        p.setControlText(dialog, D::edit, std::to_string(app.main.viewColumnsSetting));
        // The field, the dialog's first stop, takes the keyboard with its text selected.
        p.setFocus(dialog, 0);
        return 0;
    case Message::Type::Command:
        // Only a valid value is taken on OK; an invalid one leaves `chosen` as it was.
        if (message.id == D::ok) {
            const std::optional<std::int32_t> value =
                columnsFromText(p.controlText(dialog, D::edit));
            if (!value) {
                p.messageBox(dialog,
                             "Type a number of columns from 1 to 256, or 0 to fit them to "
                             "the window.",
                             columnsCaption, platform::MessageButtons::Ok,
                             platform::MessageIcon::Error);
                p.setFocus(dialog, D::edit);
                // Returning 1 without ending the dialog keeps it open for another try.
                return 1;
            }
            chosen = *value;
            p.endDialog(dialog, 1);
            return 1;
        }
        if (message.id == D::cancel) {
            p.endDialog(dialog, 0);
            return 1;
        }
        // Other commands are left to the default handling.
        return 0;
    default:
        return 0;
    }
}

} // namespace

ViewShape fittedViewShape(const MainWindowState& m, TileDimensions tileShape)
{
    const ViewLook& look = m.viewLook;
    const std::int32_t fitColumns = fittingColumns(m, tileShape);
    // A setting of 0 means as many columns as fit.
    const std::int32_t columns = m.viewColumnsSetting > 0 ? m.viewColumnsSetting : fitColumns;
    // More columns than fit scroll sideways, with the column bar under the view.
    const bool barred = wholeBlocks(columns, blockSize(m.viewOrder).columns) > fitColumns;
    // With the bar, the rows end frameMargin above its top: a bar top of 400 and a viewTop of 40
    // leave 357. Without it, the whole viewRoomHeight counts.
    const std::int32_t room =
        barred ? m.columnBarPlace.top - frameMargin - m.viewTop : m.viewRoomHeight;
    const std::int32_t fitRows = look.fittingTiles(room, tileShape.rows, tileShape.rows);
    return {fitRows, columns, m.viewOrder};
}

std::int32_t fittingColumns(const MainWindowState& m, TileDimensions tileShape)
{
    return m.viewLook.fittingTiles(m.viewRoomWidth, tileShape.columns, tileShape.rows);
}

void shapeView(Application& app)
{
    MainWindowState& m = app.main;
    const TileDimensions tileShape = currentTileShape(app);
    // The shown count is the columns that fit the width, which may be fewer than the layout's
    // columns; the difference is what the column bar scrolls.
    m.view.setLayout(fittedViewShape(m, tileShape), m.viewLook);
    m.view.setShownColumns(fittingColumns(m, tileShape));
    platform::Platform& p = app.platform;
    // The layout is set even before the window exists; the bar, a control of the window, is only
    // touched after.
    if (m.window == platform::noWindow) {
        return;
    }
    // Not needed, the bar keeps no room: the window is as it was without it.
    const bool barred = m.view.shownColumns() < m.view.columns();
    const Rect now = p.controlRect(m.window, B::columnBar);
    // The bar moves only when its place differs. When it is not needed, it shrinks to an empty
    // rectangle at its top-left corner instead.
    if (barred && now != m.columnBarPlace) {
        p.moveControl(m.window, B::columnBar, m.columnBarPlace);
    } else if (!barred && (now.width() > 0 || now.height() > 0)) {
        p.moveControl(m.window, B::columnBar, {now.left, now.top, now.left, now.top});
    }
    if (barred) {
        // Example: 32 columns with 20 shown give the range 0 .. 12.
        p.scrollSetRange(m.window, B::columnBar, 0, m.view.columns() - m.view.shownColumns());
        p.scrollSetPosition(m.window, B::columnBar, m.view.firstColumn(), true);
    }
}

void reshapeView(Application& app, bool erased)
{
    MainWindowState& m = app.main;
    // Taken before shapeView changes the layout, so the same tile comes back into view under the
    // new shape.
    const Tile* tile = m.view.selectedTile();
    const std::int32_t offset = tile != nullptr ? tile->startOffset : app.document.baseOffset;
    shapeView(app);
    // Without drawing, only the layout changes.
    if (!app.canDraw()) {
        return;
    }
    // With no file, just the blank window is painted again under the new layout.
    if (!app.document.fileLoaded) {
        if (erased) {
            paintMainWindow(app);
        } else {
            app.platform.redrawWindow(m.window);
        }
        return;
    }
    showOffset(app, offset, erased);
}

std::optional<std::int32_t> columnsFromText(std::string_view text)
{
    // Only blanks are trimmed. " 12 " gives 12 and "0" gives 0 (fit); "", "12x", "-3" and "300"
    // give nothing.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    std::int32_t value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0 ||
        value > maxColumns) {
        return std::nullopt;
    }
    return value;
}

void zoomInCommand(Application& app)
{
    setZoom(app, app.main.viewLook.zoom + 1);
}

void zoomOutCommand(Application& app)
{
    setZoom(app, app.main.viewLook.zoom - 1);
}

void actualSizeCommand(Application& app)
{
    setZoom(app, ViewLook::defaultZoom);
}

void columnsCommand(Application& app)
{
    const platform::DialogTemplate* dialog = resources::dialogTemplate(resources::columnsDialogId);
    if (dialog == nullptr) {
        return;
    }
    // Starts at the current setting, so a dialog closed without a valid OK leaves it unchanged.
    std::int32_t chosen = app.main.viewColumnsSetting;
    const int result = app.platform.runModalDialog(
        *dialog, app.main.window,
        [&app, &chosen](platform::WindowHandle window, const Message& message) {
            return columnsProcedure(app, window, message, chosen);
        },
        0);
    // A cancel (result 0) or the same value leaves the view as it is.
    if (result == 0 || chosen == app.main.viewColumnsSetting) {
        return;
    }
    app.main.viewColumnsSetting = chosen;
    reshapeView(app);
}

void tileOrderCommand(Application& app, TileOrder order)
{
    // The same order again costs no reshape.
    if (order == app.main.viewOrder) {
        return;
    }
    app.main.viewOrder = order;
    reshapeView(app);
}

void tileGridCommand(Application& app)
{
    // Toggled, then reshapeView recomputes the shape and redraws the view with the new flag.
    app.main.viewLook.grid = !app.main.viewLook.grid;
    reshapeView(app);
}

void viewHomeCommand(Application& app)
{
    if (!app.document.fileLoaded || !app.canDraw()) {
        return;
    }
    // The first page from baseOffset, with its first tile selected.
    showViewFrom(app, app.document.baseOffset, {0, 0});
}

void viewEndCommand(Application& app)
{
    if (!app.document.fileLoaded || !app.canDraw()) {
        return;
    }
    const std::int32_t tileBytes = viewSource(app).tileBytes();
    const std::int64_t size = fileSize(app.document);
    // The last whole tile from baseOffset on.
    if (tileBytes <= 0 || size - app.document.baseOffset < tileBytes) {
        return;
    }
    // Example: baseOffset 16, size 100, 32-byte tiles: (100 - 16 - 32) / 32 = 1, so the last whole
    // tile starts at 48 and ends at 80, while a tile at 80 would pass the end.
    const std::int64_t last = app.document.baseOffset +
                              (size - app.document.baseOffset - tileBytes) / tileBytes * tileBytes;
    showOffset(app, static_cast<std::int32_t>(last));
}

void rememberFileView(Application& app)
{
    MainWindowState& m = app.main;
    const Tile* first = m.view.tileAt(0, 0);
    const Tile* selected = m.view.selectedTile();
    // Nothing is remembered without a file, or with an empty first or selected slot.
    if (!app.document.fileLoaded || first == nullptr || selected == nullptr) {
        return;
    }
    PaletteState& palettes = app.palettes;
    const std::string file = fullPathOf(app.document.currentFileName.str());
    // A format combo with no selection (a negative index) is kept as format 0.
    const RememberedView view{true, m.tileSizeIndex,
                              std::max(app.platform.comboSelection(m.window, B::formatCombo), 0),
                              first->startOffset, selected->startOffset};
    auto found = std::find_if(palettes.remembered.begin(), palettes.remembered.end(),
                              [&](const RememberedPalette& r) { return r.file == file; });
    RememberedPalette record;
    // A file already listed keeps the rest of its record and takes the new view. Either way the
    // record moves to the front, and entries past rememberedLimit are dropped from the end.
    if (found != palettes.remembered.end()) {
        record = *found;
        palettes.remembered.erase(found);
    } else {
        record.file = file;
    }
    record.view = view;
    palettes.remembered.insert(palettes.remembered.begin(), std::move(record));
    if (palettes.remembered.size() > static_cast<std::size_t>(PaletteState::rememberedLimit)) {
        palettes.remembered.resize(PaletteState::rememberedLimit);
    }
}

void restoreFileView(Application& app)
{
    MainWindowState& m = app.main;
    platform::Platform& p = app.platform;
    if (!app.document.fileLoaded || !app.canDraw()) {
        return;
    }
    const std::string file = fullPathOf(app.document.currentFileName.str());
    const auto found = std::find_if(app.palettes.remembered.begin(), app.palettes.remembered.end(),
                                    [&](const RememberedPalette& r) { return r.file == file; });
    if (found == app.palettes.remembered.end() || !found->view.kept) {
        return;
    }
    const RememberedView view = found->view;
    // The tile size goes first, then the format, and tileBytes below is read after both so it
    // matches the restored ones. An index outside the lists is skipped.
    if (view.tileSizeIndex != m.tileSizeIndex && view.tileSizeIndex >= 0 &&
        view.tileSizeIndex < static_cast<std::int32_t>(tileSizeItemTexts.size())) {
        p.comboSetSelection(m.window, B::tileSizeCombo, view.tileSizeIndex);
        changeTileSize(app);
    }
    const auto formats = static_cast<std::int32_t>(p.comboItems(m.window, B::formatCombo).size());
    if (view.formatIndex >= 0 && view.formatIndex < formats &&
        view.formatIndex != p.comboSelection(m.window, B::formatCombo)) {
        p.comboSetSelection(m.window, B::formatCombo, view.formatIndex);
        changePixelFormat(app);
    }
    // The start and the selection as they were, when they still name whole tiles of this view
    // from the header on; else the page of the selected tile.
    const std::int64_t tileBytes = viewSource(app).tileBytes();
    const std::int64_t base = app.document.baseOffset;
    const std::int64_t size = fileSize(app.document);
    // The selected tile must lie whole inside the file from baseOffset on, or nothing more is
    // restored.
    if (tileBytes <= 0 || view.selected < base || view.selected + tileBytes > size) {
        return;
    }
    const std::int64_t unit = tileBytes * blockSize(m.view.order()).tiles();
    const std::int64_t page = pageBytes(m.view.shape(), static_cast<std::int32_t>(tileBytes));
    // Example: baseOffset 0, 32-byte tiles, one-tile blocks and a 4 by 4 page of 512 bytes. A
    // start of 1024 and a selection of 1120 pass, and the slot is index (1120 - 1024) / 32 = 3.
    if (view.start >= base && (view.start - base) % unit == 0 && view.start <= view.selected &&
        view.selected < view.start + page && (view.selected - view.start) % tileBytes == 0) {
        showViewFrom(
            app, view.start,
            slotOfIndex(static_cast<std::int32_t>((view.selected - view.start) / tileBytes),
                        m.view.shape()));
        return;
    }
    // A start that no longer fits this shape is dropped, and the page holding the selection is
    // shown instead.
    showOffset(app, view.selected);
}

void showSlotInSight(Application& app, Selection slot)
{
    const Tile* first = app.main.view.tileAt(0, 0);
    if (!app.document.fileLoaded || !app.canDraw() || first == nullptr) {
        return;
    }
    // Keeps the same start; showViewFrom scrolls the columns to bring the slot into sight.
    showViewFrom(app, first->startOffset, slot);
}

void scrollColumns(Application& app, int code)
{
    MainWindowState& m = app.main;
    TileView& view = m.view;
    const std::int32_t shown = view.shownColumns();
    const std::int32_t now = view.firstColumn();
    std::int32_t wanted = now;
    switch (code) {
    case platform::ScrollCode::LineUp:
        wanted = now - 1;
        break;
    case platform::ScrollCode::LineDown:
        wanted = now + 1;
        break;
    case platform::ScrollCode::PageUp:
        wanted = now - shown;
        break;
    case platform::ScrollCode::PageDown:
        wanted = now + shown;
        break;
    case platform::ScrollCode::ThumbTrack:
    case platform::ScrollCode::ThumbPosition:
        wanted = app.platform.scrollPosition(m.window, B::columnBar);
        break;
    case platform::ScrollCode::Top:
        wanted = 0;
        break;
    case platform::ScrollCode::Bottom:
        // Past the last first column; the value setFirstColumn leaves, read back below, is what
        // counts.
        wanted = view.columns();
        break;
    default:
        return;
    }
    view.setFirstColumn(wanted);
    if (view.firstColumn() == now) {
        // A drag past the end leaves the thumb where the columns are.
        app.platform.scrollSetPosition(m.window, B::columnBar, now, true);
        return;
    }
    const Tile* first = view.tileAt(0, 0);
    // With no file, no drawing or no tiles, the thumb still follows the new first column, and the
    // window is repainted only if it can be drawn.
    if (!app.document.fileLoaded || !app.canDraw() || first == nullptr) {
        app.platform.scrollSetPosition(m.window, B::columnBar, view.firstColumn(), true);
        if (app.canDraw()) {
            app.platform.redrawWindow(m.window);
        }
        return;
    }
    const Selection selected = view.selected;
    // The selection stays in its row and moves into the shown columns: with first 6 and five shown
    // it stays within 6 .. 10, so column 3 becomes 6.
    const std::int32_t column =
        std::clamp(selected.column, view.firstColumn(), view.firstColumn() + shown - 1);
    showViewFrom(app, first->startOffset, {selected.row, column});
}

void scrollViewTo(Application& app, int position)
{
    if (!app.document.fileLoaded || !app.canDraw()) {
        return;
    }
    MainWindowState& m = app.main;
    const std::int32_t tileBytes = viewSource(app).tileBytes();
    const std::int64_t page = pageBytes(m.view.shape(), tileBytes);
    if (page <= 0) {
        return;
    }
    // Position k names the page that holds baseOffset + (k - 1) pages, as scrollPositionFor
    // counts them: page starts are whole rows from baseOffset.
    const std::int64_t size = fileSize(app.document);
    // Positions 0 and 1 both name the first page. Example: baseOffset 16 with 512-byte pages puts
    // position 3 at 16 + 2 * 512 = 1040.
    std::int64_t start = app.document.baseOffset + std::max(position - 1, 0) * page;
    if (start >= size) {
        return;
    }
    const Tile* first = m.view.tileAt(0, 0);
    // Already at that page: nothing to redraw.
    if (first != nullptr && first->startOffset == start) {
        return;
    }
    // The selected slot is kept, or the top-left one when none is selected; showViewFrom falls
    // back when the new page leaves that slot empty.
    const Selection slot = m.view.selected.row >= 0 ? m.view.selected : Selection{0, 0};
    showViewFrom(app, static_cast<std::int32_t>(start), slot);
}

void wheelView(Application& app, int notches, unsigned modifiers)
{
    if (notches == 0) {
        return;
    }
    // Control with the wheel zooms one step per notch, even with no file open.
    if ((modifiers & platform::KeyModifier::Control) != 0) {
        setZoom(app, app.main.viewLook.zoom + notches);
        return;
    }
    if (!app.document.fileLoaded || !app.canDraw()) {
        return;
    }
    const bool pages = (modifiers & platform::KeyModifier::Shift) != 0;
    // Positive notches scroll up. With Shift each notch is one page, else three lines: -2 notches
    // without Shift make six line-down steps, each a full scrollView.
    const int code = notches > 0 ? (pages ? ScrollCode::pageUp : ScrollCode::lineUp)
                                 : (pages ? ScrollCode::pageDown : ScrollCode::lineDown);
    const int steps = (notches > 0 ? notches : -notches) * (pages ? 1 : 3);
    for (int k = 0; k < steps; ++k) {
        scrollView(app, code);
    }
}

} // namespace tess
