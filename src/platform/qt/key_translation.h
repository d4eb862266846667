#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class QKeyEvent;

namespace tess::platform::desktop {

// The Windows virtual-key code of a Qt key (letters as their upper-case character); nothing for
// a key the program has no name for, such as a modifier alone.
std::optional<int> virtualKeyOf(int qtKey);

// The Latin letter ('A' to 'Z') that a key of a layout of another script (Russian, Greek...)
// stands for, when the key gives one of that script's letters. Windows names the letter in the
// virtual key whatever the layout; X and Wayland give the layout's keysym, so there it is a Latin
// keysym if there is one, else the letter of a US keyboard at the key's place (their scan codes
// are the key codes of X, the evdev codes plus 8), which is what the Windows layouts of those
// scripts give as the virtual key. Nothing for a key that is a Latin letter already or no letter.
std::optional<int> latinLetterOf(int qtKey, std::uint32_t nativeScanCode,
                                 std::uint32_t nativeVirtualKey);

// The virtual-key code of a key event, a letter of any layout as its Latin letter, so that the
// accelerators work under every keyboard layout as Qt's own shortcuts do.
std::optional<int> virtualKeyOf(const QKeyEvent& key);

// The KeyModifier bits of Qt's modifiers: Shift, Control, Alt.
unsigned keyModifiersOf(Qt::KeyboardModifiers modifiers);

// An application-wide filter that gives key presses to the platform before any widget sees them.
// The handler is asked twice per key: first only whether it wants the key (so that no Qt shortcut
// takes it), then to act on it; it returns true for a key it takes. While a menu bar has the
// keyboard (after Alt or F10) the keys are the menu's and the handler is not asked, as Windows
// translates no accelerator while its menu loop runs.
class KeyFilter : public QObject {
  public:
    using Handler = std::function<bool(QObject* receiver, const QKeyEvent& key, bool probeOnly)>;
    explicit KeyFilter(Handler handler) : handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Handler handler_;
};

} // namespace tess::platform::desktop
