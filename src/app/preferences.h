#pragma once

#include "platform/message.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tess {

struct Application;

namespace platform {
class MenuStore;
}

// The recent-files list and the main window's remembered placement. The other preferences live
// with the values they set: the browser name (ProcessValues), the offset mode (Document) and the
// canvas position (CanvasState).
struct Preferences {
    static constexpr int slotCount = 9;
    static constexpr std::size_t maxPathLength = 260; // a slot holds at most this many characters

    int instanceNumber = 0;
    std::array<std::string, slotCount> recentFiles; // slot 1 (the most recent) at index 0
    int recentFileCount = 0;
    std::int32_t windowX = 0;
    std::int32_t windowY = 0;
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;
    bool windowMaximized = false;
};

// The browser the About box opens the homepage with, unless the preferences name another. Empty:
// the address is opened as it is, in the system's default browser (Windows).
#ifdef _WIN32
constexpr std::string_view defaultBrowserName = "";
#else
constexpr std::string_view defaultBrowserName = "xdg-open";
#endif

// The settings key of this instance: "Software\Tessarine\1.0\" and the instance number.
std::string preferencesKeyPath(int instanceNumber);

// Counts the top-level windows of the class "Tessarine wndclass" into instanceNumber.
void countInstances(Application& app);

// Puts "dummy1" .. "dummy9" in the slots and sets the count to 0.
void resetRecentFiles(Preferences& preferences);

// Reads every value of this instance's key; on the first run (no key) shows the notice and writes
// the current values. A value that cannot be read keeps its current setting (a text slot gets its
// default or placeholder).
void loadPreferences(Application& app, platform::WindowHandle owner);

// Writes every value; says so when the key cannot be created or written.
void savePreferences(Application& app, platform::WindowHandle owner);

// Moves the current file's name to the front of the list, then saves.
void addRecentFile(Application& app, platform::WindowHandle owner);

// Tells the user that slot `slot` (1 .. count) cannot be opened, drops it, then saves.
void removeRecentFile(Application& app, platform::WindowHandle owner, int slot);

// Rebuilds the "Recent &Files" pop-up (position 10 of the File menu) from the list.
void fillRecentFilesMenu(platform::MenuStore& menus, platform::MenuHandle fileMenu,
                         const Preferences& preferences);

} // namespace tess
