/*
 * Sets the enabled and checked state of a menu-bar pop-up's items just before it opens, from the
 * document, the undo history, the clipboard and the window state. The message's index says which
 * pop-up is opening, and each case touches only that pop-up's items. The File pop-up also has its
 * recent-files items refilled each time it opens. Messages for the system menu are ignored.
 */
#include "app/application.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "exchange/clipboard.h"
#include "resources/resource_ids.h"

namespace tess {

namespace {

namespace C = resources::Command;

void setEnabled(platform::MenuStore& menus, platform::MenuHandle popup, int id, bool enabled)
{
    menus.enableItem(popup, id, enabled);
}

} // namespace

void updateMenuState(Application& app, const platform::Message& message)
{
    // Only the pop-ups of the menu bar change; the window menu and sub-menus such as
    // "Recent &Files" leave every item as it is.
    if (message.systemMenu) {
        return;
    }
    platform::MenuStore& menus = app.platform.menus();
    const platform::MenuHandle popup = message.menu;
    const Document& d = app.document;
    const bool loaded = d.fileLoaded;
    // A loaded but empty file allows no jump, because there is no byte to land on.
    const bool jumpable = loaded && fileSize(d) >= 1;
    switch (message.index) {
    case resources::MenuIndex::file:
        setEnabled(menus, popup, C::open, true);
        setEnabled(menus, popup, C::close, loaded);
        // Revert follows the modified flag alone, not whether a file is loaded.
        setEnabled(menus, popup, C::revert, d.fileModified);
        setEnabled(menus, popup, C::save, loaded);
        setEnabled(menus, popup, C::saveAs, loaded);
        setEnabled(menus, popup, C::loadPalette, true);
        setEnabled(menus, popup, C::paletteFromFile, loaded);
        setEnabled(menus, popup, C::savePalette, true);
        // Refilled on every opening, so the list follows changes to the preferences.
        fillRecentFilesMenu(menus, popup, app.preferences);
        setEnabled(menus, popup, C::exit, true);
        break;
    case resources::MenuIndex::edit:
        setEnabled(menus, popup, C::undo, app.history.canUndo());
        setEnabled(menus, popup, C::redo, app.history.canRedo());
        setEnabled(menus, popup, C::paste, pasteAvailable(app.platform));
        break;
    case resources::MenuIndex::offset:
        // Jump is offered in both the Offset and the View pop-ups under the same rule, so both
        // agree.
        setEnabled(menus, popup, C::jump, jumpable);
        setEnabled(menus, popup, C::extract, loaded);
        setEnabled(menus, popup, C::insert, loaded);
        // Moving tiles between the view and the canvas needs both a file and a shown canvas.
        setEnabled(menus, popup, C::insertFromCanvas, loaded && app.canvas.canvasShown);
        setEnabled(menus, popup, C::extractToCanvas, loaded && app.canvas.canvasShown);
        break;
    case resources::MenuIndex::options:
        setEnabled(menus, popup, C::offsetMode, true);
        break;
    case resources::MenuIndex::view:
        setEnabled(menus, popup, C::jump, jumpable);
        setEnabled(menus, popup, C::toggleCanvas, true);
        menus.checkItem(popup, C::toggleCanvas, app.canvas.canvasShown);
        setEnabled(menus, popup, C::togglePalette, true);
        menus.checkItem(popup, C::togglePalette, app.palettes.windowShown);
        for (int id :
             {C::cursorUp, C::cursorDown, C::cursorRight, C::cursorLeft, C::pageUp, C::pageDown}) {
            setEnabled(menus, popup, id, loaded);
        }
        // Each zoom command is disabled at its limit, so zoom never steps past minZoom or maxZoom.
        setEnabled(menus, popup, C::zoomIn, app.main.viewLook.zoom < ViewLook::maxZoom);
        setEnabled(menus, popup, C::zoomOut, app.main.viewLook.zoom > ViewLook::minZoom);
        menus.checkItem(popup, C::tileGrid, app.main.viewLook.grid);
        // The order's items inside "&Tile Order" are checked as radio items.
        for (int k = 0; k < tileOrderCount; ++k) {
            // Relies on the order command ids being consecutive from orderRowByRow, in the order
            // of viewOrder's values. The item at the current order is checked and all the others
            // are cleared.
            menus.checkItem(popup, C::orderRowByRow + k, static_cast<int>(app.main.viewOrder) == k);
        }
        break;
    default:
        // "&Image", "&Help" and anything else: nothing to change.
        break;
    }
}

} // namespace tess
