#pragma once

#include "core/bstring.h"
#include "platform/message.h"

namespace tess {

struct Application;

// The main window's title while a file is open: "[" + name + "] - Tessarine".
BString windowTitleFor(const BString& fileName);

// The file commands of the menu and the buttons.
void openCommand(Application& app);
void openRecentFileCommand(Application& app, int slot); // slot 1 .. 9
void revertCommand(Application& app);
void closeCommand(Application& app);
void saveCommand(Application& app);
void saveAsCommand(Application& app);

// Asks about unsaved changes (without an owner window), then empties the document. False when the
// user kept the file.
bool closeDocument(Application& app);

// Shows a file that has just been opened: asks its header length and fills the editor, the
// palette panel and the view (also for the file named on the command line).
void presentOpenedFile(Application& app);

// The exit procedure of every way out of the program: asks about unsaved changes, releases the
// tiles, the editor and the palette panel, remembers the window's normal placement, saves the
// preferences and ends the message loop. False when the user chose to stay.
bool confirmExit(Application& app, platform::WindowHandle window);

// The Exit command (menu, Alt+F4 and identifier 1). The Layout Canvas is left to go with the main
// window.
void exitCommand(Application& app, platform::WindowHandle window);

// Gives up drawing on the main window once the exit goes ahead.
void releaseMainSurface(Application& app);

} // namespace tess
