// Help and the About box in the whole program on the desktop platform (offscreen).

#include "app/application.h"
#include "app/main_window.h"
#include "app/manual_location.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "platform/qt/picture_controls.h"
#include "platform/qt/qt_platform.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include "program_fixture.h"
#include "qt/qt_fixture.h"
#include "support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace tess::test {
namespace {

using platform::Message;

// Every test here sets PATH for the program it starts, so the fixture saves PATH before start and
// puts it back in its destructor.
class HelpDesktopTest : public ProgramDesktopTest {
  protected:
    HelpDesktopTest()
    {
        // When PATH is unset, savedPath stays empty and the destructor restores nothing.
        if (const char* old = std::getenv("PATH")) {
            savedPath = old;
        }
        start();
    }
    ~HelpDesktopTest() override
    {
        if (savedPath) {
            ::setenv("PATH", savedPath->c_str(), 1);
        }
    }
    std::optional<std::string> savedPath;
    // A fresh folder for each test, holding the fake opener, the browser or the manual that the
    // test needs.
    TempDir folder;
};

TEST_F(HelpDesktopTest, F1WithoutTheOpenerOnThePathShowsTheHelpErrorNamingIt)
{
    ::setenv("PATH", folder.path().c_str(), 1); // an empty folder: no xdg-open in it
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    // The handler records the error box and clicks OK; Alt+F4 then closes the main window, and the
    // loop ends with code 0.
    const int code = runLoop([&] {
        whenModal<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            parent = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        press(Qt::Key_F1);
        press(Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(title, "Help error:");
    // The message names the folder that was searched, i.e. PATH as this test set it.
    EXPECT_EQ(text.toStdString(), "xdg-open was not found in " + folder.path() +
                                      ".  xdg-open is required for HTML help to function.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    // The error box belongs to the main window, not to the desktop.
    EXPECT_EQ(parent, platform->windowWidget(window));
}

TEST_F(HelpDesktopTest, F1WithAnOpenerThatFindsNoBrowserShowsWhereTheManualIs)
{
    // xdg-open as it ends when no browser takes the file: status 3, after a moment.
    const std::string opener = folder.file("xdg-open");
    // The fake opener waits 0.2 s and then fails with status 3.
    const std::string script = "#!/bin/sh\nsleep 0.2\nexit 3\n";
    writeBytes(opener, std::vector<std::uint8_t>(script.begin(), script.end()));
    ::chmod(opener.c_str(), 0755);
    ::setenv("PATH", (folder.path() + ":/usr/bin:/bin").c_str(), 1);
    // The program's folder with the manual beside it, as in a build folder.
    const std::string programFolder = folder.path() + "/program/";
    std::filesystem::create_directories(programFolder + "manual");
    // A tiny but real file, so findManual has something to find.
    writeBytes(programFolder + "manual/index.html", {'<', 'p', '>'});
    // Points the program at the folder that holds the manual.
    app->process.programDirectory = programFolder;
    // The same lookup the program makes, which gives the path the message must end with.
    const std::optional<std::string> manual = findManual(programFolder).found;
    ASSERT_TRUE(manual);

    QString title;
    QString text;
    QWidget* parent = nullptr;
    const int code = runLoop([&] {
        whenModal<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            parent = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
            // Alt+F4 is pressed only after the late error box has been closed, so the main window
            // is not closed before the box appears.
            press(Qt::Key_F4, Qt::AltModifier);
        });
        press(Qt::Key_F1);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(title, "Help error:");
    EXPECT_EQ(text.toStdString(),
              "xdg-open could not open the manual.  Open this file in a web browser to read it:\n" +
                  *manual);
    EXPECT_EQ(parent, platform->windowWidget(window));
}

TEST_F(HelpDesktopTest, AboutBoxShowsItsIconAndClosesWithEnter)
{
    // A browser that leaves a mark when started: Enter must press OK, not the homepage button.
    const std::string mark = folder.file("browser-started");
    const std::string browser = folder.file("browser");
    writeBytes(browser, std::vector<std::uint8_t>(0));
    {
        // The fake browser only creates the mark file, so a browser start shows up on disk.
        const std::string script = "#!/bin/sh\ntouch '" + mark + "'\n";
        writeBytes(browser, std::vector<std::uint8_t>(script.begin(), script.end()));
        ::chmod(browser.c_str(), 0755);
    }
    app->process.browserName.assign(browser.c_str());

    int iconId = 0;
    QSize iconSize;
    QStringList texts;
    bool leftButton = false;
    bool rescued = false;
    QString homepageBox;
    const int code = runLoop([&] {
        whenModal<QWidget>([&](QWidget* about) {
            EXPECT_EQ(about->windowTitle(), "About Tessarine");
            // Records the id and pixmap size of the About box's icon control (the last one found,
            // if there are several).
            for (auto* shown : about->findChildren<platform::desktop::IconControl*>()) {
                iconId = shown->iconId();
                iconSize = shown->pixmap().size();
            }
            for (auto* label : about->findChildren<QLabel*>()) {
                texts << label->text();
            }
            leftButton = !about->findChildren<platform::desktop::LeftTextButton*>().isEmpty();
            // A user presses Enter once the box has the keyboard.
            QElapsedTimer clock;
            clock.start();
            // Waits up to 3 seconds for the About box to hold the keyboard before Enter is typed.
            while (QApplication::activeWindow() != about && clock.elapsed() < 3000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            // Enter pressed the homepage button instead: its error box is closed and Escape
            // ends the About box, so that the test goes on to report.
            QTimer::singleShot(100, qApp, [this, about, &homepageBox, &rescued] {
                // 100 ms after Enter: if an error box from the homepage button is up, its text is
                // kept and it is closed with OK.
                if (auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    homepageBox = box->text();
                    box->button(QMessageBox::Ok)->click();
                }
                QTimer::singleShot(50, qApp, [this, about, &rescued] {
                    // 50 ms later: if the About box is still open, Enter did not close it; Escape
                    // closes it and the failure is reported.
                    if (QApplication::activeModalWidget() == about) {
                        rescued = true;
                        pressOn(about, Qt::Key_Escape, Qt::NoModifier);
                    }
                });
            });
            // Enter goes where the desktop would send it: the focus widget, or the About box when
            // nothing has focus.
            QWidget* receiver = QApplication::focusWidget();
            pressOn(receiver != nullptr ? receiver : about, Qt::Key_Return, Qt::NoModifier);
        });
        // The About command opens the modal box, and the handler above runs once it is shown.
        platform->sendMessage(window, Message::command(resources::Command::about));
        press(Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(rescued) << "Enter left the About box open";
    EXPECT_TRUE(homepageBox.isEmpty()) << homepageBox.toStdString();
    EXPECT_EQ(iconId, resources::iconId);
    EXPECT_EQ(iconSize, QSize(32, 32));
    EXPECT_TRUE(texts.contains("Tessarine 1.0"));
    EXPECT_TRUE(texts.contains("A tile graphics editor for ROM images"));
    EXPECT_TRUE(leftButton);
    // Ends the extra loop below after 300 ms.
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec(); // a started browser would have left its mark by now
    EXPECT_FALSE(pathExists(mark)) << "Enter started the browser";
    // No dialog may stay open once the timers have run.
    EXPECT_TRUE(QApplication::activeModalWidget() == nullptr);
}

} // namespace
} // namespace tess::test
