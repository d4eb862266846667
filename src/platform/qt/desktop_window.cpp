#include "platform/qt/desktop_window.h"

#include "platform/platform.h"
#include "platform/qt/key_translation.h"
#include "platform/qt/window_placement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>

namespace tess::platform::desktop {

namespace {
constexpr int cancelId = 2; // IDCANCEL
// How long a placed window waits for the window manager to tell of its frame: 20 looks, 50 ms
// apart. A window that is still without one then is taken as frameless.
constexpr int frameChecksAllowed = 20;
constexpr int frameCheckMilliseconds = 50;

QColor backgroundColour()
{
    const Colour c = dialogBackground;
    return {redOf(c), greenOf(c), blueOf(c)};
}
} // namespace

ClientArea::ClientArea(QWidget* parent, int width, int height, MessageSink& sink,
                       WindowHandle handle)
    : QWidget(parent), sink_(sink), handle_(handle)
{
    setFixedSize(width, height);
    setMouseTracking(true); // moves are reported without a button held, as Windows does
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::widen(int extra)
{
    if (follows_) {
        setMinimumWidth(minimumWidth() + extra);
        return;
    }
    setFixedSize(width() + extra, height());
}

void ClientArea::followWindow()
{
    follows_ = true;
    setMinimumSize(size());
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ClientArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!follows_ || surface_ == nullptr ||
        (width() == surface_->width() && height() == surface_->height())) {
        return;
    }
    // The window draws everything again at its new size.
    surface_->resize(width(), height(), dialogBackground);
    sink_.send(handle_, Message::resized(width(), height()));
    update();
}

namespace {

// The image a painter paints into, when it is one whose pixels hold the Surface's own format
// (opaque RGB32, or premultiplied ARGB32 whose opaque pixels are the same words) and the widget
// lies on it one to one at a whole-pixel offset: then a part is shown by copying its rows.
QImage* sameFormatTarget(QPainter& painter, QPoint& offset)
{
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* target = static_cast<QImage*>(device);
    if (target->format() != QImage::Format_RGB32 &&
        target->format() != QImage::Format_ARGB32_Premultiplied) {
        return nullptr;
    }
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || target->devicePixelRatio() != 1.0 ||
        transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy())) {
        return nullptr;
    }
    offset = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    return target;
}

} // namespace

void ClientArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (surface_ == nullptr || surface_->width() <= 0 || surface_->height() <= 0) {
        painter.fillRect(event->rect(), backgroundColour());
        return;
    }
    const QRect surfaceRect(0, 0, surface_->width(), surface_->height());
    QPoint offset;
    if (QImage* target = sameFormatTarget(painter, offset)) {
        // A plain copy, row by row, of each updated part: no conversion, no blending.
        const QRect onTarget = target->rect().translated(-offset);
        uchar* const bits = target->bits(); // once: every scanLine() call checks for sharing
        const qsizetype targetStride = target->bytesPerLine();
        for (const QRect& part : event->region()) {
            const QRect inside = part & surfaceRect & onTarget;
            if (inside.isEmpty()) {
                continue;
            }
            auto* const first = reinterpret_cast<std::uint32_t*>(
                bits + (inside.top() + offset.y()) * targetStride +
                static_cast<std::ptrdiff_t>(inside.left() + offset.x()) * 4);
            surface_->copyOut(
                {inside.left(), inside.top(), inside.right() + 1, inside.bottom() + 1}, first,
                targetStride / 4);
        }
    } else {
        // Elsewhere (a grab, a scaled screen) the image is drawn. On a scaled screen one Surface
        // pixel covers several device pixels: each is a sharp block. The whole image is drawn
        // under the clip, so every update maps pixels the same way.
        const QImage image(reinterpret_cast<const uchar*>(surface_->pixels()), surface_->width(),
                           surface_->height(), surface_->stride() * 4, QImage::Format_RGB32);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setClipRegion(event->region());
        painter.drawImage(QPoint(0, 0), image);
    }
    if (width() > surfaceRect.width()) {
        painter.fillRect(QRect(surfaceRect.width(), 0, width() - surfaceRect.width(), height()),
                         backgroundColour());
    }
    if (height() > surfaceRect.height()) {
        painter.fillRect(
            QRect(0, surfaceRect.height(), surfaceRect.width(), height() - surfaceRect.height()),
            backgroundColour());
    }
}

void ClientArea::report(Message::Type type, const QMouseEvent* event)
{
    // On a scaled screen the pointer sits between client pixels: it is on the pixel it is inside,
    // not the nearest one.
    const QPointF at = event->position();
    sink_.send(handle_, Message::mouse(type, static_cast<int>(std::floor(at.x())),
                                       static_cast<int>(std::floor(at.y()))));
}

void ClientArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        report(Message::Type::LButtonDown, event);
    } else if (event->button() == Qt::RightButton) {
        report(Message::Type::RButtonDown, event);
    }
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        report(Message::Type::LButtonUp, event);
    } else if (event->button() == Qt::RightButton) {
        report(Message::Type::RButtonUp, event);
    }
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a message of its own; the right button's has no
    // message in the program's set and is dropped, as its procedure would ignore it.
    if (event->button() == Qt::LeftButton) {
        report(Message::Type::LButtonDblClk, event);
    }
}

void ClientArea::mouseMoveEvent(QMouseEvent* event)
{
    report(Message::Type::MouseMove, event);
}

void ClientArea::wheelEvent(QWheelEvent* event)
{
    // A notch is 120 eighths of a degree; some desktops turn Shift+wheel into a sideways turn.
    const QPoint angle = event->angleDelta();
    wheelRest_ += angle.y() != 0 ? angle.y() : angle.x();
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    if (notches == 0) {
        return;
    }
    const QPointF at = event->position();
    sink_.send(handle_, Message::wheel(notches, keyModifiersOf(event->modifiers()),
                                       static_cast<int>(std::floor(at.x())),
                                       static_cast<int>(std::floor(at.y()))));
    event->accept();
}

DesktopWindow::DesktopWindow(QWidget* owner, Qt::WindowFlags flags, int clientWidth,
                             int clientHeight, bool resizable, MessageSink& sink,
                             WindowHandle handle)
    : QWidget(owner, flags), sink_(sink), handle_(handle)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The layout never changes; a resizable window is only never smaller than its template.
    layout_->setSizeConstraint(resizable ? QLayout::SetMinimumSize : QLayout::SetFixedSize);
    client_ = new ClientArea(this, clientWidth, clientHeight, sink, handle);
    if (resizable) {
        client_->followWindow();
        layout_->addWidget(client_, 1);
    } else {
        layout_->addWidget(client_, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    layout_->activate(); // the window has its size before it is first placed
}

void DesktopWindow::widenClient(int extra)
{
    if (extra > 0) {
        client_->widen(extra);
        layout_->activate();
    }
}

void DesktopWindow::setMenuBar(QMenuBar* bar)
{
    layout_->setMenuBar(bar);
    if (bar != nullptr) {
        bar->show(); // a child added to a shown window would otherwise wait for the event loop
    }
    layout_->activate(); // the window takes its new height now, not at the next layout pass
}

void DesktopWindow::addControl(int id, QWidget* control, bool tabStop)
{
    auto& slot = controls_[id];
    if (slot.isNull()) {
        slot = control;
    }
    if (tabStop) {
        tabStops_.emplace_back(control);
    }
    control->installEventFilter(this); // how each control gets the focus
}

QWidget* DesktopWindow::firstTabStop() const
{
    for (const QPointer<QWidget>& stop : tabStops_) {
        QWidget* widget = stop.data();
        if (widget == nullptr || !widget->isEnabled() || !widget->isVisibleTo(this) ||
            widget->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        // A radio group is entered at its checked button.
        if (auto* radio = qobject_cast<QRadioButton*>(widget);
            radio != nullptr && !radio->isChecked()) {
            for (QRadioButton* other :
                 radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
                if (other->isChecked() && other->autoExclusive() && other->isEnabled()) {
                    return other;
                }
            }
        }
        return widget;
    }
    return nullptr;
}

void DesktopWindow::focusDialog()
{
    activateWindow();
    QWidget* target = focusWidget();
    if (target == nullptr || target == this || target == client_ || !target->isEnabled() ||
        !target->isVisibleTo(this)) {
        target = firstTabStop();
        // The dialog manager selects the whole text of an edit field it gives the focus to.
        if (auto* edit = qobject_cast<QLineEdit*>(target)) {
            edit->selectAll();
        } else if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit()) {
            combo->lineEdit()->selectAll();
        }
    }
    (target != nullptr ? target : this)->setFocus(Qt::OtherFocusReason);
}

QWidget* DesktopWindow::control(int id) const
{
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second.data();
}

void DesktopWindow::detach()
{
    detached_ = true;
    client_->setSurface(nullptr);
}

void DesktopWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (detached_) {
        return;
    }
    // The procedure decides. One that leaves Close alone gets IDCANCEL afterwards, as the
    // default dialog processing posts it (not when the Cancel button is disabled).
    if (sink_.send(handle_, Message::of(Message::Type::Close)) != 0) {
        return;
    }
    QWidget* cancel = control(cancelId);
    if (cancel != nullptr && !cancel->isEnabled()) {
        return;
    }
    sink_.post(handle_, Message::command(cancelId, Notify::Clicked, cancel ? cancelId : 0));
}

void DesktopWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!watchingExposure_ && windowHandle() != nullptr) {
        watchingExposure_ = true;
        windowHandle()->installEventFilter(this); // the frame is known once it shows
    }
    if (!shown_ && !detached_) {
        shown_ = true;
        sink_.post(handle_, Message::of(Message::Type::Paint));
    }
}

void DesktopWindow::paintEvent(QPaintEvent* event)
{
    // Beside and below the client area of a window made larger.
    QPainter painter(this);
    painter.fillRect(event->rect(), backgroundColour());
}

void DesktopWindow::placeFrameAt(QPoint topLeft)
{
    wantedFrame_ = topLeft;
    frameChecks_ = 0;
    placeFrame(this, topLeft);
    checkFrame();
}

QRect DesktopWindow::frameRect() const
{
    if (wantedFrame_) {
        const QMargins frame = expectedFrameMargins(this);
        return QRect(*wantedFrame_, size().grownBy(frame));
    }
    return frameGeometry();
}

void DesktopWindow::sizeFrameTo(QSize frameSize)
{
    wantedSize_ = frameSize;
    const QMargins frame = expectedFrameMargins(this);
    resize(frameSize.shrunkBy(frame).expandedTo(minimumSize()));
}

void DesktopWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    checkFrame();
}

bool DesktopWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        checkFrame();
    }
    if (event->type() == QEvent::FocusIn) {
        // Coming back with the window keeps what was; any other arrival says how it came.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            tabbed_ = qobject_cast<QWidget*>(watched);
        } else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            tabbed_ = nullptr;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopWindow::checkFrame()
{
    if (!wantedFrame_ || !isVisible() || windowHandle() == nullptr ||
        !windowHandle()->isExposed()) {
        return;
    }
    // The window manager frames a shown window a little later. Qt reads the frame into the
    // widget only when the window moves; when the window system knows of one already, the
    // widget is told without moving anything.
    bool frameKnown =
        geometry().topLeft() != pos() || windowFlags().testFlag(Qt::FramelessWindowHint);
    if (!frameKnown && !windowHandle()->frameMargins().isNull()) {
        const QPoint at = windowHandle()->position();
        QMoveEvent refresh(at, at);
        QCoreApplication::sendEvent(windowHandle(), &refresh);
        frameKnown = geometry().topLeft() != pos();
    }
    // Until then, look again shortly. A window still without a frame after a while has none (no
    // window manager): it stands where it was put and nothing moves it.
    if (!frameKnown && frameChecks_ < frameChecksAllowed) {
        if (!recheckQueued_) {
            recheckQueued_ = true;
            ++frameChecks_;
            QTimer::singleShot(frameCheckMilliseconds, this, [this] {
                recheckQueued_ = false;
                checkFrame();
            });
        }
        return;
    }
    const QPoint wanted = *wantedFrame_;
    wantedFrame_.reset();
    if (wantedSize_) {
        // The frame is known now: the size asked for is the frame's.
        const QSize frame = frameGeometry().size() - size();
        const QSize inner = (*wantedSize_ - frame).expandedTo(minimumSize());
        wantedSize_.reset();
        if (!windowState().testFlag(Qt::WindowMaximized) && inner != size()) {
            resize(inner);
        }
    }
    if (pos() != wanted) {
        move(wanted); // the frame is known now: move() places it
    }
}

} // namespace tess::platform::desktop
