/*
 * Checks the built-in resource tables against the commands the program can run. It covers the menu
 * bar's pop-ups and where each command sits in them, the accelerator table's keys, the main dialog
 * template and five smaller dialogs, and the multi-size icon. Several tests pass menu items, keys
 * and buttons through commandAction, so each one must dispatch to an action other than
 * CommandAction::None. findItem walks the menu tree so that an identifier is found even inside a
 * nested pop-up. Lookups of identifiers with no resource must return null.
 */
#include "app/commands.h"
#include "platform/menu_store.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace tess {
namespace {

using platform::ControlClass;
namespace C = resources::Command;

// Depth-first search through a list of menu items and all their nested lists. It returns the first
// command item with this id, or null. Separators and pop-ups never match themselves; only their
// children are searched.
const platform::MenuItemTemplate* findItem(const std::vector<platform::MenuItemTemplate>& items,
                                           int id)
{
    for (const auto& item : items) {
        if (!item.separator && !item.popup && item.id == id) {
            return &item;
        }
        // Recursion runs for every item, not only pop-ups. An item with no children makes the call
        // return null at once.
        if (const auto* found = findItem(item.items, id)) {
            return found;
        }
    }
    // Also the result for an empty list.
    return nullptr;
}

// Checks the seven top-level pop-up names in order. Item 14 of the File pop-up must be a cascade
// holding a single placeholder item with id 40039. No menu exists under id 107.
TEST(Resources, MenuHasSevenPopUpsWithTheRecentFilesAtPositionFourteen)
{
    const platform::MenuTemplate* menu = resources::menuTemplate(106);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> names;
    for (const auto& p : menu->popups) {
        names.push_back(p.text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"&File", "&Edit", "Offse&t", "&Image", "&Options",
                                               "&View", "&Help"}));
    const auto& file = menu->popups[0].items;
    // At least 15 items are required so that the subscripts below stay inside the vector.
    ASSERT_GT(file.size(), 14u);
    EXPECT_TRUE(file[14].popup);
    EXPECT_EQ(file[14].text, "Recent &Files");
    ASSERT_EQ(file[14].items.size(), 1u);
    EXPECT_EQ(file[14].items[0].text, "IDM_MRU");
    EXPECT_EQ(file[14].items[0].id, 40039);
    EXPECT_EQ(resources::menuTemplate(107), nullptr);
}

TEST(Resources, EveryItemSitsInThePopUpWhoseOpeningSetsIt)
{
    const platform::MenuTemplate* menu = resources::menuTemplate(106);
    ASSERT_NE(menu, nullptr);
    // Pairs each command with the index of the pop-up that must hold it. C::jump appears twice, so
    // it must be found under both pop-up 2 and pop-up 5.
    const std::pair<int, int> placed[] = {
        {C::open, 0},         {C::revert, 0},     {C::close, 0},           {C::save, 0},
        {C::saveAs, 0},       {C::importBmp, 0},  {C::exportBmp, 0},       {C::exit, 0},
        {C::cut, 1},          {C::copy, 1},       {C::paste, 1},           {C::clear, 1},
        {C::extract, 2},      {C::insert, 2},     {C::extractToCanvas, 2}, {C::insertFromCanvas, 2},
        {C::jump, 2},         {C::flip, 3},       {C::mirror, 3},          {C::shiftUp, 3},
        {C::shiftDown, 3},    {C::shiftRight, 3}, {C::shiftLeft, 3},       {C::offsetMode, 4},
        {C::toggleCanvas, 5}, {C::cursorLeft, 5}, {C::cursorRight, 5},     {C::cursorUp, 5},
        {C::cursorDown, 5},   {C::pageUp, 5},     {C::pageDown, 5},        {C::jump, 5},
        {C::help, 6},         {C::about, 6},
    };
    // findItem also searches cascades, so an item nested under the pop-up still counts.
    for (const auto& [id, index] : placed) {
        EXPECT_NE(findItem(menu->popups[static_cast<std::size_t>(index)].items, id), nullptr)
            << id << " in pop-up " << index;
    }
    // Every item of the menu runs an action.
    platform::MenuStore store;
    // Loads the template into a MenuStore so that the built menu is checked as well as the
    // template. Separators and items that open a sub-menu are skipped.
    const platform::MenuHandle bar = store.load(*menu);
    for (int index = 0; index < 7; ++index) {
        for (const auto& item : store.items(store.subMenu(bar, index))) {
            if (!item.separator && item.subMenu == platform::noMenu) {
                // Menu and button checks pass 0 as the second argument of commandAction; the
                // accelerator check passes 1.
                EXPECT_NE(commandAction(item.id, 0), CommandAction::None) << item.text;
            }
        }
    }
    const auto* exitItem = findItem(menu->popups[0].items, C::exit);
    ASSERT_NE(exitItem, nullptr);
    // The tab separates the label from the shortcut text shown after it.
    EXPECT_EQ(exitItem->text, "E&xit\tAlt+F4");
}

TEST(Resources, EveryKeyIsUniqueAndReachesAMenuItemOrItsOwnCursorIdentifier)
{
    const platform::AcceleratorTable* table = resources::acceleratorTable(108);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->entries.size(), 43u);
    const platform::MenuTemplate* menu = resources::menuTemplate(106);
    // Commands bound only to keys. The loop requires each of them to be absent from every pop-up,
    // so moving one into the menu means removing it here.
    const std::set<int> keyOnly = {40033, 40034, 40035, 40036, 40037, 57664, 40074, 40075};
    std::set<std::pair<int, unsigned>> keys;
    for (const auto& a : table->entries) {
        // set::insert reports false for a repeated (key, modifiers) pair. One key may still serve
        // several commands under different modifiers: Right alone appears in three spot checks
        // with Shift, Control and Control|Shift.
        EXPECT_TRUE(keys.insert({a.key, a.modifiers}).second) << "duplicate key " << a.key;
        EXPECT_NE(commandAction(a.command, 1), CommandAction::None) << a.command;
        if (keyOnly.count(a.command) != 0) {
            for (const auto& p : menu->popups) {
                EXPECT_EQ(findItem(p.items, a.command), nullptr) << a.command;
            }
        } else {
            bool inMenu = false;
            for (const auto& p : menu->popups) {
                // Short-circuits, so the search stops at the first pop-up that holds the command.
                inMenu = inMenu || findItem(p.items, a.command) != nullptr;
            }
            EXPECT_TRUE(inMenu) << a.command;
        }
    }
    namespace K = platform::KeyModifier;
    namespace V = platform::VirtualKey;
    struct Key {
        int key;
        unsigned modifiers;
        int command;
    };
    // Pins exact bindings. The three raw numbers are keyOnly commands, which have no named
    // constant used here.
    const Key spotChecks[] = {
        {'R', K::Control | K::Shift, C::revert},
        {V::F4, K::Alt, C::exit},
        {V::Delete, K::None, C::clear},
        {V::Right, K::Shift, C::extract},
        {V::Right, K::Control, C::extractToCanvas},
        {V::Right, K::Control | K::Shift, C::shiftRight},
        {'Y', K::Shift, C::offsetMode},
        {V::PageUp, K::None, 57664},
        {V::PageDown, K::None, 40037},
        {V::Up, K::None, 40035},
    };
    for (const auto& k : spotChecks) {
        // find returns null when nothing is bound; the ASSERT ends the test before the
        // dereference.
        const auto* a = table->find(k.key, k.modifiers);
        ASSERT_NE(a, nullptr) << k.key;
        EXPECT_EQ(a->command, k.command);
    }
}

TEST(Resources, MainTemplateButtonsAllRunActions)
{
    const platform::DialogTemplate* d = resources::dialogTemplate(101);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption, "Tessarine");
    EXPECT_EQ(d->menuId, 106);
    // The template's width is in dialog units and is converted before being compared with 567
    // pixels.
    EXPECT_EQ(platform::dialogUnitsToPixelsX(d->width), 567);
    EXPECT_EQ(d->controls.size(), 22u);
    // Each push button must dispatch to an action and share one size, 25 by 11 units, with the
    // flat style bit set.
    for (const auto& c : d->controls) {
        if (c.controlClass == ControlClass::Button) {
            EXPECT_NE(commandAction(c.id, 0), CommandAction::None) << c.text;
            EXPECT_EQ(c.width, 25);
            EXPECT_EQ(c.height, 11);
            EXPECT_NE(c.style & platform::Style::Flat, 0u);
        }
    }
    const auto* save = d->control(resources::MainControl::saveAs);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text, "Save");
    EXPECT_EQ(d->control(1023)->text, "Offset:\t\tBytes:");
    EXPECT_EQ(d->control(1003)->controlClass, ControlClass::ComboBox);
    // Masking and comparing with the flag itself checks that this bit is set, whatever other style
    // bits are present.
    EXPECT_EQ(d->control(1020)->style & platform::Style::VerticalBar, platform::Style::VerticalBar);
}

TEST(Resources, SmallDialogsCarryTheControlsTheirProceduresUse)
{
    struct Expect {
        int id;
        const char* caption;
        int width;
        int height;
        std::vector<int> controls;
    };
    // Sizes here are raw dialog units, with no conversion. The control lists are minimums: other
    // controls may exist as well.
    const Expect dialogs[] = {
        {103, "Jump to", 244, 71, {1021, 1, 2}},
        {107, "About Tessarine", 235, 57, {1021, 1018, 1}},
        {108, "Select a file header length:", 182, 65, {1024, 1025, 1021, 1}},
        {111, "Layout Canvas", 169, 188, {1007, 1019, 1003, 1002, 1001, 1005, 1004, 1008, 1006}},
        {167, "Offset mode", 183, 90, {1024, 1025, 1005, 1021, 1, 2}},
    };
    for (const auto& e : dialogs) {
        // Tags each failure with the dialog id being checked.
        SCOPED_TRACE(e.id);
        const platform::DialogTemplate* d = resources::dialogTemplate(e.id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->caption, e.caption);
        EXPECT_EQ(d->width, e.width);
        EXPECT_EQ(d->height, e.height);
        for (int id : e.controls) {
            EXPECT_NE(d->control(id), nullptr) << id;
        }
    }
    // Dialog 108 has control 1 but must lack control 2.
    EXPECT_EQ(resources::dialogTemplate(108)->control(2), nullptr) << "no Cancel button";
    EXPECT_EQ(resources::dialogTemplate(111)->style & platform::WindowStyle::SysMenu, 0u);
    EXPECT_EQ(resources::dialogTemplate(102), nullptr);
}

TEST(Resources, IconHasThreeOpaquePicturesOfTheRightSizes)
{
    const platform::IconResource* icon = resources::iconResource(105);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->images.size(), 3u);
    const int sizes[] = {16, 32, 48};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& image = icon->images[i];
        EXPECT_EQ(image.width, sizes[i]);
        EXPECT_EQ(image.height, sizes[i]);
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(sizes[i] * sizes[i]));
        std::set<std::uint32_t> colours(image.pixels.begin(), image.pixels.end());
        EXPECT_GE(colours.size(), 5u) << "a picture, not a blank square";
        // The pixels are row-major, so the middle is row size/2 times the width plus size/2: for
        // 16 that is 8 * 16 + 8 = 136, and for 48 it is 24 * 48 + 24 = 1176.
        const std::uint32_t centre =
            image.pixels[static_cast<std::size_t>(sizes[i] / 2 * sizes[i] + sizes[i] / 2)];
        // The top byte of each 32-bit pixel is its alpha; 0xFF means fully opaque.
        EXPECT_EQ(centre >> 24, 0xFFu) << "the middle is opaque";
    }
    EXPECT_EQ(resources::iconResource(1), nullptr);
}

} // namespace
} // namespace tess
