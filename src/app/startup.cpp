/*
 * Takes the program from launch to exit: runApplication sets the process-wide values, loads a file
 * the command line names, creates the main window and runs the message loop. The file is loaded
 * while no window exists yet, so any question asked then has no owner. joinArguments and
 * commandLinePath turn argv into the single path that step opens.
 */
#include "app/startup.h"

#include "app/application.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "core/shortcut.h"
#include "document/rom_file.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "tiles/tile_format.h"

namespace tess {

namespace {

constexpr std::size_t maxPathLength = 260;

constexpr const char* linkQuestion =
    "You are trying to open a link file.\nClick on Yes if you want to open the file linked "
    "to,\nor click on No if you want to open the link file itself.\nChoose Cancel if you want to "
    "abort opening.";

// Only a load that succeeds changes the current file's name and loaded flag; after a failure both
// keep what they held.
void loadNamedFile(Application& app, const std::string& path)
{
    if (loadFile(app.document, app.platform, path)) {
        app.document.currentFileName = path;
        app.document.fileLoaded = true;
    }
}

} // namespace

std::string joinArguments(int argc, const char* const* argv)
{
    std::string text;
    // Starts at 1 to leave out the program's name: {"tess", "my", "file.rom"} gives "my file.rom".
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            text += ' ';
        }
        text += argv[i];
    }
    return text;
}

std::string commandLinePath(std::string_view commandLine)
{
    std::string path;
    // The cut comes before the quotes are dropped, so quotes count toward the 260; "\"a b.rom\""
    // gives a b.rom.
    for (char c : commandLine.substr(0, maxPathLength)) {
        if (c != '"') {
            path += c;
        }
    }
    return path;
}

void initProcessValues(Application& app)
{
    platform::Platform& p = app.platform;
    app.process.programDirectory = p.programDirectory();
    app.process.windowsDirectory = p.systemDirectory();
    app.palettes.entries.release();
    fillDefaultPalette(app.palettes.entries);
    // Worked out after the defaults are filled, so the colours come from them and from the default
    // format's colour count.
    app.palette =
        coloursFor(app.palettes.entries, app.palettes.choice, defaultPixelFormat.colourCount);
    app.main.painting.leftIndex = 0;
    app.main.painting.rightIndex = 1;
    app.process.browserName.assign(defaultBrowserName.data());
    app.canvas.canvasRect = Rect{};
}

void openCommandLineFile(Application& app, std::string_view commandLine)
{
    if (commandLine.empty()) {
        return;
    }
    const std::string path = commandLinePath(commandLine);
    // A shortcut whose target is gone cannot be resolved: it opens as the plain file it is.
    const std::optional<std::string> target = resolveShortcutFile(path);
    // A path that is no shortcut at all also goes straight to loading, without the question.
    if (!target || !fileExists(*target)) {
        loadNamedFile(app, path);
        return;
    }
    // No window exists yet, so the question has no owner.
    switch (app.platform.messageBox(platform::noWindow, linkQuestion, "Bytewrangler",
                                    platform::MessageButtons::YesNoCancel,
                                    platform::MessageIcon::Question)) {
    case platform::DialogResult::Yes:
        loadNamedFile(app, *target);
        break;
    case platform::DialogResult::No:
        loadNamedFile(app, path);
        break;
    // Cancel, or any other answer, loads nothing.
    default:
        break;
    }
}

const platform::AcceleratorTable* loadAccelerators(platform::Platform& platform, int id)
{
    const platform::AcceleratorTable* table = resources::acceleratorTable(id);
    if (table == nullptr) {
        platform.messageBox(platform::noWindow, "NULL", "ERROR", platform::MessageButtons::Ok,
                            platform::MessageIcon::Error);
    }
    return table;
}

int runApplication(Application& app, std::string_view commandLine)
{
    initProcessValues(app);
    openCommandLineFile(app, commandLine);

    const platform::WindowHandle window = createMainWindow(app);
    // Stored before the check, so mainWindow stays noWindow when creation failed.
    app.process.mainWindow = window;
    if (window == platform::noWindow) {
        app.platform.messageBox(platform::noWindow, "The main window could not be created.",
                                "ERROR", platform::MessageButtons::Ok,
                                platform::MessageIcon::Error);
        return 1;
    }
    const platform::AcceleratorTable* accelerators =
        loadAccelerators(app.platform, resources::acceleratorTableId);
    // A missing table is passed on as null after the message loadAccelerators showed.
    app.platform.runMessageLoop(window, accelerators);
    // An open Layout Canvas goes with the main window.
    app.platform.destroyWindow(window);
    return 0;
}

int run(platform::Platform& platform, std::string_view commandLine)
{
    Application app(platform);
    return runApplication(app, commandLine);
}

} // namespace tess
