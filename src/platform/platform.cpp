#include "platform/platform.h"

namespace tess::platform {

bool Platform::translateAccelerator(WindowHandle window, const AcceleratorTable& table, int key,
                                    unsigned modifiers)
{
    const Accelerator* accelerator = table.find(key, modifiers);
    if (accelerator == nullptr) {
        return false;
    }
    const MenuHandle bar = windowMenu(window);
    int index = 0;
    const MenuHandle popup = menus_.popupHolding(bar, accelerator->command, &index);
    if (popup != noMenu) {
        Message opening = Message::of(Message::Type::InitMenuPopup);
        opening.menu = popup;
        opening.index = index;
        sendMessage(window, opening);
        const MenuStore::Item* item = menus_.findItem(popup, accelerator->command);
        if (item != nullptr && !item->enabled) {
            return true;
        }
    }
    sendMessage(window, Message::command(accelerator->command, Notify::Accelerator));
    return true;
}

} // namespace tess::platform
