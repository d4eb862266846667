#pragma once

#include "app_fixture.h"
#include "support/test_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tess::test {

// A program with a file opened from the command line: the header-length dialog is answered by a
// script, then the window shows the file in 2 colours, 8x8 (8 bytes a tile, 1200 a page).
class ViewTest : public AppTest {
  protected:
    using Selection = tess::Selection;
    static constexpr int tileBytes = 8;
    static constexpr int pageBytes = 1200;

    // Byte i of the file is i's low byte, so every tile differs from its neighbours.
    static std::vector<std::uint8_t> counting(std::size_t size)
    {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
        }
        return bytes;
    }

    // Answers the next header-length dialog: "Snes - 512 bytes", or the custom text.
    void answerHeader(const std::string* custom = nullptr)
    {
        const std::string text = custom != nullptr ? *custom : std::string();
        const bool useCustom = custom != nullptr;
        platform.modalScripts.push_back(
            [text, useCustom](platform::ScriptedPlatform& p, platform::WindowHandle dialog) {
                if (useCustom) {
                    p.checkButton(dialog, resources::DialogControl::first, false);
                    p.checkButton(dialog, resources::DialogControl::second, true);
                    p.setControlText(dialog, resources::DialogControl::edit, text);
                }
                p.sendMessage(dialog, platform::Message::command(resources::DialogControl::ok));
            });
    }

    void openWith(const std::vector<std::uint8_t>& bytes, const std::string* custom = nullptr)
    {
        seedPreferences();
        path = dir.file("rom.bin");
        writeBytes(path, bytes);
        answerHeader(custom);
        start(path);
    }

    // Runs the scroll code as the scroll bar would send it.
    void scroll(int code) { send(platform::Message::vscroll(code, 1020)); }
    int scrollPos() { return platform.scrollPosition(window, resources::MainControl::scrollBar); }
    std::string status() { return platform.controlText(window, resources::MainControl::status); }
    const TileView& view() { return app.main.view; }
    std::int32_t viewStart() { return view().tileAt(0, 0)->startOffset; }
    Selection selected() { return view().selected; }
    void click(int x, int y) { mouse(Type::LButtonDown, x, y); }

    TempDir dir;
    std::string path;
};

} // namespace tess::test
