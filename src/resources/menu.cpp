/*
 * Builds the program's main menu as a nested template tree and hands it out by identifier. The
 * helpers item, separator and popup pass straight through to the platform's builders. mainMenu
 * assembles the whole tree in one expression. menuTemplate builds it once, on first use, and gives
 * it only for the main menu's identifier.
 */
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace tess::resources {

using platform::MenuItemTemplate;
using platform::MenuTemplate;

namespace {

MenuItemTemplate item(int id, const char* text)
{
    return platform::menuItem(id, text);
}

MenuItemTemplate separator()
{
    return platform::menuSeparator();
}

MenuItemTemplate popup(const char* text, std::vector<MenuItemTemplate> items)
{
    return platform::menuPopup(text, std::move(items));
}

MenuTemplate mainMenu()
{
    namespace C = Command;
    // Built once and copied into both "Offse&t" and "&View". Both copies carry Command::jump, so
    // either item sends the same command.
    const MenuItemTemplate jump = item(C::jump, "&Jump to...\tCtrl+G");
    MenuTemplate menu;
    menu.id = mainMenuId;
    // The order of the top-level popups must match MenuIndex, from file = 0 to help = 6. Inside
    // "&File", "Recent &Files" sits at position 14 (counting separators) to match
    // MenuIndex::recentFiles, so adding or removing an item above it shifts that index.
    menu.popups = {
        popup("&File",
              {
                  item(C::open, "&Open\tCtrl+O"),
                  item(C::revert, "&Revert\tCtrl+Shift+R"),
                  item(C::close, "&Close\tCtrl+Shift+X"),
                  separator(),
                  item(C::save, "&Save\tCtrl+S"),
                  item(C::saveAs, "Save &As...\tCtrl+Shift+J"),
                  separator(),
                  item(C::importBmp, "&Import BMP..."),
                  item(C::exportBmp, "&Export BMP..."),
                  separator(),
                  item(C::loadPalette, "&Load Palette...\tCtrl+L"),
                  item(C::paletteFromFile, "&Palette from File..."),
                  item(C::savePalette, "Sa&ve Palette As..."),
                  separator(),
                  // Refilled with the recent files each time "&File" opens.
                  popup("Recent &Files", {item(C::recentFilePlaceholder, "IDM_MRU")}),
                  separator(),
                  item(C::exit, "E&xit\tAlt+F4"),
              }),
        popup("&Edit",
              {
                  item(C::undo, "&Undo\tCtrl+Z"),
                  item(C::redo, "&Redo\tCtrl+Y"),
                  separator(),
                  item(C::cut, "Cu&t\tCtrl+X"),
                  item(C::copy, "&Copy\tCtrl+C"),
                  item(C::paste, "&Paste\tCtrl+V"),
                  item(C::clear, "C&lear\tDel"),
              }),
        popup("Offse&t",
              {
                  item(C::extract, "&Extract\tShift+Arrow Right"),
                  item(C::insert, "&Insert\tShift+Arrow Left"),
                  item(C::extractToCanvas, "E&xtract to Canvas\tCtrl+Arrow Right"),
                  item(C::insertFromCanvas, "I&nsert from Canvas\tCtrl+Arrow Left"),
                  jump,
              }),
        popup("&Image",
              {
                  item(C::flip, "&Flip\tCtrl+F"),
                  item(C::mirror, "&Mirror\tCtrl+M"),
                  separator(),
                  item(C::shiftUp, "Shift &Up\tCtrl+Shift+Arrow Up"),
                  item(C::shiftDown, "Shift &Down\tCtrl+Shift+Arrow Down"),
                  separator(),
                  item(C::shiftRight, "Shift &Right\tCtrl+Shift+Arrow Right"),
                  item(C::shiftLeft, "Shift &Left\tCtrl+Shift+Arrow Left"),
              }),
        popup("&Options", {item(C::offsetMode, "&Offset Mode\tShift+Y")}),
        popup("&View",
              {
                  item(C::toggleCanvas, "Toggle &Layout Canvas\tF6"),
                  item(C::togglePalette, "Toggle &Palette\tF7"),
                  separator(),
                  item(C::cursorLeft, "Cursor &Left\tArrow Left"),
                  item(C::cursorRight, "Cursor &Right\tArrow Right"),
                  item(C::cursorUp, "Cursor &Up\tArrow Up"),
                  item(C::cursorDown, "Cursor &Down\tArrow Down"),
                  separator(),
                  item(C::pageUp, "Page U&p\tPage Up"),
                  item(C::pageDown, "Page D&own\tPage Down"),
                  separator(),
                  jump,
                  separator(),
                  item(C::zoomIn, "Zoom &In\tCtrl++"),
                  item(C::zoomOut, "&Zoom Out\tCtrl+-"),
                  item(C::actualSize, "&Actual Size\tCtrl+0"),
                  item(C::viewColumns, "&Columns..."),
                  popup("&Tile Order",
                        {
                            item(C::orderRowByRow, "&Row by Row"),
                            item(C::orderPairs, "8x&16 (pairs)"),
                            item(C::orderBlocks2x2, "16x16 (&2x2 blocks)"),
                            item(C::orderBlocks4x4, "32x32 (&4x4 blocks)"),
                        }),
                  item(C::tileGrid, "Tile &Grid"),
              }),
        popup("&Help",
              {
                  item(C::help, "Help topics...\tF1"),
                  separator(),
                  item(C::about, "&About Tessarine"),
              }),
    };
    return menu;
}

} // namespace

// Returns the main menu for mainMenuId and null for any other identifier. For example, iconId
// (105) gives null even though it is a resource of the program.
const MenuTemplate* menuTemplate(int id)
{
    // A function-local static, so the tree is built on the first call only. Every later call
    // returns the same object, which lives until the program ends.
    static const MenuTemplate menu = mainMenu();
    return id == menu.id ? &menu : nullptr;
}

} // namespace tess::resources
