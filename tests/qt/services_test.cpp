// Message boxes, file dialogs, the clipboard, cursors, folders, settings and other programs.

#include "qt_fixture.h"
#include "qt_keys.h"
#include "support/test_support.h"
#include "test_templates.h"

#include "platform/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>

namespace tess::test {
namespace {

using platform::DialogResult;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::WindowHandle;

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    // Copies the old value before setenv, since the pointer getenv returns need not stay valid
    // once the variable changes. Only the pointer `name` is kept, so the name must outlive the
    // object; string literals, as every use here passes, do.
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    // Puts back exactly what was there: a variable that was unset before goes away again rather
    // than being left set to an empty text.
    ~ScopedEnv()
    {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    // Empty when the variable was unset, which is how the destructor tells "unset" apart from "set
    // to an empty string".
    std::optional<std::string> old_;
};

// Each test owns one recorder, so every window made by makeWindow shares the same window procedure
// for the test's length.
class QtServicesTest : public QtTest {
  protected:
    WindowHandle makeWindow()
    {
        return platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
    }
    Recorder recorder;
};

TEST_F(QtServicesTest, MessageBoxShowsItsTextsAndReturnsTheButtonPressed)
{
    struct Case {
        MessageButtons buttons;
        // NoButton stands for the box being closed without a button, which the handler does with
        // reject().
        QMessageBox::StandardButton press; // NoButton: closed without a button
        DialogResult expected;
    };
    const Case cases[] = {
        {MessageButtons::Ok, QMessageBox::Ok, DialogResult::Ok},
        {MessageButtons::OkCancel, QMessageBox::Cancel, DialogResult::Cancel},
        {MessageButtons::OkCancel, QMessageBox::NoButton, DialogResult::Cancel},
        {MessageButtons::YesNo, QMessageBox::No, DialogResult::No},
        {MessageButtons::YesNo, QMessageBox::Yes, DialogResult::Yes},
        {MessageButtons::YesNoCancel, QMessageBox::Cancel, DialogResult::Cancel},
    };
    const WindowHandle owner = makeWindow();
    for (const Case& c : cases) {
        QString title;
        QString text;
        QWidget* parent = nullptr;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The handler is set up before the call that opens the box, because messageBox does not
        // return until the box is answered; it copies what the box shows into locals checked
        // afterwards.
        whenModal<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            parent = box->parentWidget();
            icon = box->icon();
            if (c.press == QMessageBox::NoButton) {
                box->reject();
            } else {
                box->button(c.press)->click();
            }
        });
        // The text carries markup and the title a trailing colon, so the checks below show both
        // reach the box unchanged.
        const DialogResult result =
            platform->messageBox(owner, "You have not saved your changes! <b>Discard</b>?",
                                 "Notice:", c.buttons, MessageIcon::Question);
        EXPECT_EQ(result, c.expected) << static_cast<int>(c.buttons) << " " << c.press;
        EXPECT_EQ(title, QStringLiteral("Notice:"));
        EXPECT_EQ(text, QStringLiteral("You have not saved your changes! <b>Discard</b>?"));
        // The owner handle must become the box's parent widget, which keeps the box over that
        // window.
        EXPECT_EQ(parent, platform->windowWidget(owner));
        EXPECT_EQ(icon, QMessageBox::Question);
    }
}

TEST_F(QtServicesTest, EnterPressesTheDefaultButtonOfAMessageBox)
{
    struct Case {
        MessageButtons buttons;
        platform::MessageDefault defaultButton;
        DialogResult expected;
    };
    using platform::MessageDefault;
    const Case cases[] = {
        {MessageButtons::YesNo, MessageDefault::First, DialogResult::Yes},
        {MessageButtons::YesNo, MessageDefault::Second, DialogResult::No},
        {MessageButtons::YesNoCancel, MessageDefault::Third, DialogResult::Cancel},
        {MessageButtons::OkCancel, MessageDefault::Second, DialogResult::Cancel},
        {MessageButtons::Ok, MessageDefault::Second, DialogResult::Ok}, // beyond: the first
    };
    const WindowHandle owner = makeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.defaultButton));
        // Waiting until the box is active matters because typeKey sends to the pop-up, focused
        // widget or active window. A key sent earlier would go to the owner, and the answer would
        // then be the reject below rather than the default button.
        whenModal<QMessageBox>([](QMessageBox* box) {
            waitUntilActive(box);
            typeKey(Qt::Key_Return);
            if (box->isVisible()) {
                box->reject(); // the key went astray: the answer then shows it
            }
        });
        EXPECT_EQ(platform->messageBox(owner, "Discard?", "Notice:", c.buttons,
                                       MessageIcon::Question, c.defaultButton),
                  c.expected);
    }
}

TEST_F(QtServicesTest, ColourDialogOpensOnTheColourAndReturnsTheChosenOneOrNothing)
{
    // Colours are 0x00BBGGRR: red 10, green 20, blue 200 opens as that, not with red and blue
    // swapped.
    QColor opened;
    whenModal<QColorDialog>([&](QColorDialog* dialog) {
        opened = dialog->currentColor();
        dialog->setCurrentColor(QColor(250, 128, 3));
        dialog->accept();
    });
    EXPECT_EQ(platform->chooseColour(platform::noWindow, rgb(10, 20, 200)), rgb(250, 128, 3));
    // A red and blue swapped in the 0x00BBGGRR order would open as QColor(200, 20, 10) and fail
    // here.
    EXPECT_EQ(opened, QColor(10, 20, 200));

    whenModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(platform->chooseColour(platform::noWindow, rgb(1, 2, 3)), std::nullopt);
}

TEST_F(QtServicesTest, FileFiltersListBothCasesAndStarDotStarIsEveryFile)
{
    struct Case {
        platform::FileFilter filter;
        QString expected;
    };
    // Each pattern is listed with its upper and lower case forms, and "*.*" becomes "*". For
    // "*.smc;*.Sfc" the parts split at the semicolon; "*.Sfc" keeps its own form and gains both
    // "*.SFC" and "*.sfc". An empty name is replaced by the patterns themselves.
    const Case cases[] = {
        {{"Bitmap Files (*.BMP)", "*.BMP"}, QStringLiteral("Bitmap Files (*.BMP) (*.BMP *.bmp)")},
        {{"All Files (*.*)", "*.*"}, QStringLiteral("All Files (*.*) (*)")},
        {{"ROMs", "*.smc;*.Sfc"}, QStringLiteral("ROMs (*.smc *.SMC *.Sfc *.SFC *.sfc)")},
        {{"", "*.bin"}, QStringLiteral("*.bin *.BIN (*.bin *.BIN)")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::desktop::nameFiltersOf({c.filter}), QStringList{c.expected});
    }
    // A filter with no pattern yields no entry at all, not an empty one.
    EXPECT_TRUE(platform::desktop::nameFiltersOf({{"nothing", ""}}).isEmpty());
}

TEST_F(QtServicesTest, OpenDialogReturnsTheChosenExistingFileOrNothing)
{
    TempDir dir;
    const std::string path = dir.file("tile.bmp");
    writeBytes(path, {1, 2, 3});
    platform::FileDialogRequest request;
    request.owner = makeWindow();
    request.title = "Import Bitmap File";
    request.filters = {{"Bitmap Files (*.BMP)", "*.BMP"}};
    request.flags =
        platform::FileDialogFlag::FileMustExist | platform::FileDialogFlag::HideReadOnly;

    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QString title;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        mode = dialog->fileMode();
        title = dialog->windowTitle();
        choose(dialog, path);
    });
    EXPECT_EQ(platform->openFileDialog(request), path);
    // FileMustExist is expected to map to the ExistingFile mode; mode starts as AnyFile so a
    // dialog that never opened cannot pass.
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(title, QStringLiteral("Import Bitmap File"));

    // A cancelled dialog returns nothing rather than an empty path.
    whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(platform->openFileDialog(request), std::nullopt);
}

TEST_F(QtServicesTest, SaveDialogConfirmsOverwritingOnlyWhenAsked)
{
    TempDir dir;
    const std::string path = dir.file("out.bmp");
    for (const bool prompt : {true, false}) {
        platform::FileDialogRequest request;
        // The flags are 0 in the second pass, so the dialog must then carry DontConfirmOverwrite.
        request.flags = prompt ? platform::FileDialogFlag::OverwritePrompt : 0u;
        // Starts opposite to what is expected, so the check below fails if the handler never runs.
        bool confirms = !prompt;
        QString title;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            choose(dialog, path);
        });
        EXPECT_EQ(platform->saveFileDialog(request), path);
        EXPECT_EQ(confirms, prompt);
        EXPECT_EQ(title, QStringLiteral("Save As")); // no title of its own
    }
}

TEST_F(QtServicesTest, OverwriteQuestionSeesTheNameWithItsDefaultExtension)
{
    // "tile1" typed where tile1.bmp exists: the dialog asks about tile1.bmp before it closes.
    TempDir dir;
    const std::string existing = dir.file("tile1.bmp");
    writeBytes(existing, {1, 2, 3});
    platform::FileDialogRequest request;
    request.flags = platform::FileDialogFlag::OverwritePrompt;
    request.filters = {{"Bitmap Files (*.BMP)", "*.BMP"}};
    request.defaultExtension = "bmp";
    struct Case {
        QMessageBox::StandardButton answer;
        std::optional<std::string> chosen;
    };
    // After No the file dialog stays open and the handler rejects it, so nothing comes back. After
    // Yes the name returns with the default extension appended.
    const Case cases[] = {{QMessageBox::No, std::nullopt}, {QMessageBox::Yes, existing}};
    for (const Case& c : cases) {
        QString question;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            whenModal<QMessageBox>([&](QMessageBox* box) {
                question = box->text();
                box->button(c.answer)->click();
            });
            choose(dialog, dir.file("tile1"));
            if (dialog->isVisible()) {
                dialog->reject(); // "No" leaves the dialog open for another name
            }
        });
        EXPECT_EQ(platform->saveFileDialog(request), c.chosen);
        EXPECT_TRUE(question.contains(QStringLiteral("tile1.bmp"))) << question.toStdString();
        // The dialog only gives back a name; the existing file must keep its three bytes whichever
        // answer was given.
        EXPECT_EQ(readBytes(existing), (std::vector<std::uint8_t>{1, 2, 3}));
    }

    // A name with an extension of its own is asked about as it is, and "tile2" is new: no question.
    request.flags = 0;
    // With no overwrite flag and no file named tile2.bmp, no question is asked, and the default
    // extension "bmp" is still appended.
    whenModal<QFileDialog>([&](QFileDialog* dialog) { choose(dialog, dir.file("tile2")); });
    EXPECT_EQ(platform->saveFileDialog(request), dir.file("tile2.bmp"));
    whenModal<QFileDialog>([&](QFileDialog* dialog) { choose(dialog, dir.file("tiles.txt")); });
    // A name that already has an extension, here ".txt", is returned as typed even though the
    // filter is for bitmaps.
    EXPECT_EQ(platform->saveFileDialog(request), dir.file("tiles.txt"));
}

// The user picks "PNG image" in the type list, by the keyboard: a plain name then gets ".png",
// and the overwrite question is about that name.
TEST_F(QtServicesTest, SaveDialogAddsTheExtensionOfTheChosenFilter)
{
    TempDir dir;
    const std::string existing = dir.file("tile3.png");
    writeBytes(existing, {1});
    platform::FileDialogRequest request;
    request.flags = platform::FileDialogFlag::OverwritePrompt;
    request.filters = {{"Bitmap Files (*.BMP)", "*.BMP"}, {"PNG image (*.png)", "*.png"}};
    request.defaultExtension = "bmp";

    QString question;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        // The type list is found by its object name. A failed ASSERT here leaves only the handler,
        // not the test.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        ASSERT_TRUE(waitUntilActive(dialog));
        types->setFocus(Qt::MouseFocusReason); // as a click on it gives
        // One Down moves the list from the first filter to the second, the PNG one, and the checks
        // that follow show the default suffix follows it.
        typeKey(Qt::Key_Down);
        EXPECT_EQ(dialog->selectedNameFilter().toStdString(), "PNG image (*.png)");
        EXPECT_EQ(dialog->defaultSuffix().toStdString(), "png");
        whenModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        choose(dialog, dir.file("tile3"));
    });
    EXPECT_EQ(platform->saveFileDialog(request), existing);
    EXPECT_TRUE(question.contains(QStringLiteral("tile3.png"))) << question.toStdString();

    // Opened on the PNG filter by the request, and left there.
    request.filterIndex = 2;
    // filterIndex counts from one: 2 opens on the PNG filter, and 1 below on the bitmap filter.
    request.flags = 0;
    whenModal<QFileDialog>([&](QFileDialog* dialog) { choose(dialog, dir.file("tile4")); });
    EXPECT_EQ(platform->saveFileDialog(request), dir.file("tile4.png"));
    // The bitmap filter still gives ".bmp".
    request.filterIndex = 1;
    whenModal<QFileDialog>([&](QFileDialog* dialog) { choose(dialog, dir.file("tile5")); });
    EXPECT_EQ(platform->saveFileDialog(request), dir.file("tile5.bmp"));
}

TEST_F(QtServicesTest, CreatePromptAsksBeforeANameThatDoesNotExist)
{
    TempDir dir;
    const std::string missing = dir.file("new.bin");
    platform::FileDialogRequest request;
    request.filters = {{"All Files (*.*)", "*.*"}};
    request.flags = platform::FileDialogFlag::CreatePrompt | platform::FileDialogFlag::HideReadOnly;

    // Yes: the name comes back.
    QString title;
    // The message box handler is set up inside the file dialog handler, before choose, because the
    // question only appears once the name is chosen.
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        choose(dialog, missing);
    });
    EXPECT_EQ(platform->openFileDialog(request), missing);
    EXPECT_EQ(title, QStringLiteral("Open")); // no title of its own

    // No: back to the dialog, which the user then cancels.
    int shown = 0;
    // The handler counts the dialogs shown. The first one chooses the missing name, then answers
    // No after setting itself up again for the file dialog that comes back. The second one
    // cancels, so exactly two dialogs must appear.
    std::function<void(QFileDialog*)> step = [&](QFileDialog* dialog) {
        if (++shown == 1) {
            whenModal<QMessageBox>([&](QMessageBox* box) {
                whenModal<QFileDialog>(step);
                box->button(QMessageBox::No)->click();
            });
            choose(dialog, missing);
        } else {
            dialog->reject();
        }
    };
    whenModal<QFileDialog>(step);
    EXPECT_EQ(platform->openFileDialog(request), std::nullopt);
    EXPECT_EQ(shown, 2);
}

TEST_F(QtServicesTest, NameLongerThanTheBufferIsRefusedWithAMessage)
{
    TempDir dir;
    const std::string path = dir.file(std::string(40, 'n') + ".bmp");
    platform::FileDialogRequest request;
    // For a path of N characters the buffer needs N + 1 places, counting the terminating NUL, so a
    // limit of N is one too few and must be refused. The limit of N + 1 further down is just
    // enough.
    request.maxPathLength = static_cast<int>(path.size()); // one short: the NUL needs room
    QString warning;
    int shown = 0;
    // Same two-step handler as in the create test. The first dialog chooses the long name and the
    // warning box re-arms for the reopened dialog; the second dialog cancels.
    std::function<void(QFileDialog*)> step = [&](QFileDialog* dialog) {
        if (++shown == 1) {
            whenModal<QMessageBox>([&](QMessageBox* box) {
                warning = box->text();
                whenModal<QFileDialog>(step);
                box->button(QMessageBox::Ok)->click();
            });
            choose(dialog, path);
        } else {
            dialog->reject();
        }
    };
    whenModal<QFileDialog>(step);
    EXPECT_EQ(platform->saveFileDialog(request), std::nullopt);
    EXPECT_TRUE(warning.contains(QStringLiteral("too long"))) << warning.toStdString();

    request.maxPathLength = static_cast<int>(path.size()) + 1;
    whenModal<QFileDialog>([&](QFileDialog* dialog) { choose(dialog, path); });
    EXPECT_EQ(platform->saveFileDialog(request), path);
}

TEST_F(QtServicesTest, ClipboardTextRoundTrips)
{
    const WindowHandle w = makeWindow();
    EXPECT_TRUE(platform->setClipboardText(w, "/home/u/.local/share/tessarine/temp/Clipboard.BMP"));
    EXPECT_EQ(platform->clipboardText(), "/home/u/.local/share/tessarine/temp/Clipboard.BMP");
    EXPECT_TRUE(platform->setClipboardText(w, "caf\xc3\xa9"));
    EXPECT_EQ(platform->clipboardText(), "caf\xc3\xa9");
    // Once the clipboard is cleared, the text reads as nothing rather than as an empty string.
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(platform->clipboardText(), std::nullopt);
}

TEST_F(QtServicesTest, WaitCursorNeverStacks)
{
    // Setting the arrow while no wait cursor is on must push nothing, so no override cursor
    // exists.
    platform->setCursor(platform::Cursor::Arrow); // nothing to restore
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    platform->setCursor(platform::Cursor::Wait);
    // Setting the wait cursor twice must leave only one override, so a single arrow afterwards
    // clears it entirely.
    platform->setCursor(platform::Cursor::Wait);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    platform->setCursor(platform::Cursor::Arrow);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A platform that goes with the wait cursor on takes it away.
    platform->setCursor(platform::Cursor::Wait);
    // Destroying the platform while the wait cursor is on must remove the override.
    platform.reset();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtServicesTest, ProgramDirectoryIsTheExecutablesFolder)
{
    // /proc/self/exe is the link to the running test binary, so its folder with a trailing slash
    // is the expected answer.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(platform->programDirectory(), exe.parent_path().string() + "/");
}

TEST_F(QtServicesTest, SystemDirectoryIsTheUsersDataFolderWithAPrivateTemp)
{
    // The data folder follows the data home the fixture sets under testHome(); the fallback
    // checked at the end shows testHome() also stands as the home folder.
    const std::string expected = testHome() + "/data/tessarine";
    EXPECT_EQ(platform->systemDirectory(), expected);
    EXPECT_EQ(platform->errorLogPath(), expected + "/errorlog.txt");
    // Zeroed so the mode checks read defined values even if stat fails; the ASSERT stops the test
    // first in that case.
    struct stat st {};
    ASSERT_EQ(::stat((expected + "/temp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Only the owner's permission bits may be set on the temp folder: read, write and search for
    // the owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A relative XDG_DATA_HOME is invalid and ignored.
    ScopedEnv relative("XDG_DATA_HOME", "relative/data");
    // With the relative value ignored, the folder falls back to .local/share under the home
    // folder.
    EXPECT_EQ(platform->systemDirectory(), testHome() + "/.local/share/tessarine");
}

TEST_F(QtServicesTest, StartProgramPassesArgumentsWithoutAShell)
{
    TempDir dir;
    // Both names hold spaces, a semicolon, a dollar sign and quotes. A shell would split them, run
    // the touch or expand $HOME; passed as plain arguments, cp sees two names and copies the file.
    const std::string source = dir.file("a b; touch pwned");
    const std::string target = dir.file("c $HOME 'q'.txt");
    writeBytes(source, {'h', 'i'});
    ASSERT_TRUE(platform->startProgram("cp", {source, target}));
    // startProgram returns once cp is started, not finished, so this polls for up to 500 × 10 ms,
    // five seconds, for the copy.
    for (int i = 0; i < 500 && !pathExists(target); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(readText(target), "hi");
    EXPECT_FALSE(pathExists(dir.file("pwned")));

    EXPECT_FALSE(platform->startProgram("/nonexistent/xdg-open", {"x"}));
    // A missing absolute path and an empty program name both report failure at once.
    EXPECT_FALSE(platform->startProgram("", {}));
}

// Runs the loop until `done` or two seconds have passed.
bool waitFor(const std::function<bool()>& done)
{
    // Each turn runs pending events for up to 10 ms and then sleeps 5 ms, so watched-program
    // callbacks delivered through the loop get a chance to run. The final call to done gives the
    // answer even when time ran out.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST_F(QtServicesTest, AWatchedProgramThatEndsInFailureIsReportedFromTheLoop)
{
    const WindowHandle owner = makeWindow();
    struct Case {
        const char* name;
        const char* script;
        bool failure;
    };
    // A failure is any ending other than exit status 0, whether a non-zero status or a signal; the
    // last case checks that a program ending only later is still reported.
    const Case cases[] = {
        {"exit status 0", "exit 0", false},
        {"exit status 3, as xdg-open's when nothing opens the file", "exit 3", true},
        {"ended by a signal", "kill -9 $$", true},
        {"ends after a while", "sleep 0.2; exit 4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int failures = 0;
        TempDir dir;
        // With sh -c, the argument after the script becomes $0, so touch "$0" creates the mark
        // before the case's own script runs.
        const std::string mark = dir.file("ran");
        // The shell is found on PATH; the mark shows that the program ran to its end.
        ASSERT_TRUE(platform->startWatchedProgram(
            owner, "sh", {"-c", "touch \"$0\"; " + std::string(c.script), mark},
            [&failures] { ++failures; }));
        // Even a program that ends at once must not call back from inside startWatchedProgram; the
        // count may change only while the loop runs.
        EXPECT_EQ(failures, 0) << "reported from the loop, not at the start";
        waitFor([&] { return pathExists(mark) && (failures > 0 || !c.failure); });
        // A program that did not fail is given the same time to be (wrongly) reported.
        QElapsedTimer clock;
        clock.start();
        // A further 400 ms of loop after the wait, so a wrongly reported success or a second
        // report for a failure has time to show in the count.
        while (clock.elapsed() < 400) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        EXPECT_TRUE(pathExists(mark));
        EXPECT_EQ(failures, c.failure ? 1 : 0);
    }

    // One that cannot start says so at once and is never reported.
    int failures = 0;
    // Each form that cannot start must return false: a missing absolute path, a name found nowhere
    // on PATH, and an empty name. None of them may call back, even after settle.
    EXPECT_FALSE(platform->startWatchedProgram(owner, "/nonexistent/xdg-open", {"x"},
                                               [&failures] { ++failures; }));
    EXPECT_FALSE(platform->startWatchedProgram(owner, "no-such-program-anywhere", {},
                                               [&failures] { ++failures; }));
    EXPECT_FALSE(platform->startWatchedProgram(owner, "", {}, [&failures] { ++failures; }));
    settle();
    EXPECT_EQ(failures, 0);
}

TEST_F(QtServicesTest, AWatchedProgramOutlivesItsWindowAndThePlatformUnreported)
{
    TempDir dir;
    const std::string mark = dir.file("still ran");
    const WindowHandle owner = makeWindow();
    int failures = 0;
    // The script sleeps first so the window can be destroyed while it still runs, then exits with
    // status 1, which would otherwise count as a failure.
    ASSERT_TRUE(platform->startWatchedProgram(owner, "/bin/sh",
                                              {"-c", "sleep 0.3; touch \"$0\"; exit 1", mark},
                                              [&failures] { ++failures; }));
    // The window goes first: the failure has no one to be shown to.
    platform->destroyWindow(owner);
    ASSERT_TRUE(waitFor([&] { return pathExists(mark); }));
    settle();
    EXPECT_EQ(failures, 0);

    // A program still running when the platform goes is left running.
    const std::string later = dir.file("later");
    // The owner window is made inline; only the platform's going matters here.
    ASSERT_TRUE(platform->startWatchedProgram(makeWindow(), "/bin/sh",
                                              {"-c", "sleep 0.3; touch \"$0\"", later},
                                              [&failures] { ++failures; }));
    platform.reset();
    // Polls for up to 200 × 10 ms, two seconds, well past the script's 0.3 s sleep, with no loop
    // running because the platform is gone.
    for (int i = 0; i < 200 && !pathExists(later); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(pathExists(later)) << "the program went with the platform";
    EXPECT_EQ(failures, 0);
}

TEST_F(QtServicesTest, SettingsSurviveANewPlatformAndKeepTheirKinds)
{
    const std::string path = "Software\\Tessarine\\1.0\\0";
    {
        auto key = platform->openSettingsKey(path, true);
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->writeString("BrowserName", "xdg-open"));
        EXPECT_TRUE(key->writeNumber("iWindowX", 120));
        // 0xFFFFFFFF, the largest 32-bit unsigned value, must read back unchanged rather than as a
        // negative or clipped number.
        EXPECT_TRUE(key->writeNumber("iMRU_count", 0xFFFFFFFFu));
        EXPECT_TRUE(key->writeString("MRU_File1", "/roms/caf\xc3\xa9 [1].bin"));
        EXPECT_TRUE(key->writeString("MRU_File2", "/roms/\xff\xfe.bin")); // not UTF-8
        EXPECT_TRUE(key->writeString("MRU_File3", "dword:00000001"));     // text that looks like
        EXPECT_TRUE(key->writeString("MRU_File4", ""));
        // A value name holding both a slash and a backslash must be stored and read back as one
        // name, not split into groups.
        EXPECT_TRUE(key->writeString("odd/name\\here", "x"));
        EXPECT_TRUE(key->flush());
    }
    platform.reset();
    // A fresh platform over the same configuration folder proves the values were written to disk
    // by flush, not merely held in memory.
    platform = std::make_unique<platform::QtPlatform>(argc, argv);

    auto key = platform->openSettingsKey(path, false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->readString("BrowserName"), "xdg-open");
    EXPECT_EQ(key->readNumber("iWindowX"), 120u);
    EXPECT_EQ(key->readNumber("iMRU_count"), 0xFFFFFFFFu);
    EXPECT_EQ(key->readString("MRU_File1"), "/roms/caf\xc3\xa9 [1].bin");
    EXPECT_EQ(key->readString("MRU_File2"), "/roms/\xff\xfe.bin");
    EXPECT_EQ(key->readString("MRU_File3"), "dword:00000001");
    // Numbers are stored as text with a "dword:" prefix, as the INI check below shows. A string
    // that happens to look like that must still read as a string, and never as a number.
    EXPECT_EQ(key->readNumber("MRU_File3"), std::nullopt);
    EXPECT_EQ(key->readString("MRU_File4"), "");
    EXPECT_EQ(key->readString("odd/name\\here"), "x");
    // A value of the other kind, or none, reads as nothing.
    EXPECT_EQ(key->readNumber("BrowserName"), std::nullopt);
    EXPECT_EQ(key->readString("iWindowX"), std::nullopt);
    EXPECT_EQ(key->readString("LayoutX"), std::nullopt);

    // The key is a group of one INI file under the configuration folder.
    const std::string ini = readText(testHome() + "/config/Tessarine/Tessarine.ini");
    EXPECT_NE(ini.find("[Software]"), std::string::npos) << ini;
    // The key's backslashes become the INI group and key path, and 120 is stored as eight hex
    // digits: 120 = 7 × 16 + 8, so 00000078.
    EXPECT_NE(ini.find("Tessarine\\1.0\\0\\iWindowX=dword:00000078"), std::string::npos) << ini;
}

TEST_F(QtServicesTest, KeyThatWasNeverWrittenCannotBeOpened)
{
    // Opening without create fails for a key that was never written, and creating it then makes it
    // openable once flushed.
    EXPECT_EQ(platform->openSettingsKey("Software\\Tessarine\\1.0\\9", false), nullptr);
    auto created = platform->openSettingsKey("Software\\Tessarine\\1.0\\9", true);
    ASSERT_NE(created, nullptr);
    created->writeNumber("iOffsetMode", 2);
    ASSERT_TRUE(created->flush());
    auto opened = platform->openSettingsKey("Software\\Tessarine\\1.0\\9", false);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->readNumber("iOffsetMode"), 2u);
    // A sibling key or a parent's other child still does not exist.
    EXPECT_EQ(platform->openSettingsKey("Software\\Tessarine\\1.0\\1", false), nullptr);
    // An empty path gives no key, even when asked to create one.
    EXPECT_EQ(platform->openSettingsKey("", true), nullptr);
}

TEST_F(QtServicesTest, SettingsThatCannotBeStoredSaySo)
{
    TempDir dir;
    // The configuration folder is a file: no key can be created.
    writeBytes(dir.file("plain"), {1});
    {
        // With a plain file where the configuration folder should be, neither creating nor opening
        // a key may succeed.
        ScopedEnv config("XDG_CONFIG_HOME", dir.file("plain"));
        EXPECT_EQ(platform->openSettingsKey("Software\\Tessarine\\1.0\\0", true), nullptr);
        EXPECT_EQ(platform->openSettingsKey("Software\\Tessarine\\1.0\\0", false), nullptr);
    }
    // The settings file is a folder: values cannot be stored and flush tells.
    std::filesystem::create_directories(dir.file("cfg/Tessarine/Tessarine.ini"));
    ScopedEnv config("XDG_CONFIG_HOME", dir.file("cfg"));
    auto key = platform->openSettingsKey("Software\\Tessarine\\1.0\\0", true);
    // The key may or may not be handed out when the settings file is a folder; the test only
    // requires that flush then reports failure.
    if (key != nullptr) {
        key->writeNumber("iWindowX", 1);
        EXPECT_FALSE(key->flush());
    }
}

} // namespace
} // namespace tess::test
