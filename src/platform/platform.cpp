/*
 * Holds the parts of Platform that both implementations share: the answers of message-box buttons,
 * the extension a file dialog adds, the folder memory of the file dialogs and accelerator
 * translation over the menu store. Both file dialog calls pass through askForFile. It fills in the
 * start folder before the implementation's dialog runs and stores the chosen path's folder
 * afterwards.
 */
#include "platform/platform.h"

#include <cctype>

namespace tess::platform {

std::vector<DialogResult> messageBoxButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        break;
    case MessageButtons::OkCancel:
        return {DialogResult::Ok, DialogResult::Cancel};
    case MessageButtons::YesNo:
        return {DialogResult::Yes, DialogResult::No};
    case MessageButtons::YesNoCancel:
        return {DialogResult::Yes, DialogResult::No, DialogResult::Cancel};
    }
    // Ok, and any value the switch does not list, give a single Ok button.
    return {DialogResult::Ok};
}

DialogResult defaultAnswer(MessageButtons buttons, MessageDefault defaultButton)
{
    const std::vector<DialogResult> inOrder = messageBoxButtons(buttons);
    const auto place = static_cast<std::size_t>(defaultButton);
    // For example, YesNo with Third gives place 2, which is not below size 2, so the answer is
    // Yes.
    return place < inOrder.size() ? inOrder[place] : inOrder.front();
}

std::string extensionToAdd(const FileDialogRequest& request, int chosen)
{
    if (request.defaultExtension.empty() || chosen < 0 ||
        chosen >= static_cast<int>(request.filters.size())) {
        return request.defaultExtension;
    }
    const std::string& pattern = request.filters[static_cast<std::size_t>(chosen)].pattern;
    // At least one character must follow "*.", so a bare "*." keeps the default extension.
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) {
        return request.defaultExtension;
    }
    std::string extension = pattern.substr(2);
    for (char& c : extension) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            return request.defaultExtension; // "*.*", "*.a;*.b", "*.b?p"
        }
        // "*.PNG" yields "png".
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

std::optional<std::string> Platform::openFileDialog(const FileDialogRequest& request)
{
    return askForFile(request, false);
}

std::optional<std::string> Platform::saveFileDialog(const FileDialogRequest& request)
{
    return askForFile(request, true);
}

std::optional<std::string> Platform::askForFile(const FileDialogRequest& request, bool save)
{
    FileDialogRequest filled = request;
    if (filled.startFolder.empty()) {
        filled.startFolder = dialogFolder_;
    }
    std::optional<std::string> chosen =
        save ? runSaveFileDialog(filled) : runOpenFileDialog(filled);
    if (chosen) {
#ifdef _WIN32
        const auto separator = chosen->find_last_of("/\\");
#else
        const auto separator = chosen->rfind('/');
#endif
        // A bare name lies in the folder the dialog started in. A root keeps its separator
        // ("/", "C:\\").
        if (separator != std::string::npos) {
            // "/a/b.bmp" gives "/a", "/b.bmp" gives "/", and "C:\\b.bmp" (separator at 2, ':' at
            // 1) gives "C:\\".
            const bool root = separator == 0 || (separator == 2 && (*chosen)[1] == ':');
            dialogFolder_ = chosen->substr(0, root ? separator + 1 : separator);
        }
    }
    return chosen;
}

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
        // The pop-up gets InitMenuPopup before the enabled check below, so its handler can update
        // the item's state first, as it would before a mouse opens the menu.
        Message opening = Message::of(Message::Type::InitMenuPopup);
        opening.menu = popup;
        opening.index = index;
        sendMessage(window, opening);
        const MenuStore::Item* item = menus_.findItem(popup, accelerator->command);
        // A grayed item still counts the key as handled, but sends no command; an item not found
        // in the pop-up lets the command through.
        if (item != nullptr && !item->enabled) {
            return true;
        }
    }
    sendMessage(window, Message::command(accelerator->command, Notify::Accelerator));
    return true;
}

} // namespace tess::platform
