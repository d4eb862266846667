#pragma once

#include "platform/message.h"
#include "platform/templates.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tess::platform {

// The menus of the program as plain data. Both platform implementations keep their menus here;
// the desktop shows them and asks for their state each time a pop-up opens.
class MenuStore {
  public:
    struct Item {
        int id = 0;
        std::string text;
        bool separator = false;
        bool enabled = true;
        bool checked = false;
        MenuHandle subMenu = noMenu;
    };

    MenuHandle load(const MenuTemplate& menu);
    MenuHandle createPopup();

    bool exists(MenuHandle menu) const { return menus_.count(menu) != 0; }
    MenuHandle subMenu(MenuHandle menu, int position) const;
    int itemCount(MenuHandle menu) const;
    const std::vector<Item>& items(MenuHandle menu) const;
    bool removeItem(MenuHandle menu, int position);
    bool appendItem(MenuHandle menu, int commandId, std::string_view text);
    // By command identifier, searched in the menu and its pop-ups; false when no item has it.
    bool enableItem(MenuHandle menu, int commandId, bool enabled);
    bool checkItem(MenuHandle menu, int commandId, bool checked);
    const Item* findItem(MenuHandle menu, int commandId) const;
    // The pop-up of a menu bar that holds an item, and its index; noMenu when none does.
    MenuHandle popupHolding(MenuHandle bar, int commandId, int* index) const;

  private:
    MenuHandle loadPopup(const std::vector<MenuItemTemplate>& items);
    Item* findItemMutable(MenuHandle menu, int commandId);

    std::map<MenuHandle, std::vector<Item>> menus_;
    MenuHandle next_ = 1;
};

} // namespace tess::platform
