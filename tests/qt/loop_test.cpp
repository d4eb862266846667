// The message loop: posted messages, the quit, accelerators before any widget, modal dialogs.

#include "qt_fixture.h"
#include "test_templates.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tess::test {
namespace {

using platform::Message;
using platform::WindowHandle;
namespace KeyModifier = platform::KeyModifier;

// Fixture for the loop tests: a modeless dialog with no owner whose procedure is the recorder, the
// sample menu bar set on it, and the sample accelerator table that each run of the loop is given.
class QtLoopTest : public QtTest {
  protected:
    QtLoopTest()
    {
        window =
            platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
        bar = platform->menus().load(sampleMenu());
        platform->setMenu(window, bar);
        // Settling and then clearing drops the messages that creating the window and setting its
        // menu produced, so each test's assertions see only what its own steps cause.
        settle();
        recorder.messages.clear();
    }
    // Runs the loop; `inside` runs once it is going and must end it.
    int runLoop(std::function<void()> inside)
    {
        // A zero-delay timer holds back `inside` until runMessageLoop below is already processing
        // events, so posts, sends and the quit inside it meet a running loop.
        QTimer::singleShot(0, qApp, std::move(inside));
        // The table is passed in so that key presses inside this loop are looked up as
        // accelerators; the return value is the code given to postQuit.
        return platform->runMessageLoop(window, &table);
    }
    // A key as the desktop delivers it: Qt first asks whether a shortcut overrides it.
    static bool press(QWidget* receiver, Qt::Key key, Qt::KeyboardModifiers modifiers,
                      const QString& text = QString())
    {
        // The override event starts out ignored; if anything accepts it while it is being sent,
        // the key was claimed as a shortcut, and that is what the function returns.
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
        override.ignore();
        QCoreApplication::sendEvent(receiver, &override);
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(receiver, &event);
        return override.isAccepted();
    }
    // Ids of the command messages the recorder has received, in the order they arrived.
    std::vector<int> commands() const
    {
        std::vector<int> ids;
        for (const auto& m : recorder.of(Message::Type::Command)) {
            ids.push_back(m.id);
        }
        return ids;
    }

    Recorder recorder;
    platform::AcceleratorTable table = sampleAccelerators();
    WindowHandle window = platform::noWindow;
    platform::MenuHandle bar = platform::noMenu;
};

TEST_F(QtLoopTest, PostQuitEndsTheLoopWithItsCode)
{
    // The loop returns the exact code handed to postQuit, here 7.
    EXPECT_EQ(runLoop([&] { platform->postQuit(7); }), 7);
    // The next loop starts afresh.
    EXPECT_EQ(runLoop([&] { platform->postQuit(0); }), 0);
}

TEST_F(QtLoopTest, PostedMessagesRunAfterTheCurrentOneInOrderAndBeforeTheQuit)
{
    std::vector<std::string> order;
    // Only commands are logged, so the posted vertical scroll is checked separately through the
    // recorder; command 1 posts 2, the scroll and 3, then asks to quit with 4.
    recorder.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type != Message::Type::Command) {
            return 0;
        }
        order.push_back("begin " + std::to_string(m.id));
        if (m.id == 1) {
            platform->postMessage(h, Message::command(2));
            platform->postMessage(h, Message::vscroll(platform::ScrollCode::PageDown, 1020));
            platform->postMessage(h, Message::command(3));
            platform->postQuit(4);
        }
        order.push_back("end " + std::to_string(m.id));
        return 0;
    };
    const int code = runLoop([&] { platform->sendMessage(window, Message::command(1)); });
    // The quit was requested before 2 and 3 ran, yet both still run first; "end 1" before "begin
    // 2" shows a post never runs inside the handler that made it.
    EXPECT_EQ(code, 4);
    EXPECT_EQ(order, (std::vector<std::string>{"begin 1", "end 1", "begin 2", "end 2", "begin 3",
                                               "end 3"}));
    const auto scrolls = recorder.of(Message::Type::VScroll);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].code, platform::ScrollCode::PageDown);
}

TEST_F(QtLoopTest, APostedMessageComesBeforeTheLoopsOtherEventsAndReachesALoopItsSenderRuns)
{
    std::vector<std::string> order;
    QEventLoop nested;
    // Command 1 queues a Qt call and then posts 2; command 3 posts 4 and waits in a nested loop
    // that only 4 or the timeout ends.
    recorder.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type != Message::Type::Command) {
            return 0;
        }
        order.push_back(std::to_string(m.id));
        if (m.id == 1) {
            // Queued with Qt before the post, yet handled after it, as on Windows posted
            // messages come before input.
            QMetaObject::invokeMethod(
                qApp, [&] { order.push_back("qt"); }, Qt::QueuedConnection);
            // Posted after the Qt call was queued, yet the expected order puts 2 before "qt".
            platform->postMessage(h, Message::command(2));
        } else if (m.id == 3) {
            // A message that posts and then waits in a loop of its own, as a dialog would.
            platform->postMessage(h, Message::command(4));
            // A 2000 ms timeout keeps the test from hanging if 4 never arrives; it would leave
            // "timed out" in the order and fail the comparison.
            QTimer::singleShot(2000, &nested, [&] {
                order.push_back("timed out");
                nested.quit();
            });
            // Blocks inside the handler of 3; command 4 can only be delivered by this nested loop,
            // which is the case the test checks.
            nested.exec();
            order.push_back("3 done");
        } else if (m.id == 4) {
            nested.quit();
        }
        return 0;
    };
    // Command 1 is sent directly, and a second zero-delay step then sends 3 and asks to quit,
    // giving the expected order "1", "2", "qt", "3", "4", "3 done".
    runLoop([&] {
        platform->sendMessage(window, Message::command(1));
        QTimer::singleShot(0, qApp, [&] {
            platform->sendMessage(window, Message::command(3));
            platform->postQuit(0);
        });
    });
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "qt", "3", "4", "3 done"}));
}

TEST_F(QtLoopTest, AMessageThatPostsItselfAgainLetsTheLoopRun)
{
    bool stop = false;
    int rounds = 0;
    recorder.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Command && m.id == 5) {
            // The cap of 100000 ends the test even if `stop` is never set; rounds would then be
            // far above the bound of 10 checked below.
            if (!stop && ++rounds < 100000) {
                platform->postMessage(h, Message::command(5));
            } else {
                platform->postQuit(0);
            }
        }
        return 0;
    };
    runLoop([&] {
        platform->sendMessage(window, Message::command(5));
        // Queued with Qt after the first send; the test expects it to run within a few rounds even
        // though command 5 keeps posting itself.
        QMetaObject::invokeMethod(
            qApp, [&] { stop = true; }, Qt::QueuedConnection);
    });
    EXPECT_TRUE(stop);
    EXPECT_LT(rounds, 10);
}

TEST_F(QtLoopTest, AcceleratorReachesTheProcedureBeforeAnyWidget)
{
    // Control 1021 is expected to be a line edit; a failed cast would leave a null pointer for the
    // next line.
    auto* edit = dynamic_cast<QLineEdit*>(platform->controlWidget(window, 1021));
    edit->setText(QStringLiteral("abc"));
    // With all of "abc" selected, the plain "x" typed below replaces it, so the field ending as
    // "x" proves that key reached the widget.
    edit->selectAll();
    bool overridden = false;
    runLoop([&] {
        // Ctrl+O is Open (40023), Ctrl+C is Copy (40009) and Right maps to 40033, an id with no
        // menu item; X has no entry and goes to the edit field.
        overridden = press(edit, Qt::Key_O, Qt::ControlModifier);
        press(edit, Qt::Key_C, Qt::ControlModifier);                 // not the edit field's copy
        press(edit, Qt::Key_Right, Qt::NoModifier);                  // a key with no menu item
        press(edit, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); // not in the table
        platform->postQuit(0);
    });
    // The override event for Ctrl+O was accepted, so the accelerator claimed the key ahead of the
    // field.
    EXPECT_TRUE(overridden);
    EXPECT_EQ(commands(), (std::vector<int>{40023, 40009, 40033}));
    for (const auto& m : recorder.of(Message::Type::Command)) {
        // Accelerator commands carry Notify::Accelerator and no control, unlike a clicked menu
        // item.
        EXPECT_EQ(m.notification, platform::Notify::Accelerator);
        EXPECT_EQ(m.control, 0);
    }
    // The pop-up holding the item was asked first, as the menu would be.
    const auto opened = recorder.of(Message::Type::InitMenuPopup);
    // Two pop-up messages, for File (index 0) before Open and for Edit (index 1) before Copy;
    // Right has no menu item, so it opens none.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].index, 0);
    EXPECT_EQ(opened[1].index, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("x")); // the plain key went to the field
}

TEST_F(QtLoopTest, AcceleratorOfAGrayedItemDoesNothing)
{
    // Each pop-up message grays Paste before the accelerator is checked; every message gets 1 in
    // reply.
    recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::InitMenuPopup) {
            platform->menus().enableItem(bar, 40028, false); // Paste
        }
        return 1;
    };
    runLoop([&] {
        press(platform->windowWidget(window), Qt::Key_V, Qt::ControlModifier);
        press(platform->windowWidget(window), Qt::Key_F4, Qt::AltModifier);
        platform->postQuit(0);
    });
    // Ctrl+V opens Edit and finds Paste grayed, so no command; Alt+F4 opens File and Exit (40008)
    // still runs: one pop-up message per key.
    EXPECT_EQ(recorder.of(Message::Type::InitMenuPopup).size(), 2u);
    EXPECT_EQ(commands(), (std::vector<int>{40008}));
}

TEST_F(QtLoopTest, KeysAreNotAcceleratorsOutsideTheLoop)
{
    // Sent with no message loop running, so no table is in use and Ctrl+O sends nothing.
    press(platform->windowWidget(window), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(commands().empty());
}

TEST_F(QtLoopTest, ModalDialogReturnsItsEndDialogValueAndBlocksItsOwner)
{
    Recorder modal;
    bool ownerBlocked = false;
    // On InitDialog a zero-delay step checks that the dialog is the active modal widget, then
    // clicks button 1, whose command ends the dialog with 42.
    modal.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::InitDialog) {
            // `h` is captured by value because the step runs after this hook call has returned.
            QTimer::singleShot(0, qApp, [&, h] {
                ownerBlocked = QApplication::activeModalWidget() == platform->windowWidget(h);
                dynamic_cast<QPushButton*>(platform->controlWidget(h, 1))->click();
            });
        }
        if (m.type == Message::Type::Command && m.id == 1) {
            platform->endDialog(h, 42);
            return 1;
        }
        return 0;
    };
    const int result = platform->runModalDialog(smallDialog(), window, modal.procedure(), 5);
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(ownerBlocked);
    ASSERT_FALSE(modal.messages.empty());
    // The first message the procedure receives carries the 5 passed to runModalDialog.
    EXPECT_EQ(modal.messages.front().param, 5);
    // Only the owner window is left at top level once runModalDialog returns.
    EXPECT_EQ(platform->topLevelWindowClasses().size(), 1u); // the dialog is gone
}

TEST_F(QtLoopTest, ModalDialogEndedDuringInitialisationNeverRunsItsLoop)
{
    Recorder modal;
    modal.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::InitDialog) {
            // Ending the dialog during initialisation: the result is still 3 and no paint message
            // is recorded.
            platform->endDialog(h, 3);
        }
        return 0;
    };
    EXPECT_EQ(platform->runModalDialog(smallDialog(), window, modal.procedure(), 0), 3);
    EXPECT_EQ(modal.of(Message::Type::Paint).size(), 0u);
}

TEST_F(QtLoopTest, ModalDialogKeysEnterAndEscape)
{
    struct Case {
        Qt::Key key;
        int expectedId;
    };
    // Return is expected to give command 1 and Escape command 2; the dialog ends with 100 plus the
    // id, so the result shows which command came.
    for (const Case c : {Case{Qt::Key_Return, 1}, Case{Qt::Key_Escape, 2}}) {
        Recorder modal;
        modal.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
            if (m.type == Message::Type::InitDialog) {
                // Focus is on the edit field, so the key reaches the dialog through a control
                // rather than through a button.
                platform->setFocus(h, 1021);
                QTimer::singleShot(0, qApp, [&, h] {
                    press(platform->controlWidget(h, 1021), c.key, Qt::NoModifier);
                });
            }
            if (m.type == Message::Type::Command) {
                platform->endDialog(h, 100 + m.id);
                return 1;
            }
            return 0;
        };
        EXPECT_EQ(platform->runModalDialog(smallDialog(), window, modal.procedure(), 0),
                  100 + c.expectedId);
        // Accelerators of the main loop do not reach a modal dialog.
        EXPECT_TRUE(recorder.of(Message::Type::Command).empty());
    }
}

TEST_F(QtLoopTest, AcceleratorsWaitWhileAModalDialogRuns)
{
    Recorder modal;
    modal.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::InitDialog) {
            // Inside a modal dialog run from the main loop, Ctrl+O is pressed on the dialog's
            // field and on the owner; neither may reach the owner's procedure as Open.
            QTimer::singleShot(0, qApp, [&, h] {
                press(platform->controlWidget(h, 1021), Qt::Key_O, Qt::ControlModifier);
                press(platform->windowWidget(window), Qt::Key_O, Qt::ControlModifier);
                // Ends the dialog in the same step, right after both presses.
                platform->endDialog(h, 1);
            });
        }
        return 0;
    };
    runLoop([&] {
        platform->runModalDialog(smallDialog(), window, modal.procedure(), 0);
        platform->postQuit(0);
    });
    EXPECT_TRUE(commands().empty());
}

TEST_F(QtLoopTest, DestroyingAModalDialogEndsItsLoop)
{
    Recorder modal;
    modal.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::InitDialog) {
            // Destroying the dialog from a queued step makes runModalDialog return 0, and the
            // procedure gets exactly one Destroy message.
            QTimer::singleShot(0, qApp, [&, h] { platform->destroyWindow(h); });
        }
        return 0;
    };
    EXPECT_EQ(platform->runModalDialog(smallDialog(), window, modal.procedure(), 0), 0);
    EXPECT_EQ(modal.of(Message::Type::Destroy).size(), 1u);
}

} // namespace
} // namespace tess::test
