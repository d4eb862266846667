#include "platform/qt/qt_platform.h"

#include "platform/qt/controls.h"
#include "platform/qt/qt_platform_impl.h"
#include "platform/qt/window_builder.h"
#include "platform/qt/window_placement.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegion>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace tess::platform {

namespace {
constexpr int cancelId = 2; // IDCANCEL
} // namespace

// --- the state ---

QtPlatform::Impl::Impl(QtPlatform& owner, int& argc, char** argv)
    : platform(owner), lease(argc, argv), postbox(std::make_unique<QObject>())
{
    keyFilter = std::make_unique<desktop::KeyFilter>(
        [this](QObject* receiver, const QKeyEvent& key, bool probeOnly) {
            return handleKey(receiver, key, probeOnly);
        });
    qApp->installEventFilter(keyFilter.get());
    // A message that posts and then runs a loop of its own (a modal dialog's) is not done yet:
    // that loop sends what was posted before it waits.
    QObject::connect(QThread::currentThread()->eventDispatcher(),
                     &QAbstractEventDispatcher::aboutToBlock, postbox.get(),
                     [this] { wakeForPosted(); });
}

QtPlatform::Impl::~Impl()
{
    qApp->removeEventFilter(keyFilter.get());
    keyFilter.reset();
    postbox.reset(); // messages still posted die with it
    posted.clear();
    if (cursorOverridden) {
        QApplication::restoreOverrideCursor();
    }
    // No procedure hears of this: the program behind them may be gone already.
    for (auto& [handle, window] : windows) {
        if (window->widget) {
            window->widget->detach();
        }
    }
    for (auto& [handle, window] : windows) {
        delete window->widget.data(); // an owner takes its owned windows with it
    }
    for (auto& widget : dying) {
        delete widget.data();
    }
    windows.clear();
}

QtPlatform::Impl::Window* QtPlatform::Impl::find(WindowHandle handle) const
{
    const auto it = windows.find(handle);
    return it == windows.end() ? nullptr : it->second.get();
}

desktop::DesktopWindow* QtPlatform::Impl::widgetOf(WindowHandle handle) const
{
    const Window* window = find(handle);
    return window != nullptr ? window->widget.data() : nullptr;
}

QWidget* QtPlatform::Impl::control(WindowHandle handle, int id) const
{
    const desktop::DesktopWindow* widget = widgetOf(handle);
    return widget != nullptr ? widget->control(id) : nullptr;
}

std::intptr_t QtPlatform::Impl::send(WindowHandle handle, const Message& message)
{
    const Window* window = find(handle);
    if (window == nullptr || !window->procedure) {
        return 0;
    }
    const WindowProcedure procedure = window->procedure; // the procedure may destroy its window
    const int level = QThread::currentThread()->loopLevel();
    // The outermost message of a running event loop (the levels only grow along the messages
    // being handled), unless it is itself a posted one.
    const bool sendPostedAfter = level > 0 && sendingPostedAt != level &&
                                 (sendLoopLevels.empty() || sendLoopLevels.back() != level);
    sendLoopLevels.push_back(level);
    const std::intptr_t result = procedure(handle, message);
    sendLoopLevels.pop_back();
    if (sendPostedAfter) {
        sendPosted();
    }
    updateClients();
    return result;
}

void QtPlatform::Impl::post(WindowHandle handle, const Message& message)
{
    posted.push_back({handle, message});
    if (!drainsWhenDone()) {
        wakeForPosted();
    }
}

bool QtPlatform::Impl::drainsWhenDone() const
{
    // Inside a message that a running event loop handles, and not one of the posted ones being
    // sent: the outermost of those messages sends what was posted when it is done.
    const int level = QThread::currentThread()->loopLevel();
    return level > 0 && insideMessage() && sendingPostedAt != level;
}

void QtPlatform::Impl::wakeForPosted()
{
    if (wakeQueued || posted.empty()) {
        return;
    }
    wakeQueued = true;
    QMetaObject::invokeMethod(
        postbox.get(),
        [this] {
            wakeQueued = false;
            sendPosted();
        },
        Qt::QueuedConnection);
}

void QtPlatform::Impl::sendPosted()
{
    // What was posted so far, in order; what these post in turn waits for the loop's next round,
    // so that a message posting itself again cannot keep the loop from its other events.
    const int previous = std::exchange(sendingPostedAt, QThread::currentThread()->loopLevel());
    for (std::size_t n = posted.size(); n > 0 && !posted.empty(); --n) {
        const Posted next = std::move(posted.front());
        posted.pop_front();
        send(next.handle, next.message);
    }
    sendingPostedAt = previous;
    wakeForPosted();
}

bool QtPlatform::Impl::insideMessage() const
{
    return !sendLoopLevels.empty() &&
           sendLoopLevels.back() == QThread::currentThread()->loopLevel();
}

void QtPlatform::Impl::updateClients()
{
    if (!insideMessage()) {
        paintPending();
    }
}

void QtPlatform::Impl::paintPending()
{
    // Only what was drawn is repainted: a window where nothing was drawn is left alone, and the
    // controls outside the drawn parts are not repainted unless they changed. The paint is done
    // at once rather than posted for later, which would cost the event loop another round.
    for (auto& [handle, window] : windows) {
        if (!window->surface.hasDrawn() && window->changedControls.isEmpty()) {
            continue;
        }
        QRegion region = std::exchange(window->changedControls, QRegion());
        for (const Rect& r : window->surface.takeDrawn()) {
            region += QRect(r.left, r.top, r.width(), r.height());
        }
        if (window->widget && !window->widget->detached()) {
            window->widget->client()->repaint(region);
        }
    }
}

void QtPlatform::Impl::changeControl(WindowHandle handle, QWidget* control,
                                     const std::function<void()>& change)
{
    Window* window = find(handle);
    if (control == nullptr || window == nullptr || !window->widget ||
        control->parentWidget() != window->widget->client() || !control->isVisible() ||
        !control->updatesEnabled()) {
        change();
        return;
    }
    const QRect before = control->geometry();
    // A scroll bar set to a position that leaves it looking as it is needs no repaint.
    auto* bar = dynamic_cast<desktop::ScrollBarControl*>(control);
    const desktop::ScrollBarControl::Look lookBefore =
        bar != nullptr ? bar->look() : desktop::ScrollBarControl::Look{};
    // A static's new text repaints only the glyphs that changed.
    auto* label = dynamic_cast<desktop::StaticControl*>(control);
    const QString textBefore = label != nullptr ? label->text() : QString();
    const QFont fontBefore = label != nullptr ? label->font() : QFont();
    control->setAttribute(Qt::WA_UpdatesDisabled, true);
    change();
    control->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (bar != nullptr && control->geometry() == before && bar->look() == lookBefore) {
        return;
    }
    if (label != nullptr && control->geometry() == before) {
        const QRect part = label->changedSince(textBefore, fontBefore);
        if (!part.isEmpty()) {
            window->changedControls += part.translated(before.topLeft());
            updateClients();
        }
        return;
    }
    window->changedControls += before;
    window->changedControls += control->geometry();
    updateClients(); // shown at once when changed from outside a message
}

WindowHandle QtPlatform::Impl::makeWindow(const DialogTemplate& dialog, WindowHandle owner,
                                          WindowProcedure procedure, bool modal)
{
    const WindowHandle handle = nextHandle++;
    auto window = std::make_unique<Window>();
    window->procedure = std::move(procedure);
    window->owner = owner;
    window->style = dialog.style;
    window->modal = modal;
    window->title = dialog.caption;
    for (const auto& c : dialog.controls) {
        if (c.controlClass == ControlClass::DefaultButton) {
            window->defaultId = c.id;
            break;
        }
    }
    window->surface.resize(dialogUnitsToPixelsX(dialog.width), dialogUnitsToPixelsY(dialog.height),
                           dialogBackground);
    desktop::DesktopWindow* widget = desktop::buildWindow(dialog, widgetOf(owner), *this, handle);
    widget->client()->setSurface(&window->surface);
    if (modal) {
        // The owner takes no input meanwhile; a dialog without one holds the whole program.
        widget->setWindowModality(widget->parentWidget() != nullptr ? Qt::WindowModal
                                                                    : Qt::ApplicationModal);
    }
    window->widget = widget;
    windows.emplace(handle, std::move(window));
    return handle;
}

void QtPlatform::Impl::show(Window& window)
{
    desktop::DesktopWindow* widget = window.widget.data();
    if (widget == nullptr) {
        return;
    }
    if (!window.placed) {
        // Centred over its owner, or over the program's window when it has none.
        widget->adjustSize();
        const QSize frame = widget->size().grownBy(desktop::expectedFrameMargins(widget));
        widget->placeFrameAt(desktop::centredFrame(frame, anchorFor(window.owner)));
    }
    widget->show();
    widget->activateWindow();
}

void QtPlatform::Impl::destroy(WindowHandle handle)
{
    Window* window = find(handle);
    if (window == nullptr || window->destroying) {
        return;
    }
    window->destroying = true;
    // Owned windows go with their owner, and first: each is told before its owner is, so an
    // owned window still finds its owner whole while it records where it was.
    std::vector<WindowHandle> owned;
    for (const auto& [h, w] : windows) {
        if (w->owner == handle) {
            owned.push_back(h);
        }
    }
    for (WindowHandle h : owned) {
        destroy(h);
    }
    if (find(handle) != nullptr) {
        send(handle, Message::of(Message::Type::Destroy));
    }
    window = find(handle);
    if (window == nullptr) {
        return;
    }
    if (window->loop != nullptr) {
        window->loop->quit();
    }
    if (desktop::DesktopWindow* widget = window->widget.data()) {
        // The widget may be inside one of its own event handlers now: it goes later.
        widget->detach();
        widget->hide();
        widget->deleteLater();
        std::erase_if(dying, [](const QPointer<QWidget>& w) { return w.isNull(); });
        dying.emplace_back(widget);
    }
    windows.erase(handle);
}

std::optional<QRect> QtPlatform::Impl::anchorFor(WindowHandle owner) const
{
    // An owner that is shown, or placed to be shown; otherwise the window the user works in.
    if (const Window* window = find(owner);
        window != nullptr && window->widget && (window->widget->isVisible() || window->placed)) {
        return window->widget->frameRect();
    }
    std::vector<const desktop::DesktopWindow*> shown;
    for (const auto& [handle, window] : windows) {
        if (window->widget && window->widget->isVisible() && !window->destroying) {
            shown.push_back(window->widget.data());
        }
    }
    for (const desktop::DesktopWindow* widget : shown) {
        if (widget->isActiveWindow()) {
            return widget->frameRect();
        }
    }
    if (const Window* main = find(loopWindow);
        main != nullptr && main->widget && main->widget->isVisible()) {
        return main->widget->frameRect();
    }
    if (!shown.empty()) {
        return shown.front()->frameRect();
    }
    return std::nullopt;
}

QWidget* QtPlatform::Impl::dialogParent(WindowHandle owner) const
{
    desktop::DesktopWindow* widget = widgetOf(owner);
    return (widget != nullptr && widget->isVisible()) ? widget : nullptr;
}

QtPlatform::Impl::Window* QtPlatform::Impl::windowOf(QObject* receiver) const
{
    const QWidget* top = nullptr;
    if (auto* widget = qobject_cast<QWidget*>(receiver)) {
        top = widget->window();
    }
    const auto* qwindow = qobject_cast<QWindow*>(receiver);
    for (const auto& [handle, window] : windows) {
        const QWidget* widget = window->widget.data();
        if (widget != nullptr && !window->destroying &&
            (widget == top || (qwindow != nullptr && widget->windowHandle() == qwindow))) {
            return window.get();
        }
    }
    return nullptr;
}

bool QtPlatform::Impl::handleKey(QObject* receiver, const QKeyEvent& key, bool probeOnly)
{
    if (QApplication::activePopupWidget() != nullptr) {
        return false; // an open menu or list has the keyboard
    }
    Window* window = windowOf(receiver);
    if (window == nullptr) {
        return false;
    }
    if (window->modal) {
        return window->loop != nullptr && handleDialogKey(*window, key, probeOnly);
    }
    // The loop's accelerators, as TranslateAccelerator does in the main loop: not while a
    // modal dialog or box runs its own loop.
    if (!loopRunning || modalDepth > 0 || QApplication::activeModalWidget() != nullptr ||
        find(loopWindow) == nullptr) {
        return false;
    }
    const std::optional<int> virtualKey = desktop::virtualKeyOf(key);
    const unsigned modifiers = desktop::keyModifiersOf(key.modifiers());
    if (loopTable != nullptr && virtualKey && loopTable->find(*virtualKey, modifiers) != nullptr) {
        if (!probeOnly) {
            platform.translateAccelerator(loopWindow, *loopTable, *virtualKey, modifiers);
        }
        return true;
    }
    // Then the keys of a modeless dialog, as the loop hands them to IsDialogMessage.
    if (window->widget && window->widget->handle() != loopWindow) {
        return handleDialogKey(*window, key, probeOnly);
    }
    return false;
}

bool QtPlatform::Impl::handleDialogKey(Window& window, const QKeyEvent& key, bool probeOnly)
{
    // A dialog's keyboard, modal or modeless: Enter presses the default push button, Escape is
    // IDCANCEL. The default is the template's, or a push button the keyboard moved the focus
    // to; a button focused by a click or by the program is not. Without a default button Enter
    // is IDOK.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier ||
        (window.modal && QApplication::activeModalWidget() != window.widget)) {
        return false;
    }
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (!enter && key.key() != Qt::Key_Escape) {
        return false;
    }
    if (probeOnly) {
        return true;
    }
    const WindowHandle handle = window.widget->handle();
    if (enter) {
        if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            focused != nullptr && focused->window() == window.widget &&
            (focused->isDefault() || window.widget->tabbedTo(focused))) {
            focused->click();
            return true;
        }
    }
    const int id = enter ? window.defaultId : cancelId;
    QWidget* button = window.widget->control(id);
    if (button != nullptr && !button->isEnabled()) {
        return true;
    }
    send(handle, Message::command(id, Notify::Clicked, button != nullptr ? id : 0));
    return true;
}

// --- QtPlatform: windows and the loop ---

QtPlatform::QtPlatform(int& argc, char** argv) : impl_(std::make_unique<Impl>(*this, argc, argv)) {}

QtPlatform::~QtPlatform() = default;

WindowHandle QtPlatform::createDialog(const DialogTemplate& dialog, WindowHandle owner,
                                      WindowProcedure procedure, std::intptr_t param)
{
    const WindowHandle handle = impl_->makeWindow(dialog, owner, std::move(procedure), false);
    Message init = Message::of(Message::Type::InitDialog);
    init.param = param;
    impl_->send(handle, init);
    Impl::Window* window = impl_->find(handle);
    if (window != nullptr && !window->ended && (window->style & WindowStyle::Visible) != 0) {
        impl_->show(*window);
    }
    return handle;
}

int QtPlatform::runModalDialog(const DialogTemplate& dialog, WindowHandle owner,
                               WindowProcedure procedure, std::intptr_t param)
{
    const WindowHandle handle = impl_->makeWindow(dialog, owner, std::move(procedure), true);
    Message init = Message::of(Message::Type::InitDialog);
    init.param = param;
    impl_->send(handle, init);
    Impl::Window* window = impl_->find(handle);
    if (window != nullptr && !window->ended) {
        QEventLoop loop;
        window->loop = &loop;
        impl_->paintPending(); // what the owner drew shows while the dialog runs
        impl_->show(*window);
        ++impl_->modalDepth;
        loop.exec(QEventLoop::DialogExec);
        --impl_->modalDepth;
        window = impl_->find(handle);
        if (window != nullptr) {
            window->loop = nullptr;
        }
    }
    const int result = (window != nullptr && window->ended) ? window->endResult : 0;
    impl_->destroy(handle);
    return result;
}

void QtPlatform::endDialog(WindowHandle handle, int result)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return;
    }
    window->ended = true;
    window->endResult = result;
    if (window->loop != nullptr) {
        window->loop->quit();
    } else if (!window->modal && window->widget) {
        window->widget->hide(); // a modeless dialog is only hidden, as EndDialog does
    }
}

void QtPlatform::destroyWindow(WindowHandle handle)
{
    impl_->destroy(handle);
}

bool QtPlatform::isWindow(WindowHandle handle)
{
    return impl_->find(handle) != nullptr;
}

int QtPlatform::runMessageLoop(WindowHandle window, const AcceleratorTable* accelerators)
{
    int result = 0;
    if (impl_->quitCode && impl_->quitDelivered) {
        result = *impl_->quitCode; // a nested loop already took the quit
    } else {
        impl_->loopRunning = true;
        impl_->loopWindow = window;
        impl_->loopTable = accelerators;
        result = QApplication::exec();
        impl_->loopRunning = false;
        impl_->loopWindow = noWindow;
        impl_->loopTable = nullptr;
    }
    const int code = impl_->quitCode.value_or(result);
    impl_->quitCode.reset();
    impl_->quitDelivered = false;
    return code;
}

void QtPlatform::postMessage(WindowHandle window, const Message& message)
{
    impl_->post(window, message);
}

void QtPlatform::postQuit(int exitCode)
{
    // Like WM_QUIT, the quit comes after what was posted before it.
    impl_->quitCode = exitCode;
    impl_->quitDelivered = false;
    Impl* impl = impl_.get();
    QMetaObject::invokeMethod(
        impl->postbox.get(),
        [impl, exitCode] {
            impl->quitDelivered = true;
            QCoreApplication::exit(exitCode);
        },
        Qt::QueuedConnection);
}

std::intptr_t QtPlatform::sendMessage(WindowHandle window, const Message& message)
{
    return impl_->send(window, message);
}

Surface& QtPlatform::surface(WindowHandle handle)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        impl_->scratch = Surface();
        return impl_->scratch;
    }
    return window->surface;
}

void QtPlatform::redrawWindow(WindowHandle handle)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return;
    }
    if (!window->surface.released()) {
        window->surface.erase(dialogBackground);
    }
    if (window->widget && window->widget->isVisible()) {
        window->widget->client()->repaint(); // the erased client and the controls, now
        window->surface.takeDrawn();         // all of it is shown
    }
    impl_->send(handle, Message::of(Message::Type::Paint));
}

} // namespace tess::platform
