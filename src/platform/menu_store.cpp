/*
 * Keeps menus as item lists in a map keyed by handles, which next_ hands out in rising order. A
 * submenu is just another handle stored in its parent item. load builds a bar whose items each
 * hold a popup loaded recursively. Lookups by command id search a menu and its submenus depth
 * first. Unknown handles read as empty menus rather than failing.
 */
#include "platform/menu_store.h"

namespace tess::platform {

namespace {
// The shared empty list that items() returns for an unknown handle, so callers get a reference
// without an entry being created.
const std::vector<MenuStore::Item> noItems;
}

MenuHandle MenuStore::load(const MenuTemplate& menu)
{
    // The bar takes its handle before its popups, so its handle is lower than theirs.
    const MenuHandle bar = next_++;
    auto& items = menus_[bar];
    for (const auto& popup : menu.popups) {
        Item item;
        item.text = popup.text;
        item.subMenu = loadPopup(popup.items);
        items.push_back(item);
    }
    return bar;
}

MenuHandle MenuStore::createPopup()
{
    const MenuHandle menu = next_++;
    // operator[] creates an empty item list, so the new handle is known to the store at once.
    menus_[menu];
    return menu;
}

MenuHandle MenuStore::loadPopup(const std::vector<MenuItemTemplate>& templates)
{
    // The popup's handle is taken before its children's, and its items are gathered locally and
    // stored only once all are built.
    const MenuHandle menu = createPopup();
    std::vector<Item> items;
    for (const auto& t : templates) {
        Item item;
        item.id = t.id;
        item.text = t.text;
        item.separator = t.separator;
        // An item becomes a submenu when marked popup or when it has child items; an empty popup
        // still gets its own empty menu.
        if (t.popup || !t.items.empty()) {
            item.subMenu = loadPopup(t.items);
        }
        items.push_back(item);
    }
    menus_[menu] = std::move(items);
    return menu;
}

MenuHandle MenuStore::subMenu(MenuHandle menu, int position) const
{
    const auto& list = items(menu);
    // An out-of-range position and an unknown menu both give noMenu.
    if (position < 0 || position >= static_cast<int>(list.size())) {
        return noMenu;
    }
    return list[static_cast<std::size_t>(position)].subMenu;
}

int MenuStore::itemCount(MenuHandle menu) const
{
    return static_cast<int>(items(menu).size());
}

const std::vector<MenuStore::Item>& MenuStore::items(MenuHandle menu) const
{
    const auto it = menus_.find(menu);
    return it == menus_.end() ? noItems : it->second;
}

bool MenuStore::removeItem(MenuHandle menu, int position)
{
    const auto it = menus_.find(menu);
    if (it == menus_.end() || position < 0 || position >= static_cast<int>(it->second.size())) {
        return false;
    }
    it->second.erase(it->second.begin() + position);
    return true;
}

bool MenuStore::appendItem(MenuHandle menu, int commandId, std::string_view text)
{
    const auto it = menus_.find(menu);
    if (it == menus_.end()) {
        return false;
    }
    Item item;
    item.id = commandId;
    item.text = std::string(text);
    it->second.push_back(item);
    return true;
}

MenuStore::Item* MenuStore::findItemMutable(MenuHandle menu, int commandId)
{
    const auto it = menus_.find(menu);
    if (it == menus_.end()) {
        return nullptr;
    }
    for (auto& item : it->second) {
        // Only plain command items match. Separators and submenu entries are skipped even when
        // their id equals commandId, so the first match in depth-first order wins.
        if (!item.separator && item.subMenu == noMenu && item.id == commandId) {
            return &item;
        }
        if (item.subMenu != noMenu) {
            if (Item* found = findItemMutable(item.subMenu, commandId)) {
                return found;
            }
        }
    }
    return nullptr;
}

const MenuStore::Item* MenuStore::findItem(MenuHandle menu, int commandId) const
{
    // The const version reuses the mutable search, which itself changes nothing.
    return const_cast<MenuStore*>(this)->findItemMutable(menu, commandId);
}

bool MenuStore::enableItem(MenuHandle menu, int commandId, bool enabled)
{
    Item* item = findItemMutable(menu, commandId);
    if (item == nullptr) {
        return false;
    }
    item->enabled = enabled;
    return true;
}

bool MenuStore::checkItem(MenuHandle menu, int commandId, bool checked)
{
    Item* item = findItemMutable(menu, commandId);
    if (item == nullptr) {
        return false;
    }
    item->checked = checked;
    return true;
}

// Only the bar's direct items are taken as popups, though each is searched through its own
// submenus. The index receives that popup's position on the bar.
MenuHandle MenuStore::popupHolding(MenuHandle bar, int commandId, int* index) const
{
    const auto& popups = items(bar);
    for (std::size_t i = 0; i < popups.size(); ++i) {
        const MenuHandle popup = popups[i].subMenu;
        if (popup != noMenu && findItem(popup, commandId) != nullptr) {
            if (index != nullptr) {
                *index = static_cast<int>(i);
            }
            return popup;
        }
    }
    return noMenu;
}

} // namespace tess::platform
