#pragma once

#include "platform/menu_store.h"
#include "platform/qt/message_sink.h"

#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>

#include <map>
#include <vector>

namespace tess::platform::desktop {

// Shows a menu of the store as a window's menu bar. Each pop-up, just before it opens, lets the
// procedure set its items' state (InitMenuPopup) and is then rebuilt from the store, so it shows
// what the program made of it: texts with their mnemonics and shortcut texts, grayed and checked
// items, separators and sub-menus. As on Windows, a tap of Alt or F10 gives the menu bar the
// keyboard: the arrow keys move in it and open its pop-ups, Escape gives the keyboard back. A
// pop-up opened with the mouse closes with one Escape, and the keyboard goes back to where it was;
// one opened from the bar's keyboard mode goes back to the bar, as on Windows.
class MenuBridge : public QObject {
  public:
    MenuBridge(QWidget* window, const MenuStore& store, MessageSink& sink, WindowHandle handle,
               MenuHandle bar);
    ~MenuBridge() override;
    MenuBridge(const MenuBridge&) = delete;
    MenuBridge& operator=(const MenuBridge&) = delete;

    QMenuBar* menuBar() const { return bar_; }
    MenuHandle barHandle() const { return barHandle_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void toggleKeyboardMode();
    // Escape in a pop-up of the bar opened with the mouse: Qt would leave the bar in keyboard
    // mode, holding every key until a second Escape; the pop-up closes as a click elsewhere
    // closes it. False when the bar is in keyboard mode, where Qt's way is the Windows one.
    bool closeMouseMenu(QMenu* popup);
    QMenu* popupFor(MenuHandle menu, int index);
    void opening(QMenu* popup, MenuHandle menu);
    void fill(QMenu* popup, MenuHandle menu, int depth);

    QWidget* window_;
    const MenuStore& store_;
    MessageSink& sink_;
    WindowHandle handle_;
    MenuHandle barHandle_;
    QPointer<QMenuBar> bar_;
    std::map<MenuHandle, QPointer<QMenu>> popups_;
    std::map<MenuHandle, int> indexes_;  // each pop-up's position in its parent
    const QObject* barObject_ = nullptr; // the bar, to know its events by
    std::vector<QMenu*> barPopups_;      // the pop-ups that open from the bar itself
    bool keyboardMode_ = false;          // the bar took the keyboard (Alt, F10, mnemonic)
};

} // namespace tess::platform::desktop
