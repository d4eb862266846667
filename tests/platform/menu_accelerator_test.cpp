/*
 * Tests MenuStore, which loads a MenuTemplate into a tree of menus that it then searches, enables,
 * checks and edits item by item. It also tests the scripted platform's accelerator loop, which
 * sends InitMenuPopup to the pop-up holding an accelerator's item before deciding whether to send
 * its command.
 */
#include "platform/menu_store.h"
#include "platform/scripted/scripted_platform.h"

#include <gtest/gtest.h>

namespace tess::platform {
namespace {

// File: Open, a separator, a "Recent" sub-menu; Edit: Paste, Clear.
MenuTemplate sampleMenu()
{
    MenuTemplate m;
    m.id = 1;
    m.popups = {
        menuPopup("&File", {menuItem(10, "&Open\tCtrl+O"), menuSeparator(),
                            menuPopup("Recent", {menuItem(20, "x")})}),
        menuPopup("&Edit", {menuItem(11, "&Paste\tCtrl+V"), menuItem(12, "C&lear\tDel")}),
    };
    return m;
}

TEST(MenuStore, LoadsPopupsAndFindsItemsInSubMenus)
{
    MenuStore store;
    const MenuHandle bar = store.load(sampleMenu());
    ASSERT_EQ(store.itemCount(bar), 2);
    const MenuHandle file = store.subMenu(bar, 0);
    // File holds Open, the separator and Recent, so there are 3 items.
    ASSERT_EQ(store.itemCount(file), 3);
    EXPECT_TRUE(store.items(file)[1].separator);
    const MenuHandle recent = store.subMenu(file, 2);
    ASSERT_NE(recent, noMenu);
    // An index past the end gives noMenu rather than failing.
    EXPECT_EQ(store.subMenu(file, 7), noMenu);

    EXPECT_TRUE(store.enableItem(file, 20, false)); // found through the sub-menu
    // Items are found from any level: here from the bar, for an item two menus down.
    EXPECT_FALSE(store.findItem(bar, 20)->enabled);
    EXPECT_TRUE(store.checkItem(bar, 12, true));
    EXPECT_TRUE(store.findItem(bar, 12)->checked);
    EXPECT_FALSE(store.enableItem(bar, 99, true));

    int index = -1;
    // popupHolding returns the top-level pop-up, Edit, and its index 1 in the bar.
    EXPECT_EQ(store.popupHolding(bar, 12, &index), store.subMenu(bar, 1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(store.popupHolding(bar, 99, &index), noMenu);
}

TEST(MenuStore, RebuildsASubMenuItemByItem)
{
    MenuStore store;
    const MenuHandle recent = store.subMenu(store.subMenu(store.load(sampleMenu()), 0), 2);
    // Index 0 is removed each time, so the remaining items shift down until none are left.
    while (store.itemCount(recent) > 0) {
        EXPECT_TRUE(store.removeItem(recent, 0));
    }
    // Removing from an empty menu reports failure.
    EXPECT_FALSE(store.removeItem(recent, 0));
    EXPECT_TRUE(store.appendItem(recent, 40039, "&1 /tmp/a.bin"));
    ASSERT_EQ(store.itemCount(recent), 1);
    EXPECT_EQ(store.items(recent)[0].text, "&1 /tmp/a.bin");
    EXPECT_EQ(store.items(recent)[0].id, 40039);
}

// The loop lets the pop-up that holds an accelerator's item update it first, and a grayed item's
// key does nothing; a key without a menu item is always sent.
TEST(Accelerators, APopupUpdatesFirstAndAGrayedItemsKeyDoesNothing)
{
    ScriptedPlatform p;
    DialogTemplate dialog;
    dialog.width = 100;
    dialog.height = 50;
    std::vector<int> commands;
    std::vector<int> popupsOpened;
    bool pasteAllowed = false;
    WindowHandle window = noWindow;
    // On each InitMenuPopup, the handler records the pop-up's index and enables Paste (11) only
    // when pasteAllowed is set. It also records every command it receives.
    window = p.createDialog(
        dialog, noWindow,
        [&](WindowHandle, const Message& m) -> std::intptr_t {
            if (m.type == Message::Type::InitMenuPopup) {
                popupsOpened.push_back(m.index);
                p.menus().enableItem(m.menu, 11, pasteAllowed);
            } else if (m.type == Message::Type::Command) {
                EXPECT_EQ(m.notification, Notify::Accelerator);
                commands.push_back(m.id);
            }
            return 0;
        },
        0);
    p.setMenu(window, p.menus().load(sampleMenu()));
    AcceleratorTable table;
    // Ctrl+V names Paste, which is in Edit. Left names 40034, which is in no menu.
    table.entries = {{'V', KeyModifier::Control, 11}, {VirtualKey::Left, KeyModifier::None, 40034}};
    p.accelerators = &table;

    // The key counts as handled, but Edit's update disabled Paste, so no command is sent.
    EXPECT_TRUE(p.pressKey(window, 'V', KeyModifier::Control));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(popupsOpened, std::vector<int>{1});

    pasteAllowed = true;
    // Edit opens again and now enables Paste, so command 11 is sent.
    EXPECT_TRUE(p.pressKey(window, 'V', KeyModifier::Control));
    EXPECT_EQ(commands, std::vector<int>{11});

    EXPECT_TRUE(p.pressKey(window, VirtualKey::Left, KeyModifier::None));
    EXPECT_EQ(commands, (std::vector<int>{11, 40034}));
    EXPECT_EQ(popupsOpened.size(), 2u); // no pop-up holds 40034

    // Shift+V is not in the table, so the key is not handled and nothing is sent.
    EXPECT_FALSE(p.pressKey(window, 'V', KeyModifier::Shift)); // not in the table
}

} // namespace
} // namespace tess::platform
