/*
 * Turns a command identifier (a menu item, a button, a key-only accelerator or a combo box) into
 * an action and runs it. A constant table holds one row per action with its identifiers, whether
 * it needs an open file, and its handler. commandAction maps an identifier and notification code
 * to an action, rowFor finds that action's row, and commandHandler joins the two: it looks the row
 * up, stops when the row needs a file and none is loaded, ends any paint stroke in progress, then
 * calls the handler. Small template and plain adapters give every handler the same signature so
 * all rows fit one table.
 */
#include "app/commands.h"

#include "app/application.h"
#include "app/canvas_commands.h"
#include "app/edit_step.h"
#include "app/editor_commands.h"
#include "app/file_commands.h"
#include "app/format_change.h"
#include "app/help_commands.h"
#include "app/main_window.h"
#include "app/palette_commands.h"
#include "app/view_commands.h"
#include "app/view_layout.h"
#include "resources/resource_ids.h"

namespace tess {

namespace {

namespace B = resources::MainControl;
namespace C = resources::Command;
using platform::Message;
using platform::WindowHandle;

using Handler = void (*)(Application&, const Message&, WindowHandle);

// One row per command: its menu (or key) identifier, the button and the key-only identifier that
// run the same action, whether it does nothing without an open file, and what it does.
struct CommandRow {
    // The key rowFor searches by and the value commandAction returns; rowFor takes the first row
    // holding it.
    CommandAction action;
    // Compared with every incoming identifier as it stands, with no zero test, unlike the next two
    // fields.
    int menuId;
    int buttonId; // 0: none
    int keyId;    // an accelerator's own identifier that no menu item has; 0: none
    // Tested in commandHandler against document.fileLoaded before the handler is called.
    bool needsFile;
    // Called with the message and window whatever the row; each adapter below drops the arguments
    // its command does not take.
    Handler run;
};

// Fixes the transform kind at compile time, so each editor transform row gets its own handler of
// the common signature.
template <EditorTransform kind> void transform(Application& app, const Message&, WindowHandle)
{
    transformEditor(app, kind);
}

// Wraps a command that takes only the application; the function is a template argument, so the
// table can stay constexpr.
template <void (*command)(Application&)> void plain(Application& app, const Message&, WindowHandle)
{
    command(app);
}

void openRecent(Application& app, const Message& message, WindowHandle)
{
    // Recent-file identifiers form a range from recentFileFirst, turned into a 1-based number:
    // recentFileFirst gives 1 and recentFileFirst + 2 gives 3.
    openRecentFileCommand(app, message.id - C::recentFileFirst + 1);
}

void exitProgram(Application& app, const Message&, WindowHandle window)
{
    // The only adapter here that passes the window on.
    exitCommand(app, window);
}

// Like transform, one instantiation per order, so each order row has its own handler.
template <TileOrder order> void orderTiles(Application& app, const Message&, WindowHandle)
{
    tileOrderCommand(app, order);
}

// The combo boxes and the recent files are matched by their own rules in commandAction; their
// rows carry the identifiers for completeness.
constexpr CommandRow commandTable[] = {
    {CommandAction::Open, C::open, B::open, 0, false, plain<openCommand>},
    {CommandAction::OpenRecent, C::recentFileFirst, 0, 0, false, openRecent},
    {CommandAction::Revert, C::revert, 0, 0, true, plain<revertCommand>},
    {CommandAction::Close, C::close, 0, 0, true, plain<closeCommand>},
    {CommandAction::Save, C::save, 0, 0, true, plain<saveCommand>},
    {CommandAction::SaveAs, C::saveAs, B::saveAs, 0, false, plain<saveAsCommand>},
    {CommandAction::ImportBmp, C::importBmp, B::importBmp, 0, false, plain<importEditorCommand>},
    {CommandAction::ExportBmp, C::exportBmp, B::exportBmp, 0, false, plain<exportEditorCommand>},
    {CommandAction::Exit, C::exit, C::exitButton, 0, false, exitProgram},
    {CommandAction::Undo, C::undo, 0, 0, false, plain<undoCommand>},
    {CommandAction::Redo, C::redo, 0, 0, false, plain<redoCommand>},
    {CommandAction::Cut, C::cut, B::cut, 0, false, plain<cutCommand>},
    {CommandAction::Copy, C::copy, B::copy, 0, false, plain<copyCommand>},
    {CommandAction::Paste, C::paste, B::paste, 0, false, plain<pasteCommand>},
    {CommandAction::Clear, C::clear, B::clear, 0, false, transform<EditorTransform::Clear>},
    {CommandAction::Flip, C::flip, B::flip, 0, false, transform<EditorTransform::Flip>},
    {CommandAction::Mirror, C::mirror, B::mirror, 0, false, transform<EditorTransform::Mirror>},
    {CommandAction::ShiftUp, C::shiftUp, B::up, 0, false, transform<EditorTransform::ShiftUp>},
    {CommandAction::ShiftDown, C::shiftDown, B::down, 0, false,
     transform<EditorTransform::ShiftDown>},
    {CommandAction::ShiftLeft, C::shiftLeft, B::left, 0, false,
     transform<EditorTransform::ShiftLeft>},
    {CommandAction::ShiftRight, C::shiftRight, B::right, 0, false,
     transform<EditorTransform::ShiftRight>},
    {CommandAction::Extract, C::extract, B::extract, 0, true, plain<extractCommand>},
    {CommandAction::Insert, C::insert, B::insert, 0, true, plain<insertCommand>},
    {CommandAction::ExtractToCanvas, C::extractToCanvas, 0, 0, false,
     plain<extractToCanvasCommand>},
    {CommandAction::InsertFromCanvas, C::insertFromCanvas, 0, 0, false,
     plain<insertFromCanvasCommand>},
    {CommandAction::Jump, C::jump, B::gotoButton, 0, false, plain<jumpCommand>},
    {CommandAction::OffsetMode, C::offsetMode, 0, 0, false, plain<offsetModeCommand>},
    {CommandAction::ToggleCanvas, C::toggleCanvas, 0, 0, false, plain<toggleLayoutCanvasCommand>},
    {CommandAction::TogglePalette, C::togglePalette, 0, 0, false,
     plain<togglePaletteWindowCommand>},
    {CommandAction::LoadPalette, C::loadPalette, 0, 0, false, plain<loadPaletteCommand>},
    {CommandAction::PaletteFromFile, C::paletteFromFile, 0, 0, true, plain<paletteFromFileCommand>},
    {CommandAction::SavePalette, C::savePalette, 0, 0, false, plain<savePaletteCommand>},
    {CommandAction::CursorLeft, C::cursorLeft, 0, C::keyCursorLeft, true, plain<cursorLeftCommand>},
    {CommandAction::CursorRight, C::cursorRight, 0, C::keyCursorRight, true,
     plain<cursorRightCommand>},
    {CommandAction::CursorUp, C::cursorUp, 0, C::keyCursorUp, true, plain<cursorUpCommand>},
    {CommandAction::CursorDown, C::cursorDown, 0, C::keyCursorDown, true, plain<cursorDownCommand>},
    {CommandAction::PageUp, C::pageUp, 0, C::keyPageUp, true, plain<pageUpCommand>},
    {CommandAction::PageDown, C::pageDown, 0, C::keyPageDown, true, plain<pageDownCommand>},
    {CommandAction::Help, C::help, 0, 0, false, plain<helpCommand>},
    {CommandAction::About, C::about, 0, 0, false, plain<aboutCommand>},
    {CommandAction::ChangePixelFormat, B::formatCombo, 0, 0, false, plain<changePixelFormat>},
    {CommandAction::ChangeTileSize, B::tileSizeCombo, 0, 0, false, plain<changeTileSize>},
    {CommandAction::ZoomIn, C::zoomIn, 0, 0, false, plain<zoomInCommand>},
    {CommandAction::ZoomOut, C::zoomOut, 0, 0, false, plain<zoomOutCommand>},
    {CommandAction::ActualSize, C::actualSize, 0, 0, false, plain<actualSizeCommand>},
    {CommandAction::Columns, C::viewColumns, 0, 0, false, plain<columnsCommand>},
    {CommandAction::OrderRowByRow, C::orderRowByRow, 0, 0, false, orderTiles<TileOrder::RowByRow>},
    {CommandAction::OrderPairs, C::orderPairs, 0, 0, false, orderTiles<TileOrder::Pairs>},
    {CommandAction::OrderBlocks2x2, C::orderBlocks2x2, 0, 0, false,
     orderTiles<TileOrder::Blocks2x2>},
    {CommandAction::OrderBlocks4x4, C::orderBlocks4x4, 0, 0, false,
     orderTiles<TileOrder::Blocks4x4>},
    {CommandAction::TileGrid, C::tileGrid, 0, 0, false, plain<tileGridCommand>},
    {CommandAction::ViewHome, C::viewHome, 0, 0, true, plain<viewHomeCommand>},
    {CommandAction::ViewEnd, C::viewEnd, 0, 0, true, plain<viewEndCommand>},
};

const CommandRow* rowFor(CommandAction action)
{
    // Searched in table order, so the first row with the action is the one returned.
    for (const CommandRow& row : commandTable) {
        if (row.action == action) {
            return &row;
        }
    }
    // Returned for CommandAction::None and any action without a row; commandHandler then does
    // nothing and actionNeedsFile answers false.
    return nullptr;
}

} // namespace

CommandAction commandAction(int id, int notification)
{
    // The combo boxes act only on a selection change; every other identifier ignores the code.
    if (id == B::formatCombo || id == B::tileSizeCombo) {
        // Any other notification from a combo box, such as one sent while it opens, gives None and
        // so runs nothing.
        if (notification != platform::Notify::SelectionChange) {
            return CommandAction::None;
        }
        return id == B::formatCombo ? CommandAction::ChangePixelFormat
                                    : CommandAction::ChangeTileSize;
    }
    // Tested before the table, so every identifier in the range opens a recent file even though
    // only recentFileFirst has a row.
    if (id >= C::recentFileFirst && id <= C::recentFileLast) {
        return CommandAction::OpenRecent;
    }
    for (const CommandRow& row : commandTable) {
        // The first row whose menu, button or key identifier equals id wins; a zero id can still
        // match a zero menuId.
        if (row.menuId == id || (row.buttonId != 0 && row.buttonId == id) ||
            (row.keyId != 0 && row.keyId == id)) {
            return row.action;
        }
    }
    return CommandAction::None;
}

bool actionNeedsFile(CommandAction action)
{
    const CommandRow* row = rowFor(action);
    // Actions without a row report false.
    return row != nullptr && row->needsFile;
}

void commandHandler(Application& app, const platform::Message& message,
                    platform::WindowHandle window)
{
    // The identifier goes through commandAction and then rowFor, so an unmatched identifier or an
    // ignored combo notification stops here.
    const CommandRow* row = rowFor(commandAction(message.id, message.notification));
    if (row == nullptr) {
        return;
    }
    // Commands that need a file do nothing, silently, while none is open.
    if (row->needsFile && !app.document.fileLoaded) {
        // No message or beep: the command is dropped.
        return;
    }
    // Reached only for a known command that may run; the stroke in progress is ended before the
    // command changes anything, so the two are not mixed.
    endPaintStroke(app);
    // Every row's handler comes through this one call, after the file test and the stroke's end.
    row->run(app, message, window);
}

} // namespace tess
