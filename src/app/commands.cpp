#include "app/commands.h"

#include "app/application.h"
#include "app/canvas_commands.h"
#include "app/editor_commands.h"
#include "app/file_commands.h"
#include "app/format_change.h"
#include "app/help_commands.h"
#include "app/view_commands.h"
#include "resources/resource_ids.h"

namespace tess {

namespace {

namespace B = resources::MainControl;
namespace C = resources::Command;

struct Route {
    int id;
    CommandAction action;
};

// Menu items, keys and buttons. A menu item with a button runs exactly the button's action.
constexpr Route routes[] = {
    {C::open, CommandAction::Open},
    {B::open, CommandAction::Open},
    {C::revert, CommandAction::Revert},
    {C::close, CommandAction::Close},
    {C::save, CommandAction::Save},
    {C::saveAs, CommandAction::SaveAs},
    {B::saveAs, CommandAction::SaveAs},
    {C::importBmp, CommandAction::ImportBmp},
    {B::importBmp, CommandAction::ImportBmp},
    {C::exportBmp, CommandAction::ExportBmp},
    {B::exportBmp, CommandAction::ExportBmp},
    {C::exit, CommandAction::Exit},
    {C::exitButton, CommandAction::Exit},
    {C::cut, CommandAction::Cut},
    {B::cut, CommandAction::Cut},
    {C::copy, CommandAction::Copy},
    {B::copy, CommandAction::Copy},
    {C::paste, CommandAction::Paste},
    {B::paste, CommandAction::Paste},
    {C::clear, CommandAction::Clear},
    {B::clear, CommandAction::Clear},
    {C::extract, CommandAction::Extract},
    {B::extract, CommandAction::Extract},
    {C::insert, CommandAction::Insert},
    {B::insert, CommandAction::Insert},
    {C::extractToCanvas, CommandAction::ExtractToCanvas},
    {C::insertFromCanvas, CommandAction::InsertFromCanvas},
    {C::jump, CommandAction::Jump},
    {B::gotoButton, CommandAction::Jump},
    {C::flip, CommandAction::Flip},
    {B::flip, CommandAction::Flip},
    {C::mirror, CommandAction::Mirror},
    {B::mirror, CommandAction::Mirror},
    {C::shiftUp, CommandAction::ShiftUp},
    {B::up, CommandAction::ShiftUp},
    {C::shiftDown, CommandAction::ShiftDown},
    {B::down, CommandAction::ShiftDown},
    {C::shiftRight, CommandAction::ShiftRight},
    {B::right, CommandAction::ShiftRight},
    {C::shiftLeft, CommandAction::ShiftLeft},
    {B::left, CommandAction::ShiftLeft},
    {C::offsetMode, CommandAction::OffsetMode},
    {C::toggleCanvas, CommandAction::ToggleCanvas},
    {C::cursorLeft, CommandAction::CursorLeft},
    {C::keyCursorLeft, CommandAction::CursorLeft},
    {C::cursorRight, CommandAction::CursorRight},
    {C::keyCursorRight, CommandAction::CursorRight},
    {C::cursorUp, CommandAction::CursorUp},
    {C::keyCursorUp, CommandAction::CursorUp},
    {C::cursorDown, CommandAction::CursorDown},
    {C::keyCursorDown, CommandAction::CursorDown},
    {C::pageUp, CommandAction::PageUp},
    {C::keyPageUp, CommandAction::PageUp},
    {C::pageDown, CommandAction::PageDown},
    {C::keyPageDown, CommandAction::PageDown},
    {C::help, CommandAction::Help},
    {C::about, CommandAction::About},
};

} // namespace

CommandAction commandAction(int id, int notification)
{
    if (id == B::formatCombo || id == B::tileSizeCombo) {
        if (notification != platform::Notify::SelectionChange) {
            return CommandAction::None;
        }
        return id == B::formatCombo ? CommandAction::ChangePixelFormat
                                    : CommandAction::ChangeTileSize;
    }
    if (id >= C::recentFileFirst && id <= C::recentFileLast) {
        return CommandAction::OpenRecent;
    }
    for (const Route& route : routes) {
        if (route.id == id) {
            return route.action;
        }
    }
    return CommandAction::None;
}

bool actionNeedsFile(CommandAction action)
{
    switch (action) {
    case CommandAction::Extract:
    case CommandAction::Insert:
    case CommandAction::CursorUp:
    case CommandAction::CursorDown:
    case CommandAction::CursorLeft:
    case CommandAction::CursorRight:
    case CommandAction::PageUp:
    case CommandAction::PageDown:
    case CommandAction::Revert:
    case CommandAction::Close:
    case CommandAction::Save:
        return true;
    default:
        return false;
    }
}

void commandHandler(Application& app, const platform::Message& message,
                    platform::WindowHandle window)
{
    const CommandAction action = commandAction(message.id, message.notification);
    if (actionNeedsFile(action) && !app.document.fileLoaded) {
        return;
    }
    switch (action) {
    case CommandAction::None:
        break;
    case CommandAction::Open:
        openCommand(app);
        break;
    case CommandAction::OpenRecent:
        openRecentFileCommand(app, message.id - C::recentFileFirst + 1);
        break;
    case CommandAction::Revert:
        revertCommand(app);
        break;
    case CommandAction::Close:
        closeCommand(app);
        break;
    case CommandAction::Save:
        saveCommand(app);
        break;
    case CommandAction::SaveAs:
        saveAsCommand(app);
        break;
    case CommandAction::ImportBmp:
        importEditorCommand(app);
        break;
    case CommandAction::ExportBmp:
        exportEditorCommand(app);
        break;
    case CommandAction::Exit:
        exitCommand(app, window);
        break;
    case CommandAction::Cut:
        cutCommand(app);
        break;
    case CommandAction::Copy:
        copyCommand(app);
        break;
    case CommandAction::Paste:
        pasteCommand(app);
        break;
    case CommandAction::Clear:
        transformEditor(app, EditorTransform::Clear);
        break;
    case CommandAction::Flip:
        transformEditor(app, EditorTransform::Flip);
        break;
    case CommandAction::Mirror:
        transformEditor(app, EditorTransform::Mirror);
        break;
    case CommandAction::ShiftUp:
        transformEditor(app, EditorTransform::ShiftUp);
        break;
    case CommandAction::ShiftDown:
        transformEditor(app, EditorTransform::ShiftDown);
        break;
    case CommandAction::ShiftLeft:
        transformEditor(app, EditorTransform::ShiftLeft);
        break;
    case CommandAction::ShiftRight:
        transformEditor(app, EditorTransform::ShiftRight);
        break;
    case CommandAction::Extract:
        extractCommand(app);
        break;
    case CommandAction::Insert:
        insertCommand(app);
        break;
    case CommandAction::ExtractToCanvas:
        extractToCanvasCommand(app);
        break;
    case CommandAction::InsertFromCanvas:
        insertFromCanvasCommand(app);
        break;
    case CommandAction::Jump:
        jumpCommand(app);
        break;
    case CommandAction::OffsetMode:
        offsetModeCommand(app);
        break;
    case CommandAction::ToggleCanvas:
        toggleLayoutCanvasCommand(app);
        break;
    case CommandAction::CursorUp:
        cursorUpCommand(app);
        break;
    case CommandAction::CursorDown:
        cursorDownCommand(app);
        break;
    case CommandAction::CursorLeft:
        cursorLeftCommand(app);
        break;
    case CommandAction::CursorRight:
        cursorRightCommand(app);
        break;
    case CommandAction::PageUp:
        pageUpCommand(app);
        break;
    case CommandAction::PageDown:
        pageDownCommand(app);
        break;
    case CommandAction::Help:
        helpCommand(app);
        break;
    case CommandAction::About:
        aboutCommand(app);
        break;
    case CommandAction::ChangePixelFormat:
        changePixelFormat(app);
        break;
    case CommandAction::ChangeTileSize:
        changeTileSize(app);
        break;
    }
}

} // namespace tess
