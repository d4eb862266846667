#pragma once

#include "app/main_window_state.h"
#include "app/preferences.h"
#include "app/process_values.h"
#include "core/undo_history.h"
#include "document/document.h"
#include "platform/platform.h"
#include "surfaces/canvas_state.h"
#include "tiles/palette.h"

namespace tess {

// The running program: every long-lived object it has, owned in one place so that each test
// starts from a fresh one.
struct Application {
    explicit Application(platform::Platform& p) : platform(p) {}
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    platform::Platform& platform;
    Document document;
    Palette palette;
    ProcessValues process;
    MainWindowState main;
    Preferences preferences;
    CanvasState canvas;
    // The steps the user can undo and redo, and the state of the history the file on disk has.
    UndoHistory history;
    std::uint64_t savedState = 0;

    // Drawing on the main window; only while its surface is held (see MainWindowState::mainDc).
    DrawTarget mainTarget() { return {platform, *main.mainDc, palette}; }
    bool canDraw() const { return main.mainDc != nullptr; }
};

} // namespace tess
