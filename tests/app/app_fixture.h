#pragma once

#include "app/application.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "platform/scripted/scripted_platform.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace tess::test {

// A tile's pixel set to a palette index, as test set-up (not an edit of the user's).
inline void setPixelIndex(Tile& tile, std::int32_t row, std::int32_t column, int index)
{
    Picture picture = tile.picture();
    picture.set(row, column, static_cast<std::uint8_t>(index));
    tile.setPicture(picture);
}

// A fresh program on the scripted platform, started up to the end of the main window's creation
// (the message loop is not run; tests send the window its messages themselves).
class AppTest : public ::testing::Test {
  protected:
    using Message = platform::Message;
    using Type = platform::Message::Type;

    // Writes a key for instance 0 holding the defaults, so that starting is not a first run.
    void seedPreferences()
    {
        Application seed(platform);
        seed.process.browserName.assign("xdg-open");
        resetRecentFiles(seed.preferences);
        savePreferences(seed, platform::noWindow);
        platform.messageBoxes.clear();
    }

    void start(std::string_view commandLine = "")
    {
        initProcessValues(app);
        openCommandLineFile(app, commandLine);
        window = createMainWindow(app);
        app.process.mainWindow = window;
        platform.accelerators = resources::acceleratorTable(resources::acceleratorTableId);
    }

    std::intptr_t send(const Message& message) { return platform.sendMessage(window, message); }
    std::intptr_t command(int id, int notification = 0)
    {
        return send(Message::command(id, notification));
    }
    std::intptr_t mouse(Type type, int x, int y) { return send(Message::mouse(type, x, y)); }
    void paint() { send(Message::of(Type::Paint)); }

    // Puts 1 KiB of set bits in the buffer and fills the view from baseOffset (512) in 2 colours,
    // so every view pixel is palette entry 1; no file is marked as loaded.
    void fillViewWithSetBits()
    {
        auto bytes = std::make_unique<std::uint8_t[]>(1024);
        std::fill_n(bytes.get(), 1024, std::uint8_t{0xFF});
        app.document.rom.replace(std::move(bytes), 1024);
        app.main.view.fill(app.document.baseOffset,
                           ViewSource{app.document, *formatFor(2), 0, TileDimensions{8, 8}});
    }

    // Picks a format in the format combo as the user does: the selection, then its change
    // notification.
    void chooseFormat(int index)
    {
        platform.comboSetSelection(window, resources::MainControl::formatCombo, index);
        command(resources::MainControl::formatCombo, platform::Notify::SelectionChange);
    }

    platform::Surface& surface() { return platform.surface(window); }
    platform::ScriptedPlatform::Window& win() { return *platform.window(window); }
    Colour entry(int index) const { return app.palette[index]; }
    void setEditorIndex(std::int32_t row, std::int32_t column, int index)
    {
        setPixelIndex(*app.main.editor, row, column, index);
    }
    // The colour the editor's pixel shows.
    Colour editorColour(std::int32_t row, std::int32_t column) const
    {
        return app.main.editor->colourAt(row, column, app.palette);
    }
    std::map<std::string, platform::ScriptedPlatform::StoredValue>& storedKey(int instance = 0)
    {
        return platform.settings[preferencesKeyPath(instance)];
    }

    // The pop-up of the menu bar at `index`, as the window's menu holds it.
    platform::MenuHandle popup(int index)
    {
        return platform.menus().subMenu(platform.windowMenu(window), index);
    }
    // Opens the pop-up at `index` as the user would.
    void openPopup(int index)
    {
        Message m = Message::of(Type::InitMenuPopup);
        m.menu = popup(index);
        m.index = index;
        send(m);
    }
    bool enabled(int commandId)
    {
        const auto* item = platform.menus().findItem(platform.windowMenu(window), commandId);
        EXPECT_NE(item, nullptr) << commandId;
        return item != nullptr && item->enabled;
    }

    platform::ScriptedPlatform platform;
    Application app{platform};
    platform::WindowHandle window = platform::noWindow;
};

} // namespace tess::test
