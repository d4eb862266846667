#pragma once

#include "platform/qt/message_sink.h"
#include "platform/surface.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QMenuBar;
class QVBoxLayout;

namespace tess::platform::desktop {

// The client area: shows the window's Surface beneath the controls and reports the mouse.
class ClientArea : public QWidget {
  public:
    ClientArea(QWidget* parent, int width, int height, MessageSink& sink, WindowHandle handle);
    void setSurface(Surface* surface) { surface_ = surface; }
    // Wider than the template by `extra` pixels: the part beyond the Surface shows the dialog
    // background.
    void widen(int extra);
    // Follows the window's size from now on, never below the size it has: its Surface is made
    // the same size and the window told with Size.
    void followWindow();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void report(Message::Type type, const QMouseEvent* event);

    Surface* surface_ = nullptr;
    MessageSink& sink_;
    WindowHandle handle_;
    // Eighths of a degree turned and not yet a whole notch (fine-grained wheels and pads).
    int wheelRest_ = 0;
    bool follows_ = false;
};

// A window made from a dialog template: an optional menu bar above a client area of fixed size
// that holds the controls. It never closes by itself: the close box asks the procedure.
// A resizable one (a thick frame) may grow beyond its template size, never below it: its client
// area grows with it.
class DesktopWindow : public QWidget {
  public:
    DesktopWindow(QWidget* owner, Qt::WindowFlags flags, int clientWidth, int clientHeight,
                  bool resizable, MessageSink& sink, WindowHandle handle);

    ClientArea* client() const { return client_; }
    WindowHandle handle() const { return handle_; }
    void setMenuBar(QMenuBar* bar);
    // Makes the client area, and with it the window, `extra` pixels wider.
    void widenClient(int extra);
    // The first control of each identifier is the one found by it, as GetDlgItem finds it. Tab
    // stops are kept in template order.
    void addControl(int id, QWidget* control, bool tabStop);
    QWidget* control(int id) const;
    // Focusing a dialog hands the focus on, as the dialog manager does: to the control of the
    // window that had it last, else to the first tab stop that can take it (the checked button of
    // a radio group; an edit field with its text selected). A window without either keeps it.
    void focusDialog();
    // Whether the keyboard (Tab, Shift+Tab) moved the focus to this control last: a push button
    // so reached is the dialog's default while it keeps the focus.
    bool tabbedTo(const QWidget* control) const { return control != nullptr && tabbed_ == control; }
    // The window is going away: it reports nothing more and forgets the Surface.
    void detach();
    bool detached() const { return detached_; }

    // Puts the frame's top-left corner at `topLeft`. Until the window manager has framed the
    // shown window the place is only asked for; it is checked, and the window moved again if
    // needed, once the frame is known.
    void placeFrameAt(QPoint topLeft);
    // The frame on the screen; while a place is still being asked for, the frame there.
    QRect frameRect() const;
    // Gives the frame `frameSize` (never less than the window's minimum): at once with the frame
    // the window manager is expected to give, and again once the frame is known.
    void sizeFrameTo(QSize frameSize);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    MessageSink& sink_;
    WindowHandle handle_;
    QVBoxLayout* layout_ = nullptr;
    ClientArea* client_ = nullptr;
    std::map<int, QPointer<QWidget>> controls_;
    std::vector<QPointer<QWidget>> tabStops_;
    QPointer<QWidget> tabbed_;
    bool detached_ = false;
    bool shown_ = false;
    bool watchingExposure_ = false;
    std::optional<QPoint> wantedFrame_;
    std::optional<QSize> wantedSize_;
    int frameChecks_ = 0;
    bool recheckQueued_ = false;

    void checkFrame();
    QWidget* firstTabStop() const;
};

} // namespace tess::platform::desktop
