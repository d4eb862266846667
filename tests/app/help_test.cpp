// Help (F1), the About box, and where the manual and the desktop's opener are looked for.

#include "app/help_commands.h"
#include "app/manual_location.h"
#include "app/preferences.h"
#include "app/program_search.h"

#include "app_fixture.h"
#include "support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tess::test {
namespace {

namespace fs = std::filesystem;
namespace C = resources::Command;
namespace D = resources::DialogControl;

#ifdef _WIN32
// Reason text for the tests skipped on Windows. The Windows build finds the manual only beside the
// program and leaves the opening to the shell.
constexpr const char* linuxHelpOnly =
    "the Linux desktop's help: xdg-open found on PATH, the manual also under the installed "
    "share/ folder; on Windows the shell opens the manual beside the program by itself";

// A path as Windows writes it.
std::string backslashed(std::string path)
{
    // Swaps forward slashes for backslashes, so expected strings match the paths the Windows build
    // reports.
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}
#endif

// Creates the parent folders, writes a short script header and applies mode. The default 0644
// gives a readable file that is not executable. On Windows the mode is ignored.
void makeFile(const std::string& path, unsigned mode = 0644)
{
    fs::create_directories(fs::path(path).parent_path());
    writeBytes(path, {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'});
#ifndef _WIN32
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
#else
    (void)mode; // Windows files have no permission bits
#endif
}

// PATH for one test, given back afterwards.
class PathVariable {
  public:
    // Saves the current PATH, then sets it to value, or unsets it when value is empty. The
    // destructor puts the saved state back.
    explicit PathVariable(const std::optional<std::string>& value)
    {
        if (const char* old = std::getenv("PATH")) {
            saved_ = old;
        }
        if (value) {
            setEnvironment("PATH", *value);
        } else {
            unsetEnvironment("PATH");
        }
    }
    ~PathVariable()
    {
        if (saved_) {
            setEnvironment("PATH", *saved_);
        } else {
            unsetEnvironment("PATH");
        }
    }
    // Copying is deleted so that only one object restores PATH.
    PathVariable(const PathVariable&) = delete;
    PathVariable& operator=(const PathVariable&) = delete;

  private:
    // Left empty when PATH was unset at construction, so the destructor unsets it again rather
    // than setting it to an empty string.
    std::optional<std::string> saved_;
};

#ifndef _WIN32
TEST(ManualLocation, LooksBesideTheProgramThenInTheInstalledDataFolder)
{
    TempDir root;
    // The program folder ends with a slash. The build folder's manual path is formed by appending
    // to it.
    const std::string bin = root.path() + "/usr/bin/";
    const std::string built = bin + "manual/index.html";
    // installedManualFromProgram is relative to the program folder. lexically_normal removes any
    // dot segments, so the string equals the candidate findManual reports.
    const std::string installed =
        (fs::path(bin) / installedManualFromProgram() / "index.html").lexically_normal().string();
    EXPECT_TRUE(fs::path(installedManualFromProgram()).is_relative());
    // Candidates come in a fixed order: the build folder's copy first, then the installed copy.
    EXPECT_EQ(manualCandidates(bin), (std::vector<std::string>{built, installed}));

    struct Case {
        const char* name;
        bool builtThere;
        bool installedThere;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"neither", false, false, std::nullopt},
        {"installed only", false, true, installed},
        {"build folder only", true, false, built},
        {"both: the build folder's own copy wins", true, true, built},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole tree is removed for each case, so no file is left from the case before.
        fs::remove_all(root.path() + "/usr");
        fs::create_directories(bin);
        if (c.builtThere) {
            makeFile(built);
        }
        if (c.installedThere) {
            makeFile(installed);
        }
        const ManualSearch search = findManual(bin);
        EXPECT_EQ(search.found, c.expected);
        // tried lists both candidates in every case, even when the first one was found.
        EXPECT_EQ(search.tried, (std::vector<std::string>{built, installed}));
    }
}

#else
TESS_SKIPPED_ON_WINDOWS(ManualLocation, LooksBesideTheProgramThenInTheInstalledDataFolder,
                        linuxHelpOnly)

TEST(ManualLocation, LooksBesideTheProgramOnlyInAFolderOfAnyName)
{
    TempDir root;
    // The folder name contains a space and bytes outside ASCII. This checks that such a path
    // survives lookup.
    const std::string bin = root.path() + "/Tessarine \xC3\xA9\xE6\x97\xA5/";
    const std::string manual = backslashed(bin) + "manual\\index.html";
    // On Windows there is exactly one candidate, the manual beside the program.
    EXPECT_EQ(manualCandidates(bin), std::vector<std::string>{manual});
    EXPECT_EQ(findManual(bin).found, std::nullopt);
    // Made under its UTF-8 name: a plain string would be read in the ANSI code page.
    fs::create_directories(fs::u8path(bin + "manual"));
    std::ofstream(fs::u8path(manual)) << "<html></html>";
    const ManualSearch search = findManual(bin);
    EXPECT_EQ(search.found, manual);
    EXPECT_EQ(search.tried, std::vector<std::string>{manual});
}
#endif

TEST(ManualLocation, AFolderOrAnUnreadableFileIsNoManual)
{
    TempDir root;
    const std::string bin = root.path() + "/bin/";
    // A folder with the manual's file name is not accepted as the manual.
    fs::create_directories(bin + "manual/index.html"); // a folder of that name
    // Mode 0000 makes the installed copy unreadable for any user but root.
    makeFile(root.path() + "/share/tessarine/manual/index.html", 0000);
#ifndef _WIN32
    const bool readsEverything = ::geteuid() == 0;
#else
    const bool readsEverything = true; // no permission bits to make a file unreadable
#endif
    // Under root the unreadable file would be read, so it is removed and only the folder case
    // stays under test.
    if (readsEverything) {
        // root reads every file: only the folder case can be seen.
        fs::remove(root.path() + "/share/tessarine/manual/index.html");
    }
    EXPECT_EQ(findManual(bin).found, std::nullopt);
}

TEST(ManualLocation, FileAddressesEscapeWhatAnAddressMayNotHold)
{
    EXPECT_EQ(fileUrl("/usr/share/tessarine/manual/index.html"),
              "file:///usr/share/tessarine/manual/index.html");
    EXPECT_EQ(fileUrl("/home/a b/100%#?x/\xC3\xA9.html"),
              "file:///home/a%20b/100%25%23%3Fx/%C3%A9.html");
#ifdef _WIN32
    EXPECT_EQ(fileUrl("C:\\Program Files\\Tessarine\\manual\\index.html"),
              "file:///C:/Program%20Files/Tessarine/manual/index.html");
    EXPECT_EQ(fileUrl("d:/Tools/caf\xC3\xA9#1/index.html"),
              "file:///d:/Tools/caf%C3%A9%231/index.html");
    EXPECT_EQ(fileUrl("\\\\server\\share\\a b.html"), "file://server/share/a%20b.html");
#endif
}

#ifndef _WIN32
TEST(ProgramSearch, FindsAnExecutableInThePathFoldersInOrder)
{
    TempDir root;
    makeFile(root.file("first/tool"), 0644); // not executable: passed over
    makeFile(root.file("second/tool"), 0755);
    makeFile(root.file("third/tool"), 0755);
    fs::create_directories(root.file("first/dir/tool"));
    // PATH holds a missing folder, an empty entry, a folder whose tool is not executable, and two
    // folders with executables. The second folder must win.
    const std::string path = root.file("none") + "::" + root.file("first") + ":" +
                             root.file("second") + ":" + root.file("third");
    PathVariable guard(path);
    const ProgramSearch search = findProgram("tool");
    EXPECT_EQ(search.found, root.file("second/tool"));
    // searched repeats PATH as it was, so error messages can show where the search looked.
    EXPECT_EQ(search.searched, path);

    const ProgramSearch missing = findProgram("no-such-tool");
    EXPECT_EQ(missing.found, std::nullopt);
    EXPECT_EQ(missing.searched, path);
}

TEST(ProgramSearch, EmptyPathEntriesDoNotMeanTheCurrentFolder)
{
    TempDir root;
    makeFile(root.file("tool"), 0755);
    const fs::path before = fs::current_path();
    // The current folder holds an executable tool. An empty PATH entry read as the current folder
    // would find it.
    fs::current_path(root.path());
    PathVariable guard(std::string(":/nonexistent:"));
    const ProgramSearch search = findProgram("tool");
    // The old current folder is restored before the check, so a failed expectation cannot leave
    // the process in the temporary folder.
    fs::current_path(before);
    EXPECT_EQ(search.found, std::nullopt);
}

TEST(ProgramSearch, ANameWithASlashStandsForItselfAndUnsetPathHasADefault)
{
    TempDir root;
    makeFile(root.file("bin/tool"), 0755);
    const ProgramSearch direct = findProgram(root.file("bin/tool"));
    EXPECT_EQ(direct.found, root.file("bin/tool"));
    // For a name with a slash, searched is the name's own folder, whether or not the file exists.
    EXPECT_EQ(direct.searched, root.file("bin"));
    const ProgramSearch gone = findProgram(root.file("bin/gone"));
    EXPECT_EQ(gone.found, std::nullopt);
    EXPECT_EQ(gone.searched, root.file("bin"));

    PathVariable guard(std::nullopt);
    // With PATH unset the search falls back to defaultProgramPath and reports that as searched.
    EXPECT_EQ(findProgram("no-such-tool").searched, defaultProgramPath);
}
#else
TESS_SKIPPED_ON_WINDOWS(ProgramSearch, FindsAnExecutableInThePathFoldersInOrder, linuxHelpOnly)
TESS_SKIPPED_ON_WINDOWS(ProgramSearch, EmptyPathEntriesDoNotMeanTheCurrentFolder, linuxHelpOnly)
TESS_SKIPPED_ON_WINDOWS(ProgramSearch, ANameWithASlashStandsForItselfAndUnsetPathHasADefault,
                        linuxHelpOnly)
#endif

// The program started from a made-up installed tree: bin/ with the manual under share/, and a
// folder that holds the desktop's opener.
class HelpTest : public AppTest {
  protected:
    HelpTest()
    {
        // The program folder is set before start(), so the app looks for the manual under this
        // temporary tree.
        platform.programDir = root.path() + "/usr/bin/";
        fs::create_directories(platform.programDir);
        seedPreferences();
        start();
        // Boxes shown while starting are cleared, so each test counts only its own.
        platform.messageBoxes.clear();
    }
    void installManual() { makeFile(manual); }
    // The opener is made executable in the first PATH folder of toolPath.
    void installOpener() { makeFile(root.file("tools/xdg-open"), 0755); }
    // The one box shown since the boxes were cleared: an error box over the main window.
    void expectOneErrorBox(const std::string& caption, const std::string& text)
    {
        ASSERT_EQ(platform.messageBoxes.size(), 1u);
        const auto& box = platform.messageBoxes[0];
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.icon, platform::MessageIcon::Error);
        EXPECT_EQ(box.owner, window);
    }

    TempDir root;
    const std::string manual = root.path() + "/usr/share/tessarine/manual/index.html";
    const std::string toolPath = root.file("tools") + ":" + root.file("more-tools");
    // The members are declared in this order so that root exists before manual and toolPath are
    // formed. PATH is set before the constructor body calls start().
    PathVariable path{toolPath};
#ifdef _WIN32
    // Where the Windows package puts the manual, and its address.
    const std::string besideManual = backslashed(root.path()) + "\\usr\\bin\\manual\\index.html";
    const std::string besideAddress = "file:///" + root.path() + "/usr/bin/manual/index.html";
    void installBesideManual()
    {
        makeFile(besideManual);
    }
#endif
};

#ifndef _WIN32
TEST_F(HelpTest, F1StartsTheOpenerWithTheManualWithoutAShell)
{
    installManual();
    installOpener();
    // F1 must start the opener directly with the manual path as its only argument, with no shell
    // command line.
    ASSERT_TRUE(platform.pressKey(window, platform::VirtualKey::F1, 0));
    ASSERT_EQ(platform.programStarts.size(), 1u);
    EXPECT_EQ(platform.programStarts[0].program, root.file("tools/xdg-open"));
    EXPECT_EQ(platform.programStarts[0].args, (std::vector<std::string>{manual}));
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(HelpTest, AnOpenerOrBrowserThatStartsAndThenFailsSaysSoOverTheMainWindow)
{
    installManual();
    installOpener();
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string caption;
        std::string text;
    };
    // The About box's homepage button starts the program named by browserName. Here it is set to
    // the opener as well.
    app.process.browserName.assign("xdg-open");
    const Case cases[] = {
        {"F1: the opener finds no browser", [&] { command(C::help); }, "Help error:",
         "xdg-open could not open the manual.  Open this file in a web browser to read it:\n" +
             manual},
        {"the About box's homepage button",
         [&] {
             // Runs while the About box is modal: it presses the homepage button and then Cancel.
             platform.modalScripts.push_back(
                 [](platform::ScriptedPlatform& p, platform::WindowHandle w) {
                     p.sendMessage(w, platform::Message::command(D::homepage));
                     p.sendMessage(w, platform::Message::command(D::cancel));
                 });
             command(C::about);
         },
         "Go to homepage error:", "Error occurred while trying open web browser."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.programStarts.clear();
        platform.messageBoxes.clear();
        c.run();
        ASSERT_EQ(platform.programStarts.size(), 1u);
        const auto& started = platform.programStarts[0];
        EXPECT_EQ(started.owner, window);
        EXPECT_TRUE(platform.messageBoxes.empty()) << "nothing to say while it runs";
        // The start reports success first and offers a failed callback. Calling it stands in for
        // the browser exiting with an error, and only then is the box expected.
        ASSERT_TRUE(started.failed) << "the start is not watched";
        started.failed();
        expectOneErrorBox(c.caption, c.text);
    }
}

TEST_F(HelpTest, HelpErrorsNameWhatIsMissingAndWhereItWasLookedFor)
{
    struct Case {
        const char* name;
        bool opener;
        bool manualThere;
        bool startFails;
        std::string text;
    };
    // The build folder's candidate, named in the no-manual message together with the installed
    // one.
    const std::string built = root.path() + "/usr/bin/manual/index.html";
    const Case cases[] = {
        {"no opener", false, true, false,
         "xdg-open was not found in " + toolPath +
             ".  xdg-open is required for HTML help to function."},
        {"no manual", true, false, false,
         "The manual was not found: neither " + built + " nor " + manual + " exists."},
        {"the opener does not start", true, true, true,
         "xdg-open could not be started from " + root.file("tools") +
             ".  xdg-open is required for HTML help to function."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The opener and the manual are removed for each case, then put back as the case asks.
        fs::remove_all(root.file("tools"));
        fs::remove_all(root.path() + "/usr/share");
        if (c.opener) {
            installOpener();
        }
        if (c.manualThere) {
            installManual();
        }
        // Makes the platform's program start fail, which is what the third case's message comes
        // from.
        platform.programStartFails = c.startFails;
        platform.messageBoxes.clear();
        command(C::help);
        expectOneErrorBox("Help error:", c.text);
    }
}

TEST_F(HelpTest, AboutBoxShowsItsIconTextsAndTheManualAsHomepage)
{
    installManual();
    // The script checks the About box's owner, title, focus, icon and texts while it is open, then
    // closes it with OK.
    platform.modalScripts.push_back([&](platform::ScriptedPlatform& p, platform::WindowHandle w) {
        platform::ScriptedPlatform::Window& about = *p.window(w);
        EXPECT_EQ(about.owner, window);
        EXPECT_EQ(about.title, "About Tessarine");
        EXPECT_EQ(about.focus, 0);
        EXPECT_EQ(about.controls[resources::staticId].iconId, resources::iconId);
        EXPECT_EQ(p.controlText(w, D::edit), "") << "no e-mail address";
        EXPECT_EQ(p.controlText(w, D::homepage), "file://" + manual);
        const platform::DialogTemplate& t = *about.dialog;
        EXPECT_EQ(t.controls[0].controlClass, platform::ControlClass::Icon);
        EXPECT_EQ(t.controls[1].text, "Tessarine 1.0");
        EXPECT_EQ(t.controls[2].text, "A tile graphics editor for ROM images");
        EXPECT_NE(t.control(D::homepage)->style & platform::Style::LeftText, 0u);
        p.sendMessage(w, platform::Message::command(D::ok));
    });
    command(C::about);
    // An empty queue shows the script ran, which means the dialog really was opened.
    EXPECT_TRUE(platform.modalScripts.empty());
    EXPECT_EQ(platform.modalDialogsShown.size(), 1u);
    // Showing the About box starts nothing. Only the homepage button does.
    EXPECT_TRUE(platform.programStarts.empty());
}

TEST_F(HelpTest, HomepageButtonOpensTheManualWithTheBrowserAndStaysOpen)
{
    struct Case {
        const char* name;
        bool manualThere;
        bool startFails;
        std::size_t starts;
        std::string error;
    };
    const std::string built = root.path() + "/usr/bin/manual/index.html";
    const Case cases[] = {
        {"launched", true, false, 1, ""},
        {"the browser does not start", true, true, 1,
         "Error occurred while trying open web browser."},
        {"no manual", false, false, 0,
         "The manual was not found: neither " + built + " nor " + manual + " exists."},
    };
    // A browser name containing a space must reach the start call unchanged, as the program
    // itself.
    app.process.browserName.assign("my browser");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root.path() + "/usr/share");
        if (c.manualThere) {
            installManual();
        }
        platform.programStartFails = c.startFails;
        platform.programStarts.clear();
        platform.messageBoxes.clear();
        platform.modalScripts.push_back(
            [&](platform::ScriptedPlatform& p, platform::WindowHandle w) {
                EXPECT_EQ(p.controlText(w, D::homepage), "file://" + manual);
                // The homepage command returns 0 and leaves the box open, so a failure can be
                // reported while it is still open.
                EXPECT_EQ(p.sendMessage(w, platform::Message::command(D::homepage)), 0);
                EXPECT_FALSE(p.window(w)->ended) << "the box stays open";
                p.sendMessage(w, platform::Message::command(D::cancel));
                EXPECT_TRUE(p.window(w)->ended);
            });
        command(C::about);
        // Without the manual nothing is started; the box reports where the manual was looked for
        // instead.
        ASSERT_EQ(platform.programStarts.size(), c.starts);
        if (c.starts > 0) {
            EXPECT_EQ(platform.programStarts[0].program, "my browser");
            EXPECT_EQ(platform.programStarts[0].args,
                      (std::vector<std::string>{"file://" + manual}));
        }
        if (c.error.empty()) {
            EXPECT_TRUE(platform.messageBoxes.empty());
        } else {
            expectOneErrorBox("Go to homepage error:", c.error);
        }
    }
}

#else
TESS_SKIPPED_ON_WINDOWS_F(HelpTest, F1StartsTheOpenerWithTheManualWithoutAShell, linuxHelpOnly)
TESS_SKIPPED_ON_WINDOWS_F(HelpTest, HelpErrorsNameWhatIsMissingAndWhereItWasLookedFor,
                          linuxHelpOnly)
TESS_SKIPPED_ON_WINDOWS_F(HelpTest, AboutBoxShowsItsIconTextsAndTheManualAsHomepage, linuxHelpOnly)
TESS_SKIPPED_ON_WINDOWS_F(HelpTest, HomepageButtonOpensTheManualWithTheBrowserAndStaysOpen,
                          linuxHelpOnly)

TEST_F(HelpTest, F1OpensTheManualBesideTheProgramAsADocument)
{
    installBesideManual();
    installManual(); // the Linux install place is not looked at
    installOpener();
    ASSERT_TRUE(platform.pressKey(window, platform::VirtualKey::F1, 0));
    ASSERT_EQ(platform.programStarts.size(), 1u);
    // On Windows the manual file itself is started, with no arguments.
    EXPECT_EQ(platform.programStarts[0].program, besideManual)
        << "the shell opens it in the default browser";
    EXPECT_TRUE(platform.programStarts[0].args.empty());
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(HelpTest, HelpErrorsSayWhatIsMissing)
{
    struct Case {
        const char* name;
        bool manualThere;
        bool startFails;
        std::string text;
    };
    const Case cases[] = {
        {"no manual", false, false,
         "The manual was not found: " + besideManual + " does not exist."},
        {"nothing opens it", true, true,
         besideManual +
             " could not be opened.  A web browser is required for HTML help to function."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the manual beside the program is removed. The installed copy under share is never
        // consulted on Windows.
        fs::remove_all(root.path() + "/usr/bin/manual");
        if (c.manualThere) {
            installBesideManual();
        }
        platform.programStartFails = c.startFails;
        platform.messageBoxes.clear();
        command(C::help);
        expectOneErrorBox("Help error:", c.text);
    }
}

TEST_F(HelpTest, HomepageOpensInTheDefaultBrowserUnlessOneIsNamed)
{
    struct Case {
        const char* name;
        const char* browser;
        bool manualThere;
        bool startFails;
        std::string program;
        std::vector<std::string> args;
        std::string error;
    };
    // An empty browser name starts the manual's address as the program. A named browser gets the
    // address as its only argument.
    const Case cases[] = {
        {"the default browser", "", true, false, besideAddress, {}, ""},
        {"the user's browser",
         "C:\\Tools\\my browser.exe",
         true,
         false,
         "C:\\Tools\\my browser.exe",
         {besideAddress},
         ""},
        {"nothing opens it",
         "",
         true,
         true,
         besideAddress,
         {},
         "Error occurred while trying open web browser."},
        {"no manual",
         "",
         false,
         false,
         "",
         {},
         "The manual was not found: " + besideManual + " does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root.path() + "/usr/bin/manual");
        if (c.manualThere) {
            installBesideManual();
        }
        app.process.browserName.assign(c.browser);
        platform.programStartFails = c.startFails;
        platform.programStarts.clear();
        platform.messageBoxes.clear();
        platform.modalScripts.push_back(
            [&](platform::ScriptedPlatform& p, platform::WindowHandle w) {
                EXPECT_EQ(p.controlText(w, D::homepage), besideAddress);
                EXPECT_EQ(p.sendMessage(w, platform::Message::command(D::homepage)), 0);
                EXPECT_FALSE(p.window(w)->ended) << "the box stays open";
                p.sendMessage(w, platform::Message::command(D::cancel));
            });
        command(C::about);
        // An empty expected program means no start is expected at all.
        if (c.program.empty()) {
            EXPECT_TRUE(platform.programStarts.empty());
        } else {
            ASSERT_EQ(platform.programStarts.size(), 1u);
            EXPECT_EQ(platform.programStarts[0].program, c.program);
            EXPECT_EQ(platform.programStarts[0].args, c.args);
        }
        if (c.error.empty()) {
            EXPECT_TRUE(platform.messageBoxes.empty());
        } else {
            expectOneErrorBox("Go to homepage error:", c.error);
        }
    }
}
#endif

// A first start without preferences opens the homepage with the desktop's own choice.
TEST(HelpDefaults, TheBrowserIsTheDesktopsOpenerOrTheSystemsDefault)
{
#ifdef _WIN32
    // An empty default lets the system pick the browser. Elsewhere the desktop's opener is the
    // default.
    EXPECT_EQ(defaultBrowserName, "");
#else
    EXPECT_EQ(defaultBrowserName, "xdg-open");
#endif
}

} // namespace
} // namespace tess::test
