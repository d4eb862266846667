// The keyboard: letter accelerators under layouts of other scripts.

#include "platform/qt/key_translation.h"
#include "qt_fixture.h"
#include "test_templates.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <optional>

namespace tess::test {
namespace {

using platform::Message;
using platform::WindowHandle;
namespace KeyModifier = platform::KeyModifier;

// Qt names the keys of other scripts by their upper-case letter.
constexpr int keyCyrillicA = 0x0410;
constexpr int keyCyrillicEN = 0x041D;
constexpr int keyCyrillicES = 0x0421;
constexpr int keyCyrillicHA = 0x0425;

// X key codes (the evdev codes plus 8) and keysyms of the keys the cases press.
constexpr quint32 keyCodeY = 29;
constexpr quint32 keyCodeC = 54;
constexpr quint32 keyCodeBracket = 34; // "[" on a US keyboard, a letter on a Russian one
constexpr quint32 keyCodeQuote = 48;   // "'" on a US keyboard, "Ä" on a German one
constexpr quint32 keysymY = 0x59;
constexpr quint32 keysymLowerY = 0x79;
constexpr quint32 keysymCyrillicEN = 0x6EE;
constexpr quint32 keysymCyrillicES = 0x6F3;

constexpr int offsetModeId = 40057;

class QtKeyboardTest : public QtTest {
  protected:
    QtKeyboardTest()
    {
        table.entries.push_back({'Y', KeyModifier::Shift, offsetModeId});
        window =
            platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
        bar = platform->menus().load(sampleMenu());
        platform->setMenu(window, bar);
        settle();
        recorder.messages.clear();
    }
    int runLoop(std::function<void()> inside)
    {
        QTimer::singleShot(0, qApp, std::move(inside));
        return platform->runMessageLoop(window, &table);
    }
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

// A key as the desktop delivers it, with its native codes: first the shortcut override, then
// the press.
void press(QWidget* receiver, int key, Qt::KeyboardModifiers modifiers, const QString& text,
           quint32 keyCode, quint32 keysym)
{
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, keyCode, keysym, 0, text);
    override.ignore();
    QCoreApplication::sendEvent(receiver, &override);
    QKeyEvent event(QEvent::KeyPress, key, modifiers, keyCode, keysym, 0, text);
    QCoreApplication::sendEvent(receiver, &event);
}

TEST_F(QtKeyboardTest, LetterAcceleratorsWorkUnderEveryLayout)
{
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        quint32 keyCode;
        quint32 keysym;
        std::optional<int> command;
    };
    const Case cases[] = {
        {"Latin Shift+Y", Qt::Key_Y, Qt::ShiftModifier, QStringLiteral("Y"), keyCodeY, keysymY,
         offsetModeId},
        {"Russian Shift+Y as X delivers it", keyCyrillicEN, Qt::ShiftModifier,
         QStringLiteral("\u041D"), keyCodeY, keysymCyrillicEN, offsetModeId},
        {"Russian Shift+Y with a Latin keysym", keyCyrillicEN, Qt::ShiftModifier,
         QStringLiteral("\u041D"), 0, keysymLowerY, offsetModeId},
        {"Greek Shift+Y (upsilon)", 0x3A5, Qt::ShiftModifier, QStringLiteral("\u03A5"), keyCodeY,
         0x7D5, offsetModeId},
        {"Russian Ctrl+C without a Latin layout to turn to", keyCyrillicES, Qt::ControlModifier,
         QString(), keyCodeC, keysymCyrillicES, 40009},
        {"Russian Y without Shift is no accelerator", keyCyrillicEN, Qt::NoModifier,
         QStringLiteral("\u043D"), keyCodeY, 0x6CE, std::nullopt},
        {"a Russian letter where a US keyboard has no letter", keyCyrillicHA, Qt::ShiftModifier,
         QStringLiteral("\u0425"), keyCodeBracket, 0x6E8, std::nullopt},
        {"German Shift+Ä is no letter of the table", Qt::Key_Adiaeresis, Qt::ShiftModifier,
         QStringLiteral("\u00C4"), keyCodeQuote, 0xC4, std::nullopt},
    };
    QWidget* receiver = platform->windowWidget(window);
    runLoop([&] {
        for (const Case& c : cases) {
            recorder.messages.clear();
            press(receiver, c.key, c.modifiers, c.text, c.keyCode, c.keysym);
            const std::vector<int> expected =
                c.command ? std::vector<int>{*c.command} : std::vector<int>{};
            EXPECT_EQ(commands(), expected) << c.what;
        }
        platform->postQuit(0);
    });
}

TEST(KeyTranslationTest, KeyCodesOfTheLetterRowsGiveTheirUSLetters)
{
    using platform::desktop::latinLetterOf;
    const int cyrillic = keyCyrillicA;
    struct Case {
        quint32 keyCode;
        std::optional<int> letter;
    };
    // Each row's first and last key, and the keys just outside.
    for (const Case c :
         {Case{23, std::nullopt}, Case{24, 'Q'}, Case{33, 'P'}, Case{34, std::nullopt},
          Case{37, std::nullopt}, Case{38, 'A'}, Case{46, 'L'}, Case{47, std::nullopt},
          Case{51, std::nullopt}, Case{52, 'Z'}, Case{58, 'M'}, Case{59, std::nullopt}}) {
        EXPECT_EQ(latinLetterOf(cyrillic, c.keyCode, 0), c.letter) << c.keyCode;
    }
    // A Latin letter, a digit and a named key stay as Qt gives them.
    EXPECT_EQ(latinLetterOf(Qt::Key_Q, 38, 0), std::nullopt);
    EXPECT_EQ(latinLetterOf(Qt::Key_1, 24, 0), std::nullopt);
    EXPECT_EQ(latinLetterOf(Qt::Key_F5, 24, 0), std::nullopt);
}

} // namespace
} // namespace tess::test
