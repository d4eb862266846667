// The keyboard in the real window (offscreen): letter accelerators under another script's layout,
// and the menu bar taking the keyboard after Alt or F10.

#include "app/application.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "platform/qt/qt_platform.h"
#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace tess::test {
namespace {

constexpr int keyCyrillicEN = 0x041D; // Qt names the key by its upper-case letter

class KeyboardDesktopTest : public ProgramDesktopTest {
  protected:
    // Where the desktop sends a key: an open menu, else the focused widget, else the window.
    QWidget* keyTarget() const
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            return popup;
        }
        if (QWidget* focused = QApplication::focusWidget()) {
            return focused;
        }
        return platform->windowWidget(window);
    }
    void key(QEvent::Type type, int code, Qt::KeyboardModifiers modifiers, quint32 keyCode = 0,
             quint32 keysym = 0, const QString& text = QString())
    {
        QKeyEvent event(type, code, modifiers, keyCode, keysym, 0, text);
        QCoreApplication::sendEvent(keyTarget(), &event);
    }
    // A press as the desktop delivers it: the shortcut override first, then the press itself
    // unless the override was taken (then Qt sends the press all the same).
    void press(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, quint32 keyCode = 0,
               quint32 keysym = 0, const QString& text = QString())
    {
        QKeyEvent override(QEvent::ShortcutOverride, code, modifiers, keyCode, keysym, 0, text);
        override.ignore();
        QCoreApplication::sendEvent(keyTarget(), &override);
        key(QEvent::KeyPress, code, modifiers, keyCode, keysym, text);
        key(QEvent::KeyRelease, code, modifiers, keyCode, keysym, text);
    }
    void tapAlt()
    {
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
        override.ignore();
        QCoreApplication::sendEvent(keyTarget(), &override);
        key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        key(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    }
    QMenuBar* menuBar() const { return dynamic_cast<QMenuBar*>(platform->menuBarWidget(window)); }
    QString activeMenu() const
    {
        const QAction* action = menuBar()->activeAction();
        return action != nullptr ? action->text() : QString();
    }
};

TEST_F(KeyboardDesktopTest, ShiftYOpensTheOffsetModeDialogUnderARussianLayout)
{
    start();
    ASSERT_NE(window, platform::noWindow);
    std::string caption;
    runLoop([&] {
        QTimer::singleShot(0, qApp, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                caption = modal->windowTitle().toStdString();
                for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                    if (button->text() == "Cancel") {
                        button->click();
                    }
                }
            }
        });
        // The key labelled Y with Shift, as X delivers it under a Russian layout: the Cyrillic
        // capital EN, its keysym, and the key code of the Y key.
        press(keyCyrillicEN, Qt::ShiftModifier, 29, 0x6EE, QStringLiteral("\u041D"));
        platform->postQuit(0);
    });
    EXPECT_EQ(caption, "Offset mode");
}

TEST_F(KeyboardDesktopTest, AfterAltOrF10TheArrowKeysMoveInTheMenuBar)
{
    TempDir dir;
    const std::string path = dir.file("font.bin");
    writeBytes(path, std::vector<std::uint8_t>(4096, 0x5A));
    start(path);
    ASSERT_NE(window, platform::noWindow);
    ASSERT_NE(menuBar(), nullptr);
    const std::vector<std::function<void()>> entries = {[&] { tapAlt(); },
                                                        [&] { press(Qt::Key_F10); }};
    runLoop([&] {
        if (QApplication::activeWindow() != platform->windowWidget(window)) {
            ADD_FAILURE() << "the main window is not the active window";
            platform->postQuit(0);
            return;
        }
        EXPECT_EQ(app->main.view.selected, (Selection{0, 0}));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(i == 0 ? "Alt" : "F10");
            const Selection before = app->main.view.selected;
            entries[i]();
            settle();
            EXPECT_TRUE(menuBar()->hasFocus());
            EXPECT_EQ(activeMenu(), QStringLiteral("&File"));

            press(Qt::Key_Right);
            settle();
            EXPECT_EQ(activeMenu(), QStringLiteral("&Edit"));
            EXPECT_EQ(app->main.view.selected, before) << "the arrow is the menu bar's";

            press(Qt::Key_Down);
            settle();
            QWidget* popup = QApplication::activePopupWidget();
            EXPECT_NE(popup, nullptr);
            EXPECT_EQ(popup, menuBar()->actions().at(1)->menu());
            press(Qt::Key_Down);
            settle();
            EXPECT_EQ(app->main.view.selected, before);

            press(Qt::Key_Escape); // closes the pop-up, the menu bar keeps the keyboard
            settle();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(activeMenu(), QStringLiteral("&Edit"));
            EXPECT_TRUE(menuBar()->hasFocus());

            press(Qt::Key_Escape); // leaves the menu bar
            settle();
            EXPECT_EQ(activeMenu(), QString());
            EXPECT_FALSE(menuBar()->hasFocus());

            press(Qt::Key_Right); // an accelerator again
            settle();
            EXPECT_EQ(app->main.view.selected, (Selection{before.row, before.column + 1}));
        }

        // F10 again gives the keyboard back as well.
        press(Qt::Key_F10);
        settle();
        EXPECT_EQ(activeMenu(), QStringLiteral("&File"));
        press(Qt::Key_F10);
        settle();
        EXPECT_EQ(activeMenu(), QString());
        EXPECT_FALSE(menuBar()->hasFocus());
        const Selection before = app->main.view.selected;
        press(Qt::Key_Left);
        settle();
        EXPECT_EQ(app->main.view.selected, (Selection{before.row, before.column - 1}));
        platform->postQuit(0);
    });
}

TEST_F(KeyboardDesktopTest, OneEscapeClosesAMenuOpenedByTheMouseAndGivesTheKeysBack)
{
    TempDir dir;
    const std::string path = dir.file("font.bin");
    writeBytes(path, std::vector<std::uint8_t>(4096, 0x5A));
    start(path);
    ASSERT_NE(window, platform::noWindow);
    ASSERT_NE(menuBar(), nullptr);
    // A mouse button on a title of the bar: the press goes to the bar under the pointer, the
    // release to the pop-up that holds the mouse once it is open.
    const auto clickTitle = [&](int index) {
        QMenuBar* bar = menuBar();
        const QPoint at = bar->actionGeometry(bar->actions().at(index)).center();
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), bar->mapToGlobal(QPointF(at)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &down);
        QWidget* grabber = QApplication::activePopupWidget();
        QWidget* up = grabber != nullptr ? grabber : bar;
        const QPointF local = up->mapFromGlobal(bar->mapToGlobal(QPointF(at)));
        QMouseEvent release(QEvent::MouseButtonRelease, local, bar->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(up, &release);
    };
    struct Case {
        const char* name;
        std::function<void()> open; // opens the Edit menu
    };
    const Case cases[] = {
        {"a click on Edit", [&] { clickTitle(1); }},
        {"a click on File, then Right to Edit",
         [&] {
             clickTitle(0);
             settle();
             press(Qt::Key_Right);
         }},
    };
    runLoop([&] {
        if (QApplication::activeWindow() != platform->windowWidget(window)) {
            ADD_FAILURE() << "the main window is not the active window";
            platform->postQuit(0);
            return;
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QWidget* focused = QApplication::focusWidget();
            const Selection before = app->main.view.selected;
            c.open();
            settle();
            ASSERT_EQ(QApplication::activePopupWidget(), menuBar()->actions().at(1)->menu());

            press(Qt::Key_Escape);
            settle();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(activeMenu(), QString()) << "the bar kept the keyboard";
            EXPECT_FALSE(menuBar()->hasFocus());
            EXPECT_EQ(QApplication::focusWidget(), focused);

            // The keys are the window's again: an arrow moves the selection at once.
            press(Qt::Key_Right);
            settle();
            EXPECT_EQ(app->main.view.selected, (Selection{before.row, before.column + 1}));
            press(Qt::Key_Left);
            settle();
            EXPECT_EQ(app->main.view.selected, before);
        }
        platform->postQuit(0);
    });
}

} // namespace
} // namespace tess::test
