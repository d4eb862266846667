/*
 * Runs the shared exit. When edits are unsaved it first asks for confirmation. It then remembers
 * the file's view and frees the tiles, the editor and the palette panel. Finally it stores the
 * window placement in the preferences and posts the quit message.
 */
#include "app/application.h"
#include "app/file_commands.h"
#include "app/preferences.h"
#include "app/view_layout.h"

namespace tess {

bool confirmExit(Application& app, platform::WindowHandle window)
{
    platform::Platform& p = app.platform;
    // Enter answers No: a key pressed out of habit keeps the work.
    if (app.document.fileModified &&
        p.messageBox(window, "You have not saved your changes! Discard them and exit anyway?",
                     "Notice:", platform::MessageButtons::YesNo, platform::MessageIcon::Question,
                     platform::MessageDefault::Second) != platform::DialogResult::Yes) {
        return false;
    }
    MainWindowState& m = app.main;
    rememberFileView(app);
    if (app.document.fileLoaded) {
        m.view.release();
    }
    m.editor.reset();
    m.palettePanel.reset();

    // The restored placement, also when the window is minimised or maximised.
    const Rect normal = p.normalRect(window);
    app.preferences.windowX = normal.left;
    app.preferences.windowY = normal.top;
    app.preferences.windowWidth = normal.width();
    app.preferences.windowHeight = normal.height();
    app.preferences.windowMaximized = p.isMaximized(window);
    savePreferences(app, window);

    // Quit is posted last, after the preferences have been saved.
    p.postQuit(0);
    return true;
}

void exitCommand(Application& app, platform::WindowHandle window)
{
    if (confirmExit(app, window)) {
        // The main window's drawing surface is given up only when the exit goes ahead.
        releaseMainSurface(app);
    }
}

void releaseMainSurface(Application& app)
{
    if (app.main.mainDc != nullptr) {
        app.main.mainDc->release();
        // Cleared so that a second call does nothing.
        app.main.mainDc = nullptr;
    }
}

} // namespace tess
