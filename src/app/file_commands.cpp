#include "app/file_commands.h"

#include "app/application.h"
#include "app/canvas_commands.h"
#include "app/edit_step.h"
#include "app/header_dialog.h"
#include "app/main_window.h"
#include "app/palette_commands.h"
#include "app/preferences.h"
#include "app/view_commands.h"
#include "app/view_layout.h"
#include "document/rom_file.h"
#include "resources/resource_ids.h"

namespace tess {

namespace {

using platform::DialogResult;
using platform::MessageButtons;
using platform::MessageIcon;

constexpr const char* programTitle = "Tessarine";
constexpr const char* emptyStatus = "Offset:\t\tBytes:";

bool askYesNo(Application& app, platform::WindowHandle owner, const char* question)
{
    return app.platform.messageBox(owner, question, "Notice:", MessageButtons::YesNo,
                                   MessageIcon::Question) == DialogResult::Yes;
}

void showTitle(Application& app)
{
    app.platform.setWindowText(app.main.window, windowTitleFor(app.document.currentFileName));
}

} // namespace

BString windowTitleFor(const BString& fileName)
{
    return "[" + fileName + "] - Tessarine";
}

void presentOpenedFile(Application& app)
{
    // File dialogs start beside the file being edited, until the user picks another folder.
    app.platform.setDialogFolder(folderOf(app.document.currentFileName.str()));
    addRecentFile(app, app.main.window);
    startNewHistory(app);
    showTitle(app);
    app.document.fileLoaded = true;
    // The colours this file was last seen in (the default ones when it has none), shown at once
    // by the windows that stay open.
    const std::string note = restoreFilePalette(app);
    refreshColours(app);
    redrawLayoutCanvas(app);
    drawPaletteWindow(app);
    if (runHeaderLengthDialog(app) == 0) {
        return;
    }
    presentFileInWindow(app);
    restoreFileView(app);
    if (!note.empty()) {
        app.platform.setControlText(app.main.window, resources::MainControl::status, note);
    }
}

void openCommand(Application& app)
{
    rememberFileView(app);
    const OpenResult opened = promptAndOpenFile(app.document, app.platform);
    // A file that failed to load changes nothing: the open file stays as it was, with its
    // title, view and edits (the load has said why).
    if (opened.result == 0 || !opened.loaded) {
        return;
    }
    presentOpenedFile(app);
}

void openRecentFileCommand(Application& app, int slot)
{
    Preferences& prefs = app.preferences;
    if (slot < 1 || slot > prefs.recentFileCount) {
        return;
    }
    const std::string path = prefs.recentFiles[static_cast<std::size_t>(slot - 1)];
    if (!fileExists(path)) {
        removeRecentFile(app, app.main.window, slot);
        return;
    }
    if (app.document.fileModified &&
        !askYesNo(app, app.main.window,
                  "You have not saved your changes! Discard them and open anyway?")) {
        return;
    }
    rememberFileView(app);
    if (!loadFile(app.document, app.platform, path)) {
        return;
    }
    app.document.currentFileName = path;
    presentOpenedFile(app);
}

void revertCommand(Application& app)
{
    Document& d = app.document;
    // Copied first: the load must not read the name it may replace.
    const BString name = d.currentFileName;
    rememberFileView(app);
    if (!loadFile(d, app.platform, name.str(), LoadErrors::Quiet)) {
        // A vanished or unreadable file cannot replace the edits: they stay, still unsaved. This
        // box alone says so; the load's own would be a second one.
        app.platform.messageBox(app.main.window,
                                "The file could not be read again; your changes are kept.",
                                "Revert error:", MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    startNewHistory(app);
    showTitle(app);
    d.fileLoaded = true;
    presentFileInWindow(app);
}

bool closeDocument(Application& app)
{
    Document& d = app.document;
    if (d.fileModified &&
        !askYesNo(app, platform::noWindow,
                  "You have not saved your changes! Discard them and create new file anyway?")) {
        return false;
    }
    d.fileLoaded = false;
    d.currentFileName = BString();
    d.rom.clear();
    startNewHistory(app);
    return true;
}

void closeCommand(Application& app)
{
    rememberFileView(app);
    if (!closeDocument(app)) {
        return;
    }
    platform::Platform& p = app.platform;
    p.setWindowText(app.main.window, programTitle);
    p.setControlText(app.main.window, resources::MainControl::status, emptyStatus);
    p.redrawWindow(app.main.window);
    drawEditor(app);
    drawPalettePanel(app);
}

void saveCommand(Application& app)
{
    const SaveResult saved = saveFile(app.document, app.platform);
    // Only bytes that reached the disk count as saved; a failed write keeps the edits marked.
    if (saved.written) {
        markSaved(app);
    }
}

void saveAsCommand(Application& app)
{
    const SaveResult saved = saveFileAs(app.document, app.platform);
    if (saved.result == 0 || !saved.written) {
        return;
    }
    showTitle(app);
    markSaved(app);
}

} // namespace tess
