#pragma once

#include "platform/message.h"

namespace tess {

struct Application;

// What a command identifier asks for. Menu items, their keys and the buttons that share an action
// map to the same one.
enum class CommandAction {
    None,
    Open,
    OpenRecent,
    Revert,
    Close,
    Save,
    SaveAs,
    ImportBmp,
    ExportBmp,
    Exit,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Clear,
    Flip,
    Mirror,
    ShiftUp,
    ShiftDown,
    ShiftLeft,
    ShiftRight,
    Extract,
    Insert,
    ExtractToCanvas,
    InsertFromCanvas,
    Jump,
    OffsetMode,
    ToggleCanvas,
    TogglePalette,
    LoadPalette,
    PaletteFromFile,
    SavePalette,
    CursorUp,
    CursorDown,
    CursorLeft,
    CursorRight,
    PageUp,
    PageDown,
    Help,
    About,
    ChangePixelFormat,
    ChangeTileSize,
    ZoomIn,
    ZoomOut,
    ActualSize,
    Columns,
    OrderRowByRow,
    OrderPairs,
    OrderBlocks2x2,
    OrderBlocks4x4,
    TileGrid,
    ViewHome,
    ViewEnd,
};

// The action of a command identifier with its notification code: the combo boxes act only on a
// selection change; every other identifier ignores the code; unknown identifiers ask for nothing.
CommandAction commandAction(int id, int notification);

// Whether the action does nothing, silently, while no file is open.
bool actionNeedsFile(CommandAction action);

// Every command of the main window: menu items, keys, buttons and the combo boxes.
void commandHandler(Application& app, const platform::Message& message,
                    platform::WindowHandle window);

} // namespace tess
