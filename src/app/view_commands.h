#pragma once

#include "surfaces/tile_view.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tess {

struct Application;

// What the view decodes from now: the document, the palette, the current format and tile size.
ViewSource viewSource(Application& app);
// The main window's status line.
StatusLine statusLine(Application& app);

// Shows the file in the window: a blank editor of the tile size, the palette panel of the format,
// the view from baseOffset with the scroll bar at its start, and tile (0, 0) selected.
void presentFileInWindow(Application& app);

// The tile view's part of the main window: scrolling, selecting and moving tiles between the view
// and the editor, the cursor and page keys.
void scrollView(Application& app, int code);
// A left press on the view area that no editor cell took (only while a file is open).
void selectViewTileAt(Application& app, int x, int y);

void extractCommand(Application& app);
void insertCommand(Application& app);
void cursorUpCommand(Application& app);
void cursorDownCommand(Application& app);
void cursorLeftCommand(Application& app);
void cursorRightCommand(Application& app);
void pageUpCommand(Application& app);
void pageDownCommand(Application& app);
void jumpCommand(Application& app);
// The file offset a text typed as in the "Jump to" dialog names: plain or a SNES address as the
// offset mode reads it (in LoROM and HiROM also "$BB:AAAA"), or with "+" or "-" counted from the
// selected tile; at most the file's size. Nothing, with `error` set to the box's text, when it
// names none.
std::optional<std::int64_t> typedOffsetTarget(Application& app, std::string_view text,
                                              const char*& error);
void offsetModeCommand(Application& app);

} // namespace tess
