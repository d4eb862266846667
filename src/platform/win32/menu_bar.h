#pragma once

#include "platform/menu_store.h"

#include <windows.h>

#include <map>

namespace tess::platform::win32 {

// A window's menu bar built from the program's menu store. The store is the truth: each time a
// pop-up opens the procedure sets its items' state (InitMenuPopup), and the pop-up is then
// filled again from the store, so it shows what the store says.
class MenuBar {
  public:
    MenuBar(const MenuStore& store, MenuHandle bar);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    HMENU handle() const { return bar_; }
    MenuHandle storeHandle() const { return barHandle_; }
    // The store's pop-up that `popup` shows; noMenu when it is none of this bar's.
    MenuHandle storeHandleOf(HMENU popup) const;
    HMENU popupOf(MenuHandle popup) const;
    // Makes the pop-up (and the pop-ups inside it) show the store's items as they are now.
    void refresh(MenuHandle popup);

  private:
    HMENU popupFor(MenuHandle menu);
    void fill(HMENU target, MenuHandle menu, int depth);

    const MenuStore& store_;
    MenuHandle barHandle_;
    HMENU bar_ = nullptr;
    std::map<MenuHandle, HMENU> popups_;
};

} // namespace tess::platform::win32
