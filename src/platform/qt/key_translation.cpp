#include "platform/qt/key_translation.h"

#include "platform/templates.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include <string_view>

namespace tess::platform::desktop {

namespace {

// A letter of any script that is not a Latin letter: Qt names such keys by their character.
bool isOtherLetter(int qtKey)
{
    if (qtKey < 0x80 || qtKey > 0x10FFFF) {
        return false; // ASCII, or one of Qt's named keys (0x01000000 and up)
    }
    return QChar::isLetter(static_cast<char32_t>(qtKey));
}

#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
bool isLatinLetter(std::uint32_t code)
{
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// The letters of the three letter rows by X key code (the evdev code plus 8), as a US keyboard
// labels them; the rows start at the keys Q, A and Z.
std::optional<int> letterAtKeyCode(std::uint32_t keyCode)
{
    struct Row {
        std::uint32_t first;
        std::string_view letters;
    };
    constexpr Row rows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
    for (const Row& row : rows) {
        if (keyCode >= row.first && keyCode < row.first + row.letters.size()) {
            return row.letters[keyCode - row.first];
        }
    }
    return std::nullopt;
}
#endif

} // namespace

std::optional<int> latinLetterOf(int qtKey, std::uint32_t nativeScanCode,
                                 std::uint32_t nativeVirtualKey)
{
    if (!isOtherLetter(qtKey)) {
        return std::nullopt;
    }
#if defined(Q_OS_WIN)
    // The virtual keys of the letters are their upper-case characters in every layout.
    (void)nativeScanCode;
    if (nativeVirtualKey >= 'A' && nativeVirtualKey <= 'Z') {
        return static_cast<int>(nativeVirtualKey);
    }
    return std::nullopt;
#elif defined(Q_OS_DARWIN)
    (void)nativeScanCode;
    (void)nativeVirtualKey;
    return std::nullopt; // no rule for the keyboards of a Mac
#else
    // A Latin keysym (XK_a is 'a', XK_A is 'A').
    if (isLatinLetter(nativeVirtualKey)) {
        return static_cast<int>(nativeVirtualKey & ~0x20u);
    }
    return letterAtKeyCode(nativeScanCode);
#endif
}

std::optional<int> virtualKeyOf(const QKeyEvent& key)
{
    if (const auto letter =
            latinLetterOf(key.key(), key.nativeScanCode(), key.nativeVirtualKey())) {
        return letter;
    }
    return virtualKeyOf(key.key());
}

std::optional<int> virtualKeyOf(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return qtKey; // Qt's codes for letters and digits are their upper-case ASCII
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return VirtualKey::F1 + (qtKey - Qt::Key_F1);
    }
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Shift+Tab
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return VirtualKey::PageUp;
    case Qt::Key_PageDown:
        return VirtualKey::PageDown;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return VirtualKey::Left;
    case Qt::Key_Up:
        return VirtualKey::Up;
    case Qt::Key_Right:
        return VirtualKey::Right;
    case Qt::Key_Down:
        return VirtualKey::Down;
    case Qt::Key_Print:
        return 0x2C;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return VirtualKey::Delete;
    // "+" comes as Key_Plus from the keypad and with Shift from the "=+" key, "=" without: the
    // accelerators see the "=+" key either way, as Windows names it.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return VirtualKey::OemPlus;
    case Qt::Key_Minus:
        return VirtualKey::OemMinus;
    default:
        return std::nullopt;
    }
}

unsigned keyModifiersOf(Qt::KeyboardModifiers modifiers)
{
    unsigned bits = KeyModifier::None;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        bits |= KeyModifier::Shift;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        bits |= KeyModifier::Control;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        bits |= KeyModifier::Alt;
    }
    return bits;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        (qobject_cast<QMenuBar*>(watched) != nullptr ||
         qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr)) {
        return QObject::eventFilter(watched, event); // the menu bar has the keyboard
    }
    if (type == QEvent::ShortcutOverride) {
        // Accepting the override keeps Qt's shortcuts (menu bar mnemonics, an edit field's own
        // keys) from taking the key; it then comes as a key press.
        if (handler_(watched, static_cast<const QKeyEvent&>(*event), true)) {
            event->accept();
            return true;
        }
    } else if (type == QEvent::KeyPress) {
        if (handler_(watched, static_cast<const QKeyEvent&>(*event), false)) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tess::platform::desktop
