#pragma once

#include "platform/message.h"

#include <cstdint>

namespace tess {

struct Application;

// The main window's procedure: every message of the window arrives here and goes to the part of
// the program that owns it. Returns the dialog procedure's answer.
std::intptr_t mainWindowProcedure(Application& app, platform::WindowHandle window,
                                  const platform::Message& message);

// Creates the main window from its template; its initialisation runs inside. noWindow when the
// window could not be made.
platform::WindowHandle createMainWindow(Application& app);

// --- the procedure's parts, one file each ---

// Initialisation, with the fixed layout (main_window_init.cpp).
void initMainWindow(Application& app, platform::WindowHandle window);
void layoutMainWindow(Application& app);
// Keeps the client area's and the controls' places as the template made them.
void rememberTemplateLayout(Application& app);
// After the window's size changed: the layout again, the editor and panel moved, the view
// reshaped and everything drawn.
void resizeMainWindow(Application& app);
// Rebuilds the editor (tile size's shape, blank) and the palette panel (current format).
void rebuildEditorAndPanel(Application& app);
// Rebuilds the palette panel for the current format; the mouse buttons paint with entries 0
// and 1 again, as the panel shows.
void rebuildPalettePanel(Application& app);
// The same with the current colours, keeping the painting indices (after the colours changed).
void placePalettePanel(Application& app);

// Painting: the editor, the palette panel, then the view while a file is open
// (main_window_paint.cpp).
void paintMainWindow(Application& app);
void drawEditor(Application& app);
void drawPalettePanel(Application& app);

// Closing with the close box (main_window_close.cpp).
void closeMainWindow(Application& app, platform::WindowHandle window);

// Graying and checking the items of a pop-up that opens (menu_state.cpp).
void updateMenuState(Application& app, const platform::Message& message);

// Mouse presses, moves and releases (main_window_mouse.cpp).
void routeMainWindowMouse(Application& app, const platform::Message& message);
// Ends a paint stroke under way, making it a step of the history; a command that comes while a
// button is still down (a key, say) ends it first, so steps never interleave.
void endPaintStroke(Application& app);

} // namespace tess
