#pragma once

namespace tess {

struct Application;

// The tile view's part of the main window: scrolling, selecting and moving tiles between the view
// and the editor, the cursor and page keys, jumping and the offset mode.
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
void offsetModeCommand(Application& app);

} // namespace tess
