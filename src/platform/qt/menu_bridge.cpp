#include "platform/qt/menu_bridge.h"

#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace tess::platform::desktop {

namespace {
constexpr int deepestMenu = 16; // a guard: menus of the store never nest this deep
}

MenuBridge::MenuBridge(QWidget* window, const MenuStore& store, MessageSink& sink,
                       WindowHandle handle, MenuHandle bar)
    : QObject(window), window_(window), store_(store), sink_(sink), handle_(handle), barHandle_(bar)
{
    bar_ = new QMenuBar(window);
    const auto& items = store_.items(bar);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuStore::Item& item = items[i];
        if (item.separator) {
            bar_->addSeparator();
        } else if (item.subMenu != noMenu) {
            QMenu* popup = popupFor(item.subMenu, static_cast<int>(i));
            popup->setTitle(toQString(item.text));
            popup->menuAction()->setEnabled(item.enabled);
            // Filled now as well, so that a pop-up has something to open with.
            fill(popup, item.subMenu, 0);
            bar_->addMenu(popup);
            barPopups_.push_back(popup);
            popup->installEventFilter(this);
        } else {
            QAction* action = bar_->addAction(toQString(item.text));
            action->setEnabled(item.enabled);
            const int id = item.id;
            connect(action, &QAction::triggered, this,
                    [this, id] { sink_.send(handle_, Message::command(id, Notify::Clicked, 0)); });
        }
    }
    // F10 reaches the window when no control and no accelerator took it.
    window_->installEventFilter(this);
    barObject_ = bar_.data();
    bar_->installEventFilter(this);
}

bool MenuBridge::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as plain objects: the bar may be on its way out, no longer a QMenuBar.
    if (watched == barObject_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The bar takes the focus for its keyboard mode, and gives it up when it leaves it; a
        // pop-up opening or closing in between changes nothing.
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        if (event->type() == QEvent::FocusIn && reason == Qt::MenuBarFocusReason) {
            keyboardMode_ = true;
        } else if (event->type() == QEvent::FocusOut && reason != Qt::PopupFocusReason) {
            keyboardMode_ = false;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* popup = qobject_cast<QMenu*>(watched);
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (popup != nullptr && key->key() == Qt::Key_Escape &&
            std::find(barPopups_.begin(), barPopups_.end(), popup) != barPopups_.end() &&
            closeMouseMenu(popup)) {
            return true;
        }
    }
    if (watched == window_ && event->type() == QEvent::KeyPress && !bar_.isNull()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !key->isAutoRepeat()) {
            toggleKeyboardMode();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool MenuBridge::closeMouseMenu(QMenu* popup)
{
    if (keyboardMode_ || bar_.isNull()) {
        return false; // Qt's own way: back to the bar, which keeps the keyboard
    }
    popup->hide(); // as a click elsewhere closes it: the focus stays where it was
    return true;
}

void MenuBridge::toggleKeyboardMode()
{
    // The menu bar enters (and leaves) its keyboard mode on a tap of Alt; F10 hands it one,
    // pressed and released where the keyboard is. Qt itself sends the shortcut override that the
    // bar looks for ahead of a press that no device made.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != window_) {
        target = window_;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

MenuBridge::~MenuBridge()
{
    for (auto& [handle, popup] : popups_) {
        delete popup.data();
    }
    delete bar_.data();
}

QMenu* MenuBridge::popupFor(MenuHandle menu, int index)
{
    indexes_[menu] = index;
    QPointer<QMenu>& popup = popups_[menu];
    if (popup.isNull()) {
        popup = new QMenu(window_);
        QMenu* created = popup.data();
        connect(created, &QMenu::aboutToShow, this,
                [this, created, menu] { opening(created, menu); });
    }
    return popup.data();
}

void MenuBridge::opening(QMenu* popup, MenuHandle menu)
{
    Message message = Message::of(Message::Type::InitMenuPopup);
    message.menu = menu;
    message.index = indexes_[menu];
    message.systemMenu = false;
    sink_.send(handle_, message);
    fill(popup, menu, 0);
}

void MenuBridge::fill(QMenu* popup, MenuHandle menu, int depth)
{
    popup->clear();
    if (depth > deepestMenu) {
        return;
    }
    const auto& items = store_.items(menu);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuStore::Item& item = items[i];
        if (item.separator) {
            popup->addSeparator();
            continue;
        }
        if (item.subMenu != noMenu) {
            QMenu* sub = popupFor(item.subMenu, static_cast<int>(i));
            sub->setTitle(toQString(item.text));
            sub->menuAction()->setEnabled(item.enabled);
            fill(sub, item.subMenu, depth + 1);
            popup->addMenu(sub);
            continue;
        }
        // "\t" in the text puts the rest into the menu's shortcut column; the key itself is
        // the accelerator table's, so the action gets no shortcut of its own.
        auto* action = new QAction(toQString(item.text), popup);
        action->setEnabled(item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const int id = item.id;
        connect(action, &QAction::triggered, this,
                [this, id] { sink_.send(handle_, Message::command(id, Notify::Clicked, 0)); });
        popup->addAction(action);
    }
}

} // namespace tess::platform::desktop
