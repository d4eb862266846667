#include "app/application.h"
#include "app/current_format.h"
#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/palette_commands.h"
#include "app/preferences.h"
#include "app/view_layout.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "surfaces/tile_editor.h"

namespace tess {

namespace {

using resources::MainControl::formatCombo;
using resources::MainControl::tileSizeCombo;

void fillCombos(Application& app, platform::WindowHandle window)
{
    platform::Platform& p = app.platform;
    // Appended, not inserted in sorted order: the lists keep the order of the tables.
    for (const char* text : tileSizeItemTexts) {
        p.comboAppend(window, tileSizeCombo, text);
    }
    p.comboSetSelection(window, tileSizeCombo, 0);
    for (const PixelFormat& format : pixelFormats) {
        if (format.offeredAt(0)) {
            p.comboAppend(window, formatCombo, format.comboText);
        }
    }
    p.comboSetSelection(window, formatCombo, 0);
}

} // namespace

void layoutMainWindow(Application& app)
{
    MainWindowState& m = app.main;
    m.viewLeft = m.clientRect.left + 7;
    m.viewTop = m.clientRect.top + 7;
    // The editor stands where ten columns of the first look end (24 pixels per tile row at
    // 3-pixel cells), past the scroll bar's room.
    constexpr std::int32_t firstColumns = 10;
    m.editorLeft = static_cast<std::int32_t>(firstColumns * 24 * 1.07 * 1.04 + m.viewLeft + 75);
    m.editorTop = m.viewTop;
    m.view.setOrigin(m.viewLeft, m.viewTop);
    m.paletteLeft = m.clientRect.right - 70;
    m.paletteTop = m.clientRect.top + 7;
    // The tiles reach the scroll bar and stop a margin above the status line, where the
    // template puts them.
    std::int32_t scrollLeft = 245;
    std::int32_t statusTop = 380;
    if (const platform::DialogTemplate* dialog =
            resources::dialogTemplate(resources::mainDialogId)) {
        for (const platform::ControlTemplate& control : dialog->controls) {
            if (control.id == resources::MainControl::scrollBar) {
                scrollLeft = platform::dialogUnitsToPixelsX(control.x);
            } else if (control.id == resources::MainControl::status) {
                statusTop = platform::dialogUnitsToPixelsY(control.y);
            }
        }
    }
    m.viewRoomWidth = scrollLeft - 7;
    m.viewRoomHeight = statusTop - 7 - 7;
    shapeView(app);
}

void placePalettePanel(Application& app)
{
    MainWindowState& m = app.main;
    refreshColours(app);
    const int count = currentFormat(app).colourCount;
    // A 256-colour format's panel shows the chosen row of the palette.
    const int first = count > paletteSize ? app.palettes.choice.row * paletteSize : 0;
    m.palettePanel.reset();
    m.palettePanel = std::make_unique<PalettePanel>(m.paletteLeft, m.paletteTop, paletteSwatchSize,
                                                    count, app.palette, first);
    m.palettePanel->setButtonColours(entryColour(app.palette, m.painting.leftIndex),
                                     entryColour(app.palette, m.painting.rightIndex));
}

void rebuildPalettePanel(Application& app)
{
    MainWindowState& m = app.main;
    // The squares of the two buttons show entries 0 and 1 again, and so must the mouse paint.
    m.painting.leftIndex = 0;
    m.painting.rightIndex = 1;
    placePalettePanel(app);
}

void rebuildEditorAndPanel(Application& app)
{
    MainWindowState& m = app.main;
    const TileDimensions shape = currentTileShape(app);
    m.editor.reset();
    m.editor = buildTileEditor(shape.rows, shape.columns, m.editorLeft, m.editorTop);
    rebuildPalettePanel(app);
}

void initMainWindow(Application& app, platform::WindowHandle window)
{
    platform::Platform& p = app.platform;
    MainWindowState& m = app.main;
    m.window = window;

    if (const platform::IconResource* icon = resources::iconResource(resources::iconId)) {
        p.setWindowIcon(window, *icon);
    }
    m.view.selected = {-1, -1};
    m.view.previous = {-1, -1};

    resetRecentFiles(app.preferences);
    countInstances(app);
    loadPreferences(app, window);
    // Only the position is restored; the size stays the template's.
    p.moveWindow(window, app.preferences.windowX, app.preferences.windowY);

    m.mainDc = &p.surface(window);
    m.clientRect = p.clientRect(window);
    layoutMainWindow(app);
    app.document.baseOffset = 512;

    if (const platform::MenuTemplate* menu = resources::menuTemplate(resources::mainMenuId)) {
        p.setMenu(window, p.menus().load(*menu));
    }

    fillCombos(app, window);
    m.tileSizeIndex = 0;
    m.format = &defaultPixelFormat;
    rebuildEditorAndPanel(app);

    if (!app.document.fileLoaded) {
        return;
    }
    // Start-up opened a file named on the command line.
    presentOpenedFile(app);
}

} // namespace tess
