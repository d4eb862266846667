#pragma once

#include "platform/qt/desktop_window.h"
#include "platform/qt/key_translation.h"
#include "platform/qt/menu_bridge.h"
#include "platform/qt/message_sink.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_platform.h"

#include <QEventLoop>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tess::platform {

// The state behind QtPlatform. Widgets report to it (MessageSink); it calls the procedures.
class QtPlatform::Impl final : public desktop::MessageSink {
  public:
    struct Window {
        WindowProcedure procedure;
        WindowHandle owner = noWindow;
        std::uint32_t style = 0;
        int defaultId = 1; // what Enter presses in a modal dialog: its default button, else IDOK
        std::string title;
        Surface surface;
        QPointer<desktop::DesktopWindow> widget;
        QPointer<desktop::MenuBridge> menu;
        MenuHandle menuHandle = noMenu;
        bool modal = false;
        bool ended = false;
        int endResult = 0;
        QEventLoop* loop = nullptr; // the modal loop while it runs
        bool placed = false;        // moved by the program: keep its place when shown
        bool destroying = false;
        // Controls whose text or position the program changed, in client coordinates: they are
        // repainted with what the message drew, in the same paint.
        QRegion changedControls;
    };

    Impl(QtPlatform& owner, int& argc, char** argv);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    std::intptr_t send(WindowHandle window, const Message& message) override;
    void post(WindowHandle window, const Message& message) override;

    Window* find(WindowHandle handle) const;
    desktop::DesktopWindow* widgetOf(WindowHandle handle) const;
    QWidget* control(WindowHandle handle, int id) const;
    WindowHandle makeWindow(const DialogTemplate& dialog, WindowHandle owner,
                            WindowProcedure procedure, bool modal);
    void show(Window& window);
    // The frame a dialog of `owner` is centred over: the owner's when it is shown or placed,
    // else the program's active or main window; nothing when no window is shown.
    std::optional<QRect> anchorFor(WindowHandle owner) const;
    // The Qt parent of a box or file dialog of `owner`: the owner's widget once it is shown. A
    // hidden owner is left alone, as a child dialog would make its window before it is placed.
    QWidget* dialogParent(WindowHandle owner) const;
    void destroy(WindowHandle handle);
    // Shows what the messages drew, and the controls they changed, once the outermost message
    // is done: a message sent from inside another shows nothing half drawn. A message handled
    // by an event loop that runs inside another message (a modal dialog's) counts as outermost.
    void updateClients();
    bool insideMessage() const;
    // Shows everything drawn and changed so far, in one paint of each window, at once: before
    // a modal loop starts, and when the outermost message is done.
    void paintPending();
    // Posted messages wait in `posted`. Those posted while the event loop handles a message are
    // sent when that message is done, before the loop looks at anything else (as posted
    // messages come before input on Windows), without waking the loop; any others wake it.
    bool drainsWhenDone() const;
    void wakeForPosted();
    void sendPosted();
    // Runs `change` on a static or scroll bar of the window without the repaint the control
    // asks for itself: the control is repainted with the rest of the message's drawing.
    void changeControl(WindowHandle handle, QWidget* control, const std::function<void()>& change);
    Window* windowOf(QObject* receiver) const;
    bool handleKey(QObject* receiver, const QKeyEvent& key, bool probeOnly);
    bool handleDialogKey(Window& window, const QKeyEvent& key, bool probeOnly);

    QtPlatform& platform;
    desktop::ApplicationLease lease;  // first in, last out: everything below needs the application
    std::unique_ptr<QObject> postbox; // posted messages are calls queued on it
    std::unique_ptr<desktop::KeyFilter> keyFilter;
    std::map<WindowHandle, std::unique_ptr<Window>> windows;
    std::vector<QPointer<QWidget>> dying; // widgets of destroyed windows, deleted later
    WindowHandle nextHandle = 0x100;
    Surface scratch; // what a request for a missing window draws on

    std::vector<int> sendLoopLevels; // the event loop level of each message being handled
    struct Posted {
        WindowHandle handle;
        Message message;
    };
    std::deque<Posted> posted;
    int sendingPostedAt = -1; // the loop level whose posted messages are being sent
    bool wakeQueued = false;
    bool loopRunning = false;
    WindowHandle loopWindow = noWindow;
    const AcceleratorTable* loopTable = nullptr;
    std::optional<int> quitCode;
    bool quitDelivered = false;
    int modalDepth = 0;
    bool cursorOverridden = false;
};

} // namespace tess::platform
