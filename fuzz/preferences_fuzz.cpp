// Feeds arbitrary texts to the preferences the program reads at start-up, as a damaged or
// hand-edited preferences file gives them: the palette remembered for the file opened (its source
// text, row and quarter), the recent files and the window places. The program then starts on the
// scripted platform with a small file named on its command line, shows the File menu (the recent
// files) and opens the Palette window and the Layout Canvas (their places). Whatever the texts, it
// shows all 256 entries of a palette, and a palette read from the file lies inside it.
//
// The input is lines: each line is the value of the next name in `names`. A name starting with
// "i" or ending in "X" or "Y" is a number, read from its line in decimal; a line that is no number
// is stored as text, which the program reads as a value of the wrong kind.
#include "app/application.h"
#include "app/main_window.h"
#include "app/palette_commands.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "platform/scripted/scripted_platform.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace {

using tess::platform::ScriptedPlatform;

constexpr std::string_view names[] = {
    "PaletteSource1", "iPaletteRow1", "iPaletteQuarter1", "iPaletteCount", "PaletteFile2",
    "PaletteSource2", "iPaletteRow2", "iMRU_count",       "MRU_File1",     "MRU_File2",
    "MRU_File9",      "iWindowX",     "iWindowY",         "iWindowWidth",  "iWindowHeight",
    "LayoutX",        "LayoutY",      "PaletteX",         "PaletteY",      "iOffsetMode",
    "BrowserName",
};

// The file the program opens: 4 KiB, its name the one the remembered palette is kept for.
std::string romPath;

bool isNumberName(std::string_view name)
{
    return name.starts_with('i') || name.ends_with('X') || name.ends_with('Y');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A private home: start-up makes the program's folders there.
    char folder[] = "/tmp/tessarine-preferences-fuzz.XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::abort();
    }
    const std::string home = folder;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    romPath = home + "/rom.bin";
    std::FILE* rom = std::fopen(romPath.c_str(), "wb");
    if (rom == nullptr) {
        std::abort();
    }
    for (int i = 0; i < 4096; ++i) {
        std::fputc(i * 7 & 0xFF, rom);
    }
    std::fclose(rom);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    ScriptedPlatform platform;
    auto& key = platform.settings[tess::preferencesKeyPath(0)];
    key["PaletteFile1"] = {false, tess::fullPathOf(romPath), 0};
    for (const std::string_view name : names) {
        if (input.empty()) {
            break;
        }
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        ScriptedPlatform::StoredValue value{false, std::string(line), 0};
        if (isNumberName(name)) {
            std::int64_t number = 0;
            const auto [at, error] =
                std::from_chars(line.data(), line.data() + line.size(), number);
            if (error == std::errc() && at == line.data() + line.size()) {
                value = {true, "", static_cast<std::uint32_t>(number)};
            }
        }
        key[std::string(name)] = value;
    }

    tess::Application app(platform);
    // The header-length dialog is closed with OK.
    platform.modalScripts.push_back([](ScriptedPlatform& p, tess::platform::WindowHandle dialog) {
        p.sendMessage(dialog, tess::platform::Message::command(tess::resources::DialogControl::ok));
    });
    tess::initProcessValues(app);
    tess::openCommandLineFile(app, romPath);
    const tess::platform::WindowHandle window = tess::createMainWindow(app);
    if (window == tess::platform::noWindow) {
        return 0;
    }
    app.process.mainWindow = window;
    if (app.palettes.entries.size() != tess::fullPaletteSize) {
        std::abort();
    }
    const tess::PaletteSource& source = app.palettes.source;
    if (source.kind == tess::PaletteSource::Kind::Rom &&
        (source.offset < 0 || source.count < 1 || source.firstEntry < 0 ||
         source.offset > app.document.rom.size() ||
         source.count > (app.document.rom.size() - source.offset) / 2 ||
         source.count > tess::fullPaletteSize - source.firstEntry)) {
        std::abort();
    }

    // The File menu lists the recent files; the Palette window and the Layout Canvas open where
    // the preferences put them.
    tess::platform::Message popup =
        tess::platform::Message::of(tess::platform::Message::Type::InitMenuPopup);
    popup.menu = platform.menus().subMenu(platform.windowMenu(window), 0);
    popup.index = 0;
    platform.sendMessage(window, popup);
    tess::togglePaletteWindowCommand(app);
    platform.sendMessage(window,
                         tess::platform::Message::command(tess::resources::Command::toggleCanvas));
    platform.destroyWindow(window);
    return 0;
}
