/*
 * Tests how preferences survive between runs of the program, all through one scripted platform
 * whose settings store outlives each Application. A value written by one Application is read by
 * the next one built on the same platform, so the order of writes and reads inside a test matters.
 * The fixture's open() goes through addRecentFile, and that call also saves the key: the store,
 * and any save error, change on every open. Other tests cover first-run defaults, values that
 * can't be read or are out of range, instance-numbered key paths, and the recent-files list and
 * its submenu.
 */
#include "app_fixture.h"

#include "platform/menu_store.h"

namespace tess::test {
namespace {

using Stored = platform::ScriptedPlatform::StoredValue;

// Builds a stored number; the aggregate order is the kind flag, then text, then number, so a
// number carries empty text.
Stored number(std::uint32_t n)
{
    return {true, "", n};
}

// Builds a stored text with a zero number, so reading it as a number would give 0 rather than fail
// loudly.
Stored text(std::string t)
{
    return {false, std::move(t), 0};
}

class PreferencesTest : public AppTest {
  protected:
    // Starts each test with every recent slot holding its placeholder; the tests expect untouched
    // slots to read dummy1 to dummy9.
    PreferencesTest()
    {
        app.process.browserName.assign("xdg-open");
        resetRecentFiles(app.preferences);
    }

    // Opens `path` as the file commands do, then lists it.
    void open(const std::string& path)
    {
        // Same path as the file commands: the current name is set first, because addRecentFile
        // lists whatever that field holds.
        app.document.currentFileName = path;
        addRecentFile(app, platform::noWindow);
    }
    std::vector<std::string> listed()
    {
        // Only the first recentFileCount slots count as listed; the later ones keep placeholders
        // or stale names.
        const auto& slots = app.preferences.recentFiles;
        return {slots.begin(), slots.begin() + app.preferences.recentFileCount};
    }
};

TEST_F(PreferencesTest, FirstRunShowsTheNoticeOnceAndWritesTheDefaults)
{
    // The store starts empty, so start() takes the first-run path and writes every default.
    start();
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    const auto& box = platform.messageBoxes[0];
    EXPECT_EQ(box.text, "Tessarine is being started for the first time.\n It is attempting to "
                        "write values to the registry.");
    EXPECT_EQ(box.caption, "Notice:");
    EXPECT_EQ(box.icon, platform::MessageIcon::Information);
    EXPECT_EQ(box.owner, window);

    auto& key = storedKey();
    EXPECT_EQ(key["BrowserName"].text, defaultBrowserName);
    for (const char* name :
         {"iWindowX", "iWindowY", "iWindowWidth", "iWindowHeight", "iOffsetMode", "LayoutX",
          "LayoutY", "PaletteX", "PaletteY", "iMRU_count", "iPaletteCount"}) {
        ASSERT_TRUE(key.count(name)) << name;
        EXPECT_TRUE(key[name].isNumber) << name;
        EXPECT_EQ(key[name].number, 0u) << name;
    }
    for (int slot = 1; slot <= 9; ++slot) {
        EXPECT_EQ(key["MRU_File" + std::to_string(slot)].text, "dummy" + std::to_string(slot));
    }
    // The view's settings: zoom 3, columns fitted, row by row, no grid.
    EXPECT_EQ(key["ViewZoom"].number, 3u);
    for (const char* name : {"ViewColumns", "ViewOrder", "ViewGrid"}) {
        ASSERT_TRUE(key.count(name)) << name;
        EXPECT_EQ(key[name].number, 0u) << name;
    }
    EXPECT_EQ(key["iWindowMaximized"].number, 0u);
    // 26 values: BrowserName, the 11 numbers above, 9 MRU slots, ViewZoom, 3 view values and
    // iWindowMaximized (1 + 11 + 9 + 1 + 3 + 1).
    EXPECT_EQ(key.size(), 26u);
    EXPECT_EQ(win().rect.left, 0);
    EXPECT_EQ(win().rect.top, 0);

    // The second start finds the key.
    Application second(platform);
    platform.messageBoxes.clear();
    initProcessValues(second);
    const platform::WindowHandle again = createMainWindow(second);
    EXPECT_NE(again, platform::noWindow);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(PreferencesTest, ValuesWrittenAreReadBackByTheNextRun)
{
    app.process.browserName.assign("firefox");
    // Negative places are stored as unsigned numbers and must come back as the same signed value.
    app.preferences.windowX = -8; // a window pushed past the screen's left edge
    app.preferences.windowY = 20;
    app.preferences.windowWidth = 583;
    app.preferences.windowHeight = 454;
    app.document.offsetMode = OffsetMode::HiRom;
    app.canvas.canvasRect = {900, 40, 1160, 400};
    open("/roms/one.sfc");
    open("/roms/two.smc");

    // A fresh Application reads what the two open() calls saved, newest file first.
    Application next(platform);
    resetRecentFiles(next.preferences);
    loadPreferences(next, platform::noWindow);
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_STREQ(next.process.browserName.text(), "firefox");
    EXPECT_EQ(next.preferences.windowX, -8);
    EXPECT_EQ(next.preferences.windowY, 20);
    EXPECT_EQ(next.preferences.windowWidth, 583);
    EXPECT_EQ(next.preferences.windowHeight, 454);
    EXPECT_EQ(next.document.offsetMode, OffsetMode::HiRom);
    EXPECT_EQ(next.canvas.canvasRect.left, 900);
    EXPECT_EQ(next.canvas.canvasRect.top, 40);
    EXPECT_EQ(next.preferences.recentFileCount, 2);
    EXPECT_EQ(next.preferences.recentFiles[0], "/roms/two.smc");
    EXPECT_EQ(next.preferences.recentFiles[1], "/roms/one.sfc");
    // Only two files were listed, so slot 3 keeps the placeholder set by resetRecentFiles.
    EXPECT_EQ(next.preferences.recentFiles[2], "dummy3");
}

TEST_F(PreferencesTest, UnreadableValuesGetTheirDefaultsNotAnotherValuesText)
{
    auto& key = storedKey();
    key["BrowserName"] = number(5); // wrong kind
    key["iWindowX"] = text("12");   // wrong kind: stays as it was
    key["iWindowY"] = number(33);
    key["iOffsetMode"] = number(7); // no such mode
    // A count above the nine slots is refused outright and becomes 0 rather than being clamped to
    // 9.
    key["iMRU_count"] = number(12); // more slots than there are
    key["MRU_File1"] = text("/roms/a.sfc");
    // 261 characters is one more than a slot holds, so slot 2 keeps dummy2.
    key["MRU_File2"] = text(std::string(261, 'p')); // does not fit a slot
    // A number where text is expected leaves the slot's placeholder in place.
    key["MRU_File3"] = number(1);
    key["MRU_File4"] = text(std::string(260, 'q')); // just fits
    key["MRU_File9"] = text("/roms/i.sfc");
    // Set before loading so that refusing the text-typed iWindowX can be told apart from a
    // default.
    app.preferences.windowX = 99;
    loadPreferences(app, platform::noWindow);

    EXPECT_EQ(app.process.browserName.text(), std::string(defaultBrowserName));
    EXPECT_EQ(app.preferences.windowX, 99);
    EXPECT_EQ(app.preferences.windowY, 33);
    EXPECT_EQ(app.document.offsetMode, OffsetMode::StandardHex);
    EXPECT_EQ(app.preferences.recentFileCount, 0);
    EXPECT_EQ(app.preferences.recentFiles[0], "/roms/a.sfc");
    EXPECT_EQ(app.preferences.recentFiles[1], "dummy2");
    EXPECT_EQ(app.preferences.recentFiles[2], "dummy3");
    EXPECT_EQ(app.preferences.recentFiles[3], std::string(260, 'q'));
    EXPECT_EQ(app.preferences.recentFiles[4], "dummy5");
    EXPECT_EQ(app.preferences.recentFiles[8], "/roms/i.sfc");
    // Slot 9 is readable here, so no box appears even though slots 2 and 3 failed.
    EXPECT_TRUE(platform.messageBoxes.empty()) << "only the last slot's failure is reported";
}

// A window place far beyond any screen keeps the place the window had, as an unreadable value
// does; places off the screen's edge (a minimised window's -32000) are kept as they are.
TEST_F(PreferencesTest, AWindowPlaceBeyondAnyScreenIsUnreadable)
{
    struct Case {
        const char* name;
        std::uint32_t stored;
        std::int32_t read;
    };
    // The limit is 1 << 20 = 1048576: that value is read, 1048577 is refused, and 0x80000000 read
    // as int32 is the most negative value and is refused too, while -32000 and -8 pass.
    const Case cases[] = {
        {"the largest", 2147483647u, 7},
        {"the smallest", 0x80000000u, 7},
        {"just too far", (1u << 20) + 1, 7},
        {"far but possible", 1u << 20, 1 << 20},
        {"minimised", static_cast<std::uint32_t>(-32000), -32000},
        {"left of the screen", static_cast<std::uint32_t>(-8), -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"iWindowX", "iWindowY", "iWindowWidth", "iWindowHeight", "LayoutX",
                                 "LayoutY", "PaletteX", "PaletteY"}) {
            storedKey()[name] = number(c.stored);
        }
        // Every place is reset to 7 first, so a refused value shows up as 7 instead of an earlier
        // case's result.
        app.preferences = Preferences{};
        app.preferences.windowX = app.preferences.windowY = 7;
        app.preferences.windowWidth = app.preferences.windowHeight = 7;
        app.canvas.canvasRect = {7, 7, 7, 7};
        app.palettes.windowRect = {7, 7, 7, 7};
        loadPreferences(app, platform::noWindow);
        EXPECT_EQ(app.preferences.windowX, c.read);
        EXPECT_EQ(app.preferences.windowY, c.read);
        EXPECT_EQ(app.preferences.windowWidth, c.read);
        EXPECT_EQ(app.preferences.windowHeight, c.read);
        EXPECT_EQ(app.canvas.canvasRect.left, c.read);
        EXPECT_EQ(app.canvas.canvasRect.top, c.read);
        EXPECT_EQ(app.palettes.windowRect.left, c.read);
        EXPECT_EQ(app.palettes.windowRect.top, c.read);
    }
    // The whole program starts with such places: its windows open where they can.
    storedKey()["iWindowX"] = number(2147483647u);
    storedKey()["PaletteX"] = number(2147483647u);
    storedKey()["LayoutX"] = number(2147483647u);
    // Starting with places far off-screen must still give a main window.
    start();
    ASSERT_NE(window, platform::noWindow);
    command(resources::Command::toggleCanvas);
    ASSERT_TRUE(platform.pressKey(window, 0x76 /* F7 */, platform::KeyModifier::None));
    // After the canvas command and the F7 key have run, the main window's left edge must still be
    // below the limit.
    EXPECT_LT(platform.windowRect(window).left, 1 << 20);
}

TEST_F(PreferencesTest, AnUnreadableLastSlotIsReported)
{
    // With only the count stored, slot 9 can't be read; that last slot's failure is reported, with
    // 4242 as the box's owner.
    storedKey()["iMRU_count"] = number(0);
    loadPreferences(app, 4242);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text, "Some values could not be initialized.");
    EXPECT_EQ(platform.messageBoxes[0].caption, "Registry error:");
    EXPECT_EQ(platform.messageBoxes[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(platform.messageBoxes[0].owner, 4242);
    EXPECT_EQ(app.preferences.recentFiles[8], "dummy9");
}

TEST_F(PreferencesTest, SavingThatFailsIsReportedAndChangesNothingElse)
{
    // Two failure paths: no key at all, or a flush that fails. Each gives one box, and the
    // in-memory list is still updated.
    for (bool unavailable : {true, false}) {
        SCOPED_TRACE(unavailable ? "no key" : "not durable");
        platform.settingsUnavailable = unavailable;
        platform.settingsFlushFails = !unavailable;
        platform.messageBoxes.clear();
        open("/roms/x.sfc");
        ASSERT_EQ(platform.messageBoxes.size(), 1u);
        EXPECT_EQ(platform.messageBoxes[0].text, "Preferences could not be saved to the registry.");
        EXPECT_EQ(platform.messageBoxes[0].caption, "Registry error:");
        EXPECT_EQ(platform.messageBoxes[0].icon, platform::MessageIcon::Error);
        EXPECT_EQ(listed(), std::vector<std::string>{"/roms/x.sfc"});
    }
}

TEST_F(PreferencesTest, InstancesAreCountedByTheirWindowClass)
{
    // No other windows of the class exist, so this is instance 0.
    countInstances(app);
    EXPECT_EQ(app.preferences.instanceNumber, 0);
    // Class names must match exactly: two matches give instance 2, while the lower-case name and
    // the dialog class are not counted.
    platform.extraWindowClasses = {"Tessarine wndclass", "tessarine wndclass", "#32770",
                                   "Tessarine wndclass"};
    countInstances(app);
    EXPECT_EQ(app.preferences.instanceNumber, 2);
    EXPECT_EQ(preferencesKeyPath(2), "Software\\Tessarine\\1.0\\2");
    // Saving goes only to the numbered key path; the instance-0 path stays absent.
    savePreferences(app, platform::noWindow);
    EXPECT_TRUE(platform.settings.count("Software\\Tessarine\\1.0\\2"));
    EXPECT_FALSE(platform.settings.count("Software\\Tessarine\\1.0\\0"));
}

// --- the recent-files list ---

TEST_F(PreferencesTest, TenFilesLeaveTheLastNineMostRecentFirst)
{
    // Ten opens into nine slots: /roms/1.sfc, the oldest, falls off the end.
    for (int i = 1; i <= 10; ++i) {
        open("/roms/" + std::to_string(i) + ".sfc");
    }
    std::vector<std::string> expected;
    for (int i = 10; i >= 2; --i) {
        expected.push_back("/roms/" + std::to_string(i) + ".sfc");
    }
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(storedKey()["iMRU_count"].number, 9u);
    EXPECT_EQ(storedKey()["MRU_File1"].text, "/roms/10.sfc");

    platform::MenuStore& menus = platform.menus();
    // Template 106's first submenu is searched at position 14 for the recent-files submenu.
    const platform::MenuHandle bar = menus.load(*resources::menuTemplate(106));
    const platform::MenuHandle file = menus.subMenu(bar, 0);
    fillRecentFilesMenu(menus, file, app.preferences);
    const auto& items = menus.items(menus.subMenu(file, 14));
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].text, "&1 /roms/10.sfc");
    // Item ids run in order from 40039 for the first slot to 40047 for the ninth (40039 + 8).
    EXPECT_EQ(items[0].id, 40039);
    EXPECT_EQ(items[8].text, "&9 /roms/2.sfc");
    EXPECT_EQ(items[8].id, 40047);
}

TEST_F(PreferencesTest, ReopeningSlotFiveMovesOnlyTheSlotsAboveIt)
{
    // Opening 9 down to 1 leaves slot k holding /roms/k.
    for (int i = 9; i >= 1; --i) {
        open("/roms/" + std::to_string(i)); // slot k holds /roms/k
    }
    // The reopened entry moves to the front and only slots 1 to 4 shift down one; slots 6 to 9
    // stay put.
    open("/roms/5");
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"/roms/5", "/roms/1", "/roms/2", "/roms/3", "/roms/4",
                                        "/roms/6", "/roms/7", "/roms/8", "/roms/9"}));
    // Reopening the front entry keeps the count at 9 and adds no duplicate.
    open("/roms/5");
    EXPECT_EQ(listed().front(), "/roms/5");
    EXPECT_EQ(app.preferences.recentFileCount, 9);
}

TEST_F(PreferencesTest, LetterCaseMakesADifferentEntryAndLongPathsAreCut)
{
    // Names are compared with case, so these two paths take two slots.
    open("/roms/Game.sfc");
    open("/roms/game.sfc");
    EXPECT_EQ(listed(), (std::vector<std::string>{"/roms/game.sfc", "/roms/Game.sfc"}));

    const std::string longPath = "/" + std::string(300, 'd');
    // A path longer than 260 characters is cut to 260 before it is stored.
    open(longPath);
    EXPECT_EQ(app.preferences.recentFiles[0], longPath.substr(0, 260));
    // The second open matches the cut entry, so the count stays 3: Game, game and the long path.
    open(longPath);
    EXPECT_EQ(app.preferences.recentFileCount, 3) << "the cut name is found again";
}

TEST_F(PreferencesTest, RemovingAnEntryTellsTheUserAndMovesTheLaterOnesUp)
{
    for (const char* path : {"/d", "/c", "/b", "/a"}) {
        open(path);
    }
    // Indexes start at 1: with /a, /b, /c, /d listed, 2 removes /b and the later entries move up.
    removeRecentFile(app, 77, 2);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text,
              "This file could not be accessed and\nwill be removed from the list.");
    EXPECT_EQ(platform.messageBoxes[0].caption, "Notice:");
    EXPECT_EQ(platform.messageBoxes[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(listed(), (std::vector<std::string>{"/a", "/c", "/d"}));
    EXPECT_EQ(storedKey()["iMRU_count"].number, 3u);

    removeRecentFile(app, 77, 3);
    EXPECT_EQ(listed(), (std::vector<std::string>{"/a", "/c"}));
    // An index past the list, or 0, changes nothing and shows no box, so the box count stays at 2.
    removeRecentFile(app, 77, 3); // beyond the list: nothing
    removeRecentFile(app, 77, 0);
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_EQ(platform.messageBoxes.size(), 2u);
}

TEST_F(PreferencesTest, AnEmptyListLeavesTheSubmenuEmpty)
{
    platform::MenuStore& menus = platform.menus();
    const platform::MenuHandle bar = menus.load(*resources::menuTemplate(106));
    const platform::MenuHandle file = menus.subMenu(bar, 0);
    const platform::MenuHandle recent = menus.subMenu(file, 14);
    // Before filling, the submenu holds only its placeholder item.
    ASSERT_EQ(menus.itemCount(recent), 1);
    EXPECT_EQ(menus.items(recent)[0].text, "IDM_MRU");
    // An empty list removes the placeholder and adds nothing, leaving zero items.
    fillRecentFilesMenu(menus, file, app.preferences);
    EXPECT_EQ(menus.itemCount(recent), 0);
}

} // namespace
} // namespace tess::test
