// The program's dialogs worked with the keyboard alone (offscreen): each key goes where the
// desktop sends it, to whatever has the focus.

#include "program_fixture.h"
#include "qt/qt_fixture.h"
#include "support/test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace tess::test {
namespace {

using DialogKeysDesktopTest = ProgramDesktopTest;

// Shift+Y opens the dialog titled "Offset mode"; Tab moves to the header size field, and the typed
// 256 is taken with Enter.
TEST_F(DialogKeysDesktopTest, ShiftYThenTabToTheHeaderSizeTypingAndEnterSetIt)
{
    TempDir dir;
    const std::string path = dir.file("rom.bin");
    writeBytes(path, std::vector<std::uint8_t>(8192, 0x3C));
    start(path);
    // Starting with this file asks for the header length, and the fixture answers 512.
    ASSERT_EQ(app->document.snesHeaderSize, 512);
    std::string caption;
    runLoop([&] {
        QWidget* main = platform->windowWidget(window);
        // If the main window never gets the keyboard, the typed keys would go elsewhere; quitting
        // makes runLoop return instead of waiting forever.
        if (!waitUntilActive(main)) {
            ADD_FAILURE() << "the main window is not the active window";
            platform->postQuit(0);
            return;
        }
        // The handler is set up before the key that opens the dialog, because the modal dialog
        // runs until it closes and typeKey only returns after that.
        whenModal<QWidget>([&](QWidget* dialog) {
            caption = dialog->windowTitle().toStdString();
            ASSERT_TRUE(waitUntilActive(dialog));
            typeText("\t256\r");
            expectKeysEnded(dialog);
        });
        typeKey('Y', Qt::ShiftModifier, QStringLiteral("Y"));
        settle();
        platform->postQuit(0);
    });
    EXPECT_EQ(caption, "Offset mode");
    EXPECT_EQ(app->document.snesHeaderSize, 256);
    // Closing the dialog with Enter also leaves the offset mode at StandardHex.
    EXPECT_EQ(app->document.offsetMode, OffsetMode::StandardHex);
}

TEST_F(DialogKeysDesktopTest, EnterInTheCanvasGivesTheKeyboardBackToTheMainWindow)
{
    TempDir dir;
    const std::string path = dir.file("rom.bin");
    writeBytes(path, std::vector<std::uint8_t>(8192, 0x3C));
    start(path);
    runLoop([&] {
        QWidget* main = platform->windowWidget(window);
        if (!waitUntilActive(main)) {
            ADD_FAILURE() << "the main window is not the active window";
            platform->postQuit(0);
            return;
        }
        typeKey(Qt::Key_F6);
        settle();
        // F6 has opened the canvas window; the test gets its widget from the platform.
        QWidget* canvas = platform->windowWidget(app->canvas.window);
        ASSERT_NE(canvas, nullptr);
        // The user works the canvas with the mouse: a click on its Down button.
        QWidget* down = platform->controlWidget(app->canvas.window, resources::CanvasControl::down);
        ASSERT_NE(down, nullptr);
        // The canvas must hold the keyboard, so the later Enter starts from the canvas and not
        // from the main window.
        canvas->activateWindow();
        ASSERT_TRUE(waitUntilActive(canvas));
        // A press that holds the left button, then a release that holds none, sent straight to the
        // button without the desktop's pointer.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const QPointF at(3, 3);
            QMouseEvent event(type, at, down->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(down, &event);
        }
        settle();
        // The Down button moves the canvas selection to row 1, column 0.
        EXPECT_EQ(app->canvas.grid.selected, (Selection{1, 0}));

        // Enter is typed while the canvas is active; the main window must get the keyboard back
        // and the canvas must stay shown.
        typeKey(Qt::Key_Return);
        EXPECT_TRUE(waitUntilActive(main)) << "Enter left the keyboard with the canvas";
        EXPECT_TRUE(app->canvas.canvasShown);
        platform->postQuit(0);
    });
}

} // namespace
} // namespace tess::test
