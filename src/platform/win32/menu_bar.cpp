#include "platform/win32/menu_bar.h"

#include "platform/win32/wide_text.h"

namespace tess::platform::win32 {

namespace {

constexpr int deepestMenu = 16; // a guard: menus of the store never nest this deep

void empty(HMENU menu)
{
    // Removed, not deleted: the pop-ups inside stay ours, to be put back.
    while (::GetMenuItemCount(menu) > 0) {
        if (!::RemoveMenu(menu, 0, MF_BYPOSITION)) {
            break;
        }
    }
}

} // namespace

MenuBar::MenuBar(const MenuStore& store, MenuHandle bar) : store_(store), barHandle_(bar)
{
    bar_ = ::CreateMenu();
    fill(bar_, bar, 0);
}

MenuBar::~MenuBar()
{
    // Every menu is taken apart first, so that destroying one never destroys another twice.
    empty(bar_);
    for (const auto& [handle, popup] : popups_) {
        empty(popup);
    }
    for (const auto& [handle, popup] : popups_) {
        ::DestroyMenu(popup);
    }
    ::DestroyMenu(bar_);
}

MenuHandle MenuBar::storeHandleOf(HMENU popup) const
{
    for (const auto& [handle, menu] : popups_) {
        if (menu == popup) {
            return handle;
        }
    }
    return noMenu;
}

HMENU MenuBar::popupOf(MenuHandle popup) const
{
    const auto it = popups_.find(popup);
    return it == popups_.end() ? nullptr : it->second;
}

HMENU MenuBar::popupFor(MenuHandle menu)
{
    HMENU& popup = popups_[menu];
    if (popup == nullptr) {
        popup = ::CreatePopupMenu();
    }
    return popup;
}

void MenuBar::refresh(MenuHandle popup)
{
    if (HMENU menu = popupOf(popup)) {
        fill(menu, popup, 1);
    }
}

void MenuBar::fill(HMENU target, MenuHandle menu, int depth)
{
    empty(target);
    if (depth > deepestMenu) {
        return;
    }
    for (const MenuStore::Item& item : store_.items(menu)) {
        if (item.separator) {
            ::AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // "\t" in the text puts the rest into the shortcut column; the key itself is the
        // accelerator table's.
        const std::wstring text = wideText(item.text);
        UINT flags = MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED);
        if (item.subMenu != noMenu) {
            HMENU sub = popupFor(item.subMenu);
            fill(sub, item.subMenu, depth + 1);
            ::AppendMenuW(target, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
            continue;
        }
        if (item.checked) {
            flags |= MF_CHECKED;
        }
        ::AppendMenuW(target, flags, static_cast<UINT_PTR>(static_cast<unsigned>(item.id)),
                      text.c_str());
    }
}

} // namespace tess::platform::win32
