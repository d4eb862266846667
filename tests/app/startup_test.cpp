/*
 * Tests how the program starts up. It covers joining the arguments and turning them into a single
 * path, setting process values before any window exists, and opening the file named on the command
 * line. That file may be plain, a shortcut that triggers a Yes/No/Cancel question, a broken
 * shortcut or a missing file. Other tests cover reporting a missing accelerator table and a full
 * runApplication pass that ends on Alt+F4. StartupTest writes ROMs and shortcut files into a
 * temporary folder. The shortcut is a shell link on Windows and a Type=Link desktop entry
 * elsewhere. The scripted platform records every message box and answers from a queue.
 */
#include "app_fixture.h"

#include "support/shell_link_bytes.h"
#include "support/test_support.h"

#include <algorithm>

namespace tess::test {
namespace {

// argv[0] is skipped, so a lone program name joins to an empty string. Every later argument is
// separated by exactly one blank.
TEST(CommandLine, ArgumentsAreJoinedWithSingleBlanks)
{
    const char* none[] = {"tessarine"};
    EXPECT_EQ(joinArguments(1, none), "");
    const char* args[] = {"tessarine", "/roms/my", "game.sfc", "x"};
    EXPECT_EQ(joinArguments(4, args), "/roms/my game.sfc x");
}

TEST(CommandLine, EveryQuoteIsDroppedAndTheRestIsOnePathOfAtMost260Characters)
{
    struct Case {
        std::string commandLine;
        std::string path;
    };
    // Quotes are removed wherever they stand, paired or not. Truncation happens before removal: in
    // the last case the input is 263 characters, the cut keeps the opening quote plus 259 'b's,
    // and dropping the quote leaves 259 characters.
    const Case cases[] = {
        {"/roms/game.sfc", "/roms/game.sfc"},
        {"\"/roms/my game.sfc\"", "/roms/my game.sfc"},
        {"\"/roms/a.sfc\" \"/roms/b.sfc\"", "/roms/a.sfc /roms/b.sfc"},
        {"/ro\"ms/ga\"\"me", "/roms/game"},
        {"\"\"", ""},
        {std::string(300, 'a'), std::string(260, 'a')},
        // The cut comes first: quotes among the first 260 characters shorten the path.
        {"\"" + std::string(259, 'b') + "\"cd", std::string(259, 'b')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commandLinePath(c.commandLine), c.path) << c.commandLine;
    }
}

class StartupTest : public AppTest {
  protected:
    void SetUp() override { seedPreferences(); }

    // Writes `size` copies of `fill` into the temporary folder and returns the full path.
    std::string writeRom(const std::string& name, std::size_t size, std::uint8_t fill)
    {
        const std::string path = dir.file(name);
        writeBytes(path, std::vector<std::uint8_t>(size, fill));
        return path;
    }
    // A shortcut of the desktop the tests run on, named `stem` and its extension, to `target`:
    // a desktop entry of Type=Link, or on Windows a shell link with the target's local path.
    std::string writeLink(const std::string& stem, const std::string& target)
    {
#ifdef _WIN32
        const std::string path = dir.file(stem + ".lnk");
        const std::string local = linkedPath(target);
        const std::u16string wide(local.begin(), local.end()); // temporary folders are ASCII here
        writeBytes(path, lnk::concat({lnk::header(lnk::Flag::linkInfo),
                                      lnk::localLinkInfo(local, "", wide)}));
#else
        const std::string path = dir.file(stem + ".desktop");
        const std::string entry =
            "[Desktop Entry]\nType=Link\nName=" + stem + "\nURL=file://" + target + "\n";
        writeBytes(path, std::vector<std::uint8_t>(entry.begin(), entry.end()));
#endif
        return path;
    }

    // The path a shortcut to `target` leads to: a Windows shell link holds it with backslashes.
    static std::string linkedPath(std::string target)
    {
#ifdef _WIN32
        // Only Windows gets backslashes; elsewhere the target comes back unchanged.
        std::replace(target.begin(), target.end(), '/', '\\');
#endif
        return target;
    }

    // Holds every file the fixture writes.
    TempDir dir;
};

TEST_F(StartupTest, ProcessValuesAreSetBeforeTheWindow)
{
    platform.programDir = "/opt/tess/";
    platform.systemDir = "/home/u/.local/share/tessarine";
    // Made non-empty so the test can see initProcessValues reset it to an empty Rect.
    app.canvas.canvasRect = {1, 2, 3, 4};
    initProcessValues(app);
    EXPECT_EQ(app.process.programDirectory.str(), "/opt/tess/");
    EXPECT_EQ(app.process.windowsDirectory.str(), "/home/u/.local/share/tessarine");
    // All 256 entries are loaded; the 2-colour format starts out drawing with row 0's.
    ASSERT_EQ(app.palettes.entries.size(), fullPaletteSize);
    ASSERT_EQ(app.palette.size(), paletteSize);
    EXPECT_EQ(app.palette[1], defaultPaletteColour(1));
    EXPECT_EQ(app.main.painting.leftIndex, 0);
    EXPECT_EQ(app.main.painting.rightIndex, 1);
    EXPECT_EQ(app.process.browserName.text(), std::string(defaultBrowserName));
    EXPECT_EQ(app.canvas.canvasRect, Rect{});

    // A second call must leave the 256 loaded entries as they are, not add another 256.
    initProcessValues(app);
    EXPECT_EQ(app.palettes.entries.size(), fullPaletteSize) << "filled once, not appended twice";
}

TEST_F(StartupTest, MissingOrUnreadableCommandLineFileStartsWithoutAFile)
{
    // Two quoted names make one path that does not exist: no file, and no message.
    start("\"" + dir.file("a.sfc") + "\" \"" + dir.file("b.sfc") + "\"");
    // Stripping the quotes joins the two names into one path with a blank, which names no file.
    EXPECT_FALSE(app.document.fileLoaded);
    EXPECT_TRUE(app.document.currentFileName.empty());
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_EQ(win().title, "Tessarine");
    // A failed open adds nothing to the recent-files list.
    EXPECT_EQ(app.preferences.recentFileCount, 0);
}

TEST_F(StartupTest, AnOrdinaryFileOpensWithoutAQuestion)
{
    const std::string rom = writeRom("plain.bin", 700, 0x11);
    start(rom);
    EXPECT_TRUE(app.document.fileLoaded);
    EXPECT_EQ(app.document.currentFileName.str(), rom);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(StartupTest, AShortcutAsksWhichFileIsMeant)
{
    const std::string target = writeRom("target.sfc", 1024, 0xAA);
    const std::string link = writeLink("target", target);
    // Measured from disk, because the No answer opens the link file itself and its size must
    // match.
    const std::size_t linkSize = readBytes(link).size();
    struct Case {
        platform::DialogResult answer;
        bool loaded;
        std::string name;
        std::int32_t size;
    };
    const Case cases[] = {
        {platform::DialogResult::Yes, true, linkedPath(target), 1024},
        {platform::DialogResult::No, true, link, static_cast<std::int32_t>(linkSize)},
        {platform::DialogResult::Cancel, false, "", 0},
    };
    // A fresh platform and Application for each answer, so no message box or document state
    // carries over between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        platform::ScriptedPlatform p;
        Application a(p);
        // Queued before the open so the question consumes it. Cancel leaves nothing loaded and a
        // size of 0.
        p.messageBoxAnswers.push_back(c.answer);
        initProcessValues(a);
        // The quoted form also exercises quote stripping before the link check.
        openCommandLineFile(a, "\"" + link + "\"");
        ASSERT_EQ(p.messageBoxes.size(), 1u);
        const auto& box = p.messageBoxes[0];
        EXPECT_EQ(box.owner, platform::noWindow);
        // The question's caption differs from the window title.
        EXPECT_EQ(box.caption, "Bytewrangler");
        EXPECT_EQ(box.text, "You are trying to open a link file.\nClick on Yes if you want to "
                            "open the file linked to,\nor click on No if you want to open the "
                            "link file itself.\nChoose Cancel if you want to abort opening.");
        EXPECT_EQ(box.buttons, platform::MessageButtons::YesNoCancel);
        EXPECT_EQ(box.icon, platform::MessageIcon::Question);
        EXPECT_EQ(a.document.fileLoaded, c.loaded);
        EXPECT_EQ(a.document.currentFileName.str(), c.name);
        EXPECT_EQ(fileSize(a.document), c.size);
    }
}

TEST_F(StartupTest, ABrokenShortcutOpensAsAPlainFile)
{
    // The target was never written, so the shortcut leads nowhere; the link file itself opens
    // without a question.
    const std::string link = writeLink("gone", dir.file("missing.sfc"));
    start(link);
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_TRUE(app.document.fileLoaded);
    EXPECT_EQ(app.document.currentFileName.str(), link);
}

TEST_F(StartupTest, AMissingAcceleratorTableIsReportedAndTheProgramGoesOn)
{
    // An unknown table id returns null after an error box owned by no window. The program keeps
    // going, and the real table 108 still loads.
    EXPECT_EQ(loadAccelerators(platform, 999), nullptr);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text, "NULL");
    EXPECT_EQ(platform.messageBoxes[0].caption, "ERROR");
    EXPECT_EQ(platform.messageBoxes[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(platform.messageBoxes[0].owner, platform::noWindow);
    EXPECT_NE(loadAccelerators(platform, 108), nullptr);
}

TEST_F(StartupTest, TheWholeRunEndsWithExitAndReturnsZero)
{
    const std::string rom = writeRom("run.sfc", 4096, 0x00);
    platform::WindowHandle seen = platform::noWindow;
    // Runs inside the message loop with the main window. It checks the "[path] - Tessarine" title,
    // then closes the program through the accelerator table.
    platform.loopScript = [&](platform::ScriptedPlatform& p, platform::WindowHandle w) {
        seen = w;
        EXPECT_EQ(app.process.mainWindow, w);
        EXPECT_EQ(p.windowText(w), "[" + rom + "] - Tessarine");
        ASSERT_NE(p.accelerators, nullptr);
        // Alt+F4 through the accelerator table.
        EXPECT_TRUE(p.pressKey(w, platform::VirtualKey::F4, platform::KeyModifier::Alt));
    };
    // The loop must end with quit code 0 and return 0.
    EXPECT_EQ(runApplication(app, rom), 0);
    EXPECT_NE(seen, platform::noWindow);
    EXPECT_EQ(platform.quitCode(), 0);
    EXPECT_FALSE(platform.isWindow(seen)) << "destroyed after the loop";
    // The settings written on exit record the opened ROM as the first recent file.
    EXPECT_EQ(platform.settings[preferencesKeyPath(0)]["MRU_File1"].text, rom);
}

} // namespace
} // namespace tess::test
