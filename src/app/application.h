#pragma once

#include "app/main_window_state.h"
#include "app/palette_state.h"
#include "app/preferences.h"
#include "app/process_values.h"
#include "core/undo_history.h"
#include "document/document.h"
#include "platform/platform.h"
#include "surfaces/canvas_state.h"
#include "tiles/palette.h"

namespace tess {

// The version of the file's bytes the buffer holds, and the one the file on disk has.
struct FileVersions {
    std::uint64_t current = 0;
    std::uint64_t saved = 0;
    std::uint64_t next = 1;
};

// The running program: every long-lived object it has, owned in one place so that each test
// starts from a fresh one.
struct Application {
    explicit Application(platform::Platform& p) : platform(p) {}
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    platform::Platform& platform;
    Document document;
    // The loaded palette, and `palette`: the colours the current format draws with (its row of
    // the loaded palette, or all of it for the 256-colour formats).
    PaletteState palettes;
    Palette palette;
    ProcessValues process;
    // The steps the user can undo and redo (kept before the windows' state, which may end a
    // paint stroke into it as it goes), and which version of the file's bytes the buffer holds:
    // every step that writes into the file makes a new one, and undo and redo go back and forth
    // between them.
    UndoHistory history;
    FileVersions fileVersions;
    MainWindowState main;
    Preferences preferences;
    CanvasState canvas;

    // Drawing on the main window; only while its surface is held (see MainWindowState::mainDc).
    DrawTarget mainTarget() { return {platform, *main.mainDc, palette}; }
    bool canDraw() const { return main.mainDc != nullptr; }
};

} // namespace tess
