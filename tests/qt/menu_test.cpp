// The menu bar shows the menu store; each pop-up lets the procedure set it up before it opens.

#include "qt_fixture.h"
#include "test_templates.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tess::test {
namespace {

using platform::MenuHandle;
using platform::Message;
using platform::WindowHandle;

// Fixture for the menu tests: a dialog with the sample menu bar and a recording procedure, with
// start-up messages cleared.
class QtMenuTest : public QtTest {
  protected:
    QtMenuTest()
    {
        window =
            platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
        bar = platform->menus().load(sampleMenu());
        platform->setMenu(window, bar);
        settle();
        recorder.messages.clear();
    }
    QMenu* popup(int index)
    {
        // A failed cast is only recorded as a failure and not stopped on, so a null menu bar would
        // crash on the next line.
        auto* menuBar = dynamic_cast<QMenuBar*>(platform->menuBarWidget(window));
        EXPECT_NE(menuBar, nullptr);
        return menuBar->actions().at(index)->menu();
    }
    // Separators show as "-", so a whole pop-up compares as a single list.
    static QStringList texts(const QMenu* menu)
    {
        QStringList list;
        for (const QAction* a : menu->actions()) {
            list.push_back(a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        return list;
    }
    // Matching uses the whole text, mnemonic "&" and tab-separated key text included; nullptr when
    // no item matches.
    static QAction* action(const QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions()) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    }

    Recorder recorder;
    WindowHandle window = platform::noWindow;
    MenuHandle bar = platform::noMenu;
};

TEST_F(QtMenuTest, BarShowsThePopUpsWithTheirMnemonics)
{
    EXPECT_EQ(platform->windowMenu(window), bar);
    auto* menuBar = dynamic_cast<QMenuBar*>(platform->menuBarWidget(window));
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->actions().size(), 2);
    // The mnemonic ampersands are kept in the action texts.
    EXPECT_EQ(menuBar->actions()[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(menuBar->actions()[1]->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(texts(popup(0)),
              (QStringList{QStringLiteral("&Open\tCtrl+O"), QStringLiteral("-"),
                           QStringLiteral("Recent &Files"), QStringLiteral("E&xit\tAlt+F4")}));
    // The shortcut text is only shown: the accelerator table owns the key.
    EXPECT_TRUE(action(popup(0), QStringLiteral("&Open\tCtrl+O"))->shortcut().isEmpty());
}

TEST_F(QtMenuTest, PopUpAsksTheProcedureFirstThenShowsItsState)
{
    // File is the bar's item 0; Recent Files is item 2 of File, since the separator takes a
    // position (Open, separator, Recent Files, Exit).
    const MenuHandle file = platform->menus().subMenu(bar, 0);
    const MenuHandle recent = platform->menus().subMenu(file, 2);
    bool rebuiltBeforeAsking = true;
    recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::InitMenuPopup && m.menu == file) {
            QAction* open = action(popup(0), QStringLiteral("&Open\tCtrl+O"));
            // Evaluated while the procedure runs, before it grays Open: the test expects Open to
            // be present and still enabled at that point.
            rebuiltBeforeAsking = open == nullptr || !open->isEnabled();
            // Items are changed by command id through the bar handle: Open is grayed and Exit
            // checked.
            platform->menus().enableItem(bar, 40023, false);
            platform->menus().checkItem(bar, 40008, true);
            // The recent-files pop-up is rebuilt every time.
            while (platform->menus().itemCount(recent) > 0) {
                platform->menus().removeItem(recent, 0);
            }
            platform->menus().appendItem(recent, 40039, "&1 /roms/a.bin");
            platform->menus().appendItem(recent, 40040, "&2 /roms/b.bin");
        }
        return 1;
    };
    // Emitting aboutToShow acts as opening the pop-up without showing it on screen.
    emit popup(0)->aboutToShow();

    const auto opened = recorder.of(Message::Type::InitMenuPopup);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].menu, file);
    EXPECT_EQ(opened[0].index, 0);
    EXPECT_FALSE(opened[0].systemMenu);
    // Open was still enabled when the procedure was asked.
    EXPECT_FALSE(rebuiltBeforeAsking);

    // After the signal, the Qt pop-up shows what the procedure set: Open grayed, Exit checked, and
    // the two new recent entries.
    QAction* open = action(popup(0), QStringLiteral("&Open\tCtrl+O"));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->isEnabled());
    QAction* exit = action(popup(0), QStringLiteral("E&xit\tAlt+F4"));
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->isChecked());
    QMenu* recentMenu = action(popup(0), QStringLiteral("Recent &Files"))->menu();
    ASSERT_NE(recentMenu, nullptr);
    EXPECT_EQ(texts(recentMenu),
              (QStringList{QStringLiteral("&1 /roms/a.bin"), QStringLiteral("&2 /roms/b.bin")}));

    // The sub-menu gets its own pop-up message, with its position in its parent.
    emit recentMenu->aboutToShow();
    const auto all = recorder.of(Message::Type::InitMenuPopup);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].menu, recent);
    // The index is the sub-menu's position in File, 2, not its position on the bar.
    EXPECT_EQ(all[1].index, 2);
}

TEST_F(QtMenuTest, ChoosingAnItemIsCommandWithoutControl)
{
    // The Edit pop-up is opened first, so its message can be checked and cleared before the item
    // is triggered.
    emit popup(1)->aboutToShow();
    const auto opened = recorder.of(Message::Type::InitMenuPopup);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].index, 1);
    EXPECT_EQ(opened[0].menu, platform->menus().subMenu(bar, 1));
    recorder.messages.clear();
    action(popup(1), QStringLiteral("&Paste\tCtrl+V"))->trigger();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].type, Message::Type::Command);
    EXPECT_EQ(recorder.messages[0].id, 40028);
    // A chosen menu item gives Notify::Clicked with no control, whereas the same command from a
    // key gives Notify::Accelerator.
    EXPECT_EQ(recorder.messages[0].notification, platform::Notify::Clicked);
    EXPECT_EQ(recorder.messages[0].control, 0);
}

TEST_F(QtMenuTest, ReplacingTheMenuInsideOneOfItsCommandsIsSafe)
{
    // Replaces the whole menu from inside the handler of Copy (40009), while the action that sent
    // the command is still being triggered.
    recorder.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Command && m.id == 40009) {
            platform->setMenu(h, platform->menus().load(sampleMenu()));
        }
        return 0;
    };
    emit popup(1)->aboutToShow();
    action(popup(1), QStringLiteral("&Copy\tCtrl+C"))->trigger();
    // Settling lets any deferred work from the replacement run before the new menu and the bar
    // widget are checked.
    settle();
    EXPECT_NE(platform->windowMenu(window), bar);
    ASSERT_NE(platform->menuBarWidget(window), nullptr);
}

} // namespace
} // namespace tess::test
