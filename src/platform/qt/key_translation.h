#pragma once

#include <QObject>

#include <functional>
#include <optional>

class QKeyEvent;

namespace tess::platform::desktop {

// The Windows virtual-key code of a Qt key (letters as their upper-case character); nothing for
// a key the program has no name for, such as a modifier alone.
std::optional<int> virtualKeyOf(int qtKey);
// The KeyModifier bits of Qt's modifiers: Shift, Control, Alt.
unsigned keyModifiersOf(Qt::KeyboardModifiers modifiers);

// An application-wide filter that gives key presses to the platform before any widget sees them.
// The handler is asked twice per key: first only whether it wants the key (so that no Qt shortcut
// takes it), then to act on it; it returns true for a key it takes.
class KeyFilter : public QObject {
  public:
    using Handler = std::function<bool(QObject* receiver, const QKeyEvent& key, bool probeOnly)>;
    explicit KeyFilter(Handler handler) : handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Handler handler_;
};

} // namespace tess::platform::desktop
