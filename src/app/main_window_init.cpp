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

namespace B = resources::MainControl;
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

    // What the window has beyond the template's size goes to the view and its scroll bar: the
    // controls right of the view keep their places from the right edge, the status line stays at
    // the bottom.
    const std::int32_t addedWidth = std::max(m.clientRect.width() - m.templateClient.width(), 0);
    const std::int32_t addedHeight = std::max(m.clientRect.height() - m.templateClient.height(), 0);
    m.editorLeft += addedWidth;
    std::int32_t scrollLeft = 0;
    std::int32_t scrollWidth = 0;
    std::int32_t statusTop = 0;
    for (const auto& [id, place] : m.templateControls) {
        if (id == B::columnBar) {
            continue; // shapeView places it when the view needs it
        }
        Rect moved{place.left + addedWidth, place.top, place.right + addedWidth, place.bottom};
        if (id == B::status) {
            moved = {place.left, place.top + addedHeight, place.right, place.bottom + addedHeight};
            statusTop = moved.top;
        } else if (id == B::scrollBar) {
            moved.bottom += addedHeight;
            scrollLeft = moved.left;
            scrollWidth = moved.width();
        }
        if (moved != app.platform.controlRect(m.window, id)) {
            app.platform.moveControl(m.window, id, moved);
        }
    }
    // The tiles reach the scroll bar and stop a margin above the status line.
    m.viewRoomWidth = scrollLeft - m.viewLeft;
    m.viewRoomHeight = statusTop - 7 - m.viewTop;
    // As thick as the upright bar is wide, from the view's left to that bar, a margin above the
    // status line.
    m.columnBarPlace = {m.viewLeft, statusTop - 4 - scrollWidth, scrollLeft, statusTop - 4};
    shapeView(app);
}

void rememberTemplateLayout(Application& app)
{
    MainWindowState& m = app.main;
    m.templateClient = app.platform.clientRect(m.window);
    m.templateControls.clear();
    const platform::DialogTemplate* dialog = resources::dialogTemplate(resources::mainDialogId);
    if (dialog == nullptr) {
        return;
    }
    for (const platform::ControlTemplate& control : dialog->controls) {
        Rect place = app.platform.controlRect(m.window, control.id);
        if (place.width() <= 0) {
            // An implementation that does not tell: where the template puts it.
            const int left = platform::dialogUnitsToPixelsX(control.x);
            const int top = platform::dialogUnitsToPixelsY(control.y);
            place = {left, top, left + platform::dialogUnitsToPixelsX(control.width),
                     top + platform::dialogUnitsToPixelsY(control.height)};
        }
        m.templateControls.emplace_back(control.id, place);
    }
}

void resizeMainWindow(Application& app)
{
    MainWindowState& m = app.main;
    // Before the initialisation has laid the window out there is nothing to move.
    if (m.mainDc == nullptr || m.templateControls.empty()) {
        return;
    }
    const Rect client = app.platform.clientRect(m.window);
    if (client == m.clientRect) {
        return;
    }
    m.clientRect = client;
    layoutMainWindow(app);
    // The editor and the palette panel move with the right edge; the editor keeps its picture.
    if (m.editor) {
        const Picture picture = m.editor->picture();
        const TileDimensions shape = currentTileShape(app);
        m.editor = buildTileEditor(shape.rows, shape.columns, m.editorLeft, m.editorTop);
        m.editor->setPicture(picture);
    }
    if (m.palettePanel) {
        placePalettePanel(app);
    }
    // A resized window's pixels are blank: it is drawn once, not erased again.
    reshapeView(app, true);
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
    rememberTemplateLayout(app);
    // The place, and the size a user gave the window before (none yet: the template's).
    const Preferences& prefs = app.preferences;
    p.moveWindow(window, prefs.windowX, prefs.windowY);
    if (prefs.windowWidth > 0 && prefs.windowHeight > 0) {
        p.resizeWindow(window, prefs.windowWidth, prefs.windowHeight);
    }
    if (prefs.windowMaximized) {
        p.maximizeWindow(window);
    }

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
