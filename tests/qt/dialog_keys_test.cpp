// A dialog's keyboard as a user meets it: the focus the program gives a dialog goes on to its
// controls, and Enter and Escape are the dialog manager's, in modal and modeless dialogs alike.
// Keys are sent where the desktop sends them (the focused widget), never to a chosen control.

#include "qt_fixture.h"
#include "test_templates.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace tess::test {
namespace {

using platform::ControlClass;
using platform::DialogTemplate;
using platform::Message;
using platform::WindowHandle;
namespace Style = platform::Style;
namespace WindowStyle = platform::WindowStyle;

constexpr int editId = 1021;

// Shaped as the program's "Jump to" box: texts, an edit field, OK (default) and Cancel.
DialogTemplate jumpLike()
{
    DialogTemplate d;
    d.id = 911;
    d.caption = "Jump";
    d.width = 244;
    d.height = 71;
    d.style =
        WindowStyle::ModalFrame | WindowStyle::Popup | WindowStyle::Caption | WindowStyle::SysMenu;
    d.controls = {
        {-1, ControlClass::Static, "Go to offset:", 7, 34, 60, 8, 0},
        {editId, ControlClass::Edit, "", 7, 44, 149, 13, Style::TabStop},
        {1, ControlClass::DefaultButton, "OK", 187, 20, 50, 14, Style::TabStop},
        {2, ControlClass::Button, "Cancel", 187, 38, 50, 14, Style::TabStop},
    };
    return d;
}

// Shaped as the offset-mode box: a radio group whose first button is the tab stop, then the
// header size field.
DialogTemplate offsetModeLike()
{
    DialogTemplate d = jumpLike();
    d.id = 912;
    d.controls = {
        {-1, ControlClass::GroupBox, "Mode", 7, 7, 104, 55, 0},
        {1024, ControlClass::RadioButton, "First", 15, 20, 80, 10, Style::Group | Style::TabStop},
        {1025, ControlClass::RadioButton, "Second", 15, 33, 80, 10, 0},
        {1026, ControlClass::RadioButton, "Third", 15, 46, 80, 10, 0},
        {editId, ControlClass::Edit, "", 83, 66, 28, 14, Style::TabStop},
        {1, ControlClass::DefaultButton, "OK", 126, 12, 50, 14, Style::TabStop},
        {2, ControlClass::Button, "Cancel", 126, 29, 50, 14, Style::TabStop},
    };
    return d;
}

// Shaped as the About box: a push button that is the first tab stop, before the default OK.
DialogTemplate aboutLike()
{
    DialogTemplate d = jumpLike();
    d.id = 913;
    d.controls = {
        {1040, ControlClass::Button, "Homepage", 40, 39, 187, 14, Style::LeftText | Style::TabStop},
        {1, ControlClass::DefaultButton, "OK", 178, 7, 50, 14, Style::TabStop},
    };
    return d;
}

// Shaped as the Layout Canvas: a caption, no close box, flat buttons and no default button.
DialogTemplate canvasLike()
{
    DialogTemplate d;
    d.id = 914;
    d.caption = "Canvas";
    d.width = 169;
    d.height = 188;
    d.style =
        WindowStyle::Popup | WindowStyle::Visible | WindowStyle::Caption | WindowStyle::ModalFrame;
    d.controls = {
        {1061, ControlClass::Button, "Edit", 32, 157, 25, 11, Style::Flat | Style::TabStop},
        {1062, ControlClass::Button, "Erase", 59, 157, 25, 11, Style::Flat | Style::TabStop},
    };
    return d;
}

using DialogKeysTest = QtTest;

TEST_F(DialogKeysTest, FocusingADialogHandsTheFocusToItsFirstTabStopAndTheKeysFollow)
{
    struct Case {
        const char* name;
        DialogTemplate dialog;
        std::function<void(platform::Platform&, WindowHandle)> init;
        QString keys;
        int command;           // what the keys end with
        std::string fieldText; // the edit field's text then
    };
    const std::vector<Case> cases = {
        // The last jump is shown selected: typing replaces it.
        {"jump", jumpLike(),
         [](platform::Platform& p, WindowHandle h) { p.setControlText(h, editId, "x10"); },
         "x91C0\r", 1, "x91C0"},
        // The group is entered at its checked button; Tab leaves the group for the field.
        {"offset mode", offsetModeLike(),
         [](platform::Platform& p, WindowHandle h) {
             p.checkButton(h, 1025, true);
             p.setControlText(h, editId, "512");
         },
         "\t256\r", 1, "256"},
        // A push button given the focus this way is not the default: Enter is OK.
        {"about", aboutLike(), [](platform::Platform&, WindowHandle) {}, "\r", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder dialog;
        std::string fieldText;
        int command = 0;
        dialog.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
            if (m.type == Message::Type::InitDialog) {
                c.init(*platform, h);
                platform->setFocus(h, 0); // as the program's procedures do
            }
            if (m.type == Message::Type::Command && (m.id == 1 || m.id == 2)) {
                command = m.id;
                fieldText = platform->controlText(h, editId);
                platform->endDialog(h, m.id);
                return 1;
            }
            return 0;
        };
        QTimer::singleShot(0, qApp, [&] {
            // Once the dialog has the keyboard, the user types.
            whenModal<QWidget>([&](QWidget* shown) {
                waitUntilActive(shown);
                typeText(c.keys);
                if (command == 0) {
                    typeKey(Qt::Key_Escape); // the keys went astray: end the dialog
                }
                if (command == 0) {
                    QCoreApplication::exit(-1); // and when even that went astray
                }
            });
        });
        platform->runModalDialog(c.dialog, platform::noWindow, dialog.procedure(), 0);
        EXPECT_EQ(command, c.command);
        EXPECT_EQ(fieldText, c.fieldText);
        const auto clicks = dialog.of(Message::Type::Command);
        EXPECT_EQ(clicks.size(), 1u) << "only the command that ended the dialog";
    }
}

TEST_F(DialogKeysTest, EnterAndEscapeInAModelessDialogAreItsCommands)
{
    Recorder mainWindow;
    const WindowHandle main =
        platform->createDialog(sampleDialog(), platform::noWindow, mainWindow.procedure(), 0);
    const platform::AcceleratorTable table = sampleAccelerators();
    struct Case {
        const char* name;
        std::function<void(WindowHandle)> focus; // how the focus comes into the dialog
        int key;
        int command;
    };
    const auto click = [this](WindowHandle h, int id) {
        QWidget* button = platform->controlWidget(h, id);
        const QPointF at(3, 3);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(button, &event);
        }
    };
    const std::vector<Case> cases = {
        {"the dialog focused", [this](WindowHandle h) { platform->setFocus(h, 0); }, Qt::Key_Return,
         1},
        {"a flat button clicked", [&](WindowHandle h) { click(h, 1062); }, Qt::Key_Return, 1},
        {"a flat button tabbed to",
         [this](WindowHandle h) {
             platform->setFocus(h, 0);
             typeKey(Qt::Key_Tab);
         },
         Qt::Key_Return, 1062},
        {"Escape", [this](WindowHandle h) { platform->setFocus(h, 0); }, Qt::Key_Escape, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder canvas;
        std::vector<int> commands;
        QTimer::singleShot(0, qApp, [&] {
            const WindowHandle h =
                platform->createDialog(canvasLike(), main, canvas.procedure(), 0);
            ASSERT_TRUE(waitUntilActive(platform->windowWidget(h)));
            c.focus(h);
            settle();
            canvas.messages.clear();
            typeKey(c.key);
            settle();
            for (const Message& m : canvas.of(Message::Type::Command)) {
                commands.push_back(m.id);
            }
            platform->destroyWindow(h);
            platform->postQuit(0);
        });
        platform->runMessageLoop(main, &table);
        EXPECT_EQ(commands, std::vector<int>{c.command});
        EXPECT_TRUE(mainWindow.of(Message::Type::Command).empty()) << "the key is the dialog's";
    }
}

} // namespace
} // namespace tess::test
