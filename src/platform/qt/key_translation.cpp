#include "platform/qt/key_translation.h"

#include "platform/templates.h"

#include <QKeyEvent>

namespace tess::platform::desktop {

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
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps Qt's shortcuts (menu bar mnemonics, an edit field's own
        // keys) from taking the key; it then comes as a key press.
        if (handler_(watched, static_cast<const QKeyEvent&>(*event), true)) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        if (handler_(watched, static_cast<const QKeyEvent&>(*event), false)) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tess::platform::desktop
