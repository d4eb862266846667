/*
 * Checks that opening each main-window pop-up sets the enabled and checked state of its items from
 * the document: whether a file is loaded or modified, its size, and whether the canvas is shown.
 * It also checks that sub-menus and the system menu change nothing, that Paste follows the
 * clipboard text exactly, and that the File pop-up rebuilds the recent-file list from the
 * preferences. The fixture seeds preferences and starts the app before each test. grayEverything
 * then grays every plain item, so any item a test finds enabled was enabled by an opening.
 */
#include "app_fixture.h"

#include "exchange/scratch_files.h"

#include <map>

namespace tess::test {
namespace {

namespace C = resources::Command;
namespace I = resources::MenuIndex;

class MenuStateTest : public AppTest {
  protected:
    // Preferences are seeded before start, so the started app already holds them.
    void SetUp() override
    {
        seedPreferences();
        start();
    }

    // Grays every item of every pop-up, so that a test sees what the opening set.
    void grayEverything()
    {
        // Walks pop-up indices 0 through I::help inclusive; separators and items that open
        // sub-menus carry no command, so they are skipped.
        for (int index = 0; index <= I::help; ++index) {
            for (const auto& item : platform.menus().items(popup(index))) {
                if (!item.separator && item.subMenu == platform::noMenu) {
                    platform.menus().enableItem(popup(index), item.id, false);
                }
            }
        }
    }
};

// One document state to set up; size is the byte count handed to the buffer.
struct DocumentCase {
    const char* name;
    bool loaded;
    bool modified;
    int size;
    bool canvasShown;
};

TEST_F(MenuStateTest, EachPopUpSetsItsItemsFromTheDocumentState)
{
    const DocumentCase cases[] = {
        {"no file", false, false, 0, false},
        {"file", true, false, 100, false},
        {"modified file", true, true, 100, false},
        {"empty file", true, false, 0, false},
        {"file with canvas", true, false, 100, true},
        {"canvas without file", false, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.document.fileLoaded = c.loaded;
        app.document.fileModified = c.modified;
        // A size of 0 replaces the buffer with null instead of a zero-length array, so "empty
        // file" is loaded yet holds no bytes.
        app.document.rom.replace(
            c.size > 0 ? std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(c.size))
                       : nullptr,
            c.size);
        app.canvas.canvasShown = c.canvasShown;
        grayEverything();
        // Every pop-up is opened because some commands sit in two pop-ups, and each opening sets
        // its own copy.
        for (int index = 0; index <= I::help; ++index) {
            openPopup(index);
        }
        // For "empty file", loaded is true but size is 0, so Jump stays grayed while Close and
        // Save are enabled. For "canvas without file", both canvas commands stay grayed because
        // they also need a loaded file.
        const std::map<int, bool> expected = {
            // "&File"
            {C::open, true},
            {C::close, c.loaded},
            {C::revert, c.modified},
            {C::save, c.loaded},
            {C::saveAs, c.loaded},
            {C::exit, true},
            // "Offse&t" and "&View"
            {C::jump, c.loaded && c.size >= 1},
            {C::extract, c.loaded},
            {C::insert, c.loaded},
            {C::insertFromCanvas, c.loaded && c.canvasShown},
            {C::extractToCanvas, c.loaded && c.canvasShown},
            // "&Options"
            {C::offsetMode, true},
            // "&View"
            {C::toggleCanvas, true},
            {C::cursorUp, c.loaded},
            {C::cursorDown, c.loaded},
            {C::cursorLeft, c.loaded},
            {C::cursorRight, c.loaded},
            {C::pageUp, c.loaded},
            {C::pageDown, c.loaded},
            // Never changed by an opening: they stay as grayEverything left them.
            {C::importBmp, false},
            {C::exportBmp, false},
            {C::cut, false},
            {C::copy, false},
            {C::clear, false},
            {C::flip, false},
            {C::mirror, false},
            {C::shiftUp, false},
            {C::shiftDown, false},
            {C::shiftLeft, false},
            {C::shiftRight, false},
            {C::help, false},
            {C::about, false},
        };
        for (const auto& [id, on] : expected) {
            EXPECT_EQ(enabled(id), on) << id;
        }
        // The check mark is read through the window's menu, not through a pop-up handle.
        const auto* toggle =
            platform.menus().findItem(platform.windowMenu(window), C::toggleCanvas);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->checked, c.canvasShown);
    }
}

TEST_F(MenuStateTest, JumpInTheViewMenuFollowsTheSameRule)
{
    // Jump sits in two pop-ups; the View pop-up sets its own copy.
    app.document.fileLoaded = true;
    // A 4-byte buffer meets Jump's size-of-at-least-1 rule, so only fileLoaded decides.
    app.document.rom.replace(std::make_unique<std::uint8_t[]>(4), 4);
    const auto& viewItems = platform.menus().items(popup(I::view));
    const auto jumpItem = [&] {
        for (const auto& item : platform.menus().items(popup(I::view))) {
            if (item.id == C::jump) {
                return item.enabled;
            }
        }
        ADD_FAILURE() << "no Jump in View";
        return false;
    };
    ASSERT_FALSE(viewItems.empty());
    // Grays Jump first, so a true result afterwards can only come from the opening.
    platform.menus().enableItem(popup(I::view), C::jump, false);
    openPopup(I::view);
    EXPECT_TRUE(jumpItem());
    app.document.fileLoaded = false;
    openPopup(I::view);
    EXPECT_FALSE(jumpItem());
}

TEST_F(MenuStateTest, SubMenusAndTheWindowMenuChangeNothing)
{
    app.document.fileLoaded = true;
    grayEverything();
    const platform::MenuHandle file = popup(I::file);
    const platform::MenuHandle recent = platform.menus().subMenu(file, I::recentFiles);
    ASSERT_NE(recent, platform::noMenu);

    // Opening the recent-files sub-menu returns 1 from send and must leave the items and its
    // single placeholder as they were.
    Message sub = Message::of(Type::InitMenuPopup);
    sub.menu = recent;
    sub.index = I::recentFiles;
    EXPECT_EQ(send(sub), 1);

    // The same pop-up sent with systemMenu set must also be ignored, so Open stays grayed even
    // with a file loaded.
    Message system = Message::of(Type::InitMenuPopup);
    system.menu = file;
    system.index = 0;
    system.systemMenu = true;
    send(system);

    EXPECT_FALSE(enabled(C::open));
    EXPECT_FALSE(enabled(C::close));
    EXPECT_EQ(platform.menus().itemCount(recent), 1) << "the placeholder is still there";
}

TEST_F(MenuStateTest, PasteIsEnabledOnlyByTheClipboardFilePathExactly)
{
    const std::string path = clipboardFilePath(platform);
    struct Case {
        std::optional<std::string> clipboard;
        bool enabled;
    };
    std::string upper = path;
    for (char& ch : upper) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    // Only the exact path enables Paste; the upper-cased copy, the path with one extra character,
    // other text and an empty clipboard all gray it.
    const Case cases[] = {
        {std::nullopt, false},      {path, true}, {upper, false}, {path + "x", false},
        {"some other text", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard.value_or("<none>"));
        platform.clipboard = c.clipboard;
        openPopup(I::edit);
        EXPECT_EQ(enabled(C::paste), c.enabled);
    }
}

TEST_F(MenuStateTest, OpeningTheFileMenuRebuildsTheRecentFiles)
{
    // Index 0 becomes item "&1" with id 40039 and index 1 becomes "&2" with id 40040, in stored
    // order.
    app.preferences.recentFiles[0] = "/roms/b.sfc";
    app.preferences.recentFiles[1] = "/roms/a.sfc";
    app.preferences.recentFileCount = 2;
    openPopup(I::file);
    const platform::MenuHandle recent = platform.menus().subMenu(popup(I::file), I::recentFiles);
    const auto& items = platform.menus().items(recent);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 40039);
    EXPECT_EQ(items[0].text, "&1 /roms/b.sfc");
    EXPECT_EQ(items[1].id, 40040);
    EXPECT_EQ(items[1].text, "&2 /roms/a.sfc");

    // A count of 0 empties the sub-menu at the next opening.
    app.preferences.recentFileCount = 0;
    openPopup(I::file);
    EXPECT_EQ(platform.menus().itemCount(recent), 0);
}

TEST_F(MenuStateTest, AGrayedItemBlocksItsKeyButTheCursorKeysAreNeverBlocked)
{
    // Ctrl+Shift+X is Close, grayed without a file: the command never arrives, though the key
    // belongs to the table.
    std::vector<int> seen;
    const auto procedure = win().procedure;
    // Records each Command message, then forwards it to the real procedure.
    win().procedure = [&seen, procedure](platform::WindowHandle w, const Message& m) {
        if (m.type == Type::Command) {
            seen.push_back(m.id);
        }
        return procedure(w, m);
    };
    namespace K = platform::KeyModifier;
    // pressKey still returns true for the table's key, although no command is delivered.
    EXPECT_TRUE(platform.pressKey(window, 'X', K::Control | K::Shift));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(platform.pressKey(window, platform::VirtualKey::Left, K::None));
    EXPECT_TRUE(platform.pressKey(window, platform::VirtualKey::PageUp, K::None));
    EXPECT_TRUE(platform.pressKey(window, platform::VirtualKey::Delete, K::None));
    EXPECT_EQ(seen, (std::vector<int>{C::keyCursorLeft, C::keyPageUp, C::clear}));
    // Ctrl+Q is not in the key table, so pressKey reports it unhandled.
    EXPECT_FALSE(platform.pressKey(window, 'Q', K::Control));
}

} // namespace
} // namespace tess::test
