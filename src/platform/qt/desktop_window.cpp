#include "platform/qt/desktop_window.h"

#include "platform/platform.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tess::platform::desktop {

namespace {
constexpr int cancelId = 2; // IDCANCEL
}

ClientArea::ClientArea(QWidget* parent, int width, int height, MessageSink& sink,
                       WindowHandle handle)
    : QWidget(parent), sink_(sink), handle_(handle)
{
    setFixedSize(width, height);
    setMouseTracking(true); // moves are reported without a button held, as Windows does
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (surface_ == nullptr || surface_->width() <= 0 || surface_->height() <= 0) {
        const Colour c = dialogBackground;
        painter.fillRect(event->rect(), QColor(redOf(c), greenOf(c), blueOf(c)));
        return;
    }
    // The Surface keeps 0xFFRRGGBB pixels, which is Format_RGB32: the image needs no copy.
    const QImage image(reinterpret_cast<const uchar*>(surface_->pixels()), surface_->width(),
                       surface_->height(), surface_->stride() * 4, QImage::Format_RGB32);
    painter.drawImage(event->rect(), image, event->rect());
}

void ClientArea::report(Message::Type type, const QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    sink_.send(handle_, Message::mouse(type, at.x(), at.y()));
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

DesktopWindow::DesktopWindow(QWidget* owner, Qt::WindowFlags flags, int clientWidth,
                             int clientHeight, MessageSink& sink, WindowHandle handle)
    : QWidget(owner, flags), sink_(sink), handle_(handle)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->setSizeConstraint(QLayout::SetFixedSize); // the layout never changes
    client_ = new ClientArea(this, clientWidth, clientHeight, sink, handle);
    layout_->addWidget(client_);
}

void DesktopWindow::setMenuBar(QMenuBar* bar)
{
    layout_->setMenuBar(bar);
    if (bar != nullptr) {
        bar->show(); // a child added to a shown window would otherwise wait for the event loop
    }
    layout_->activate(); // the window takes its new height now, not at the next layout pass
}

void DesktopWindow::addControl(int id, QWidget* control)
{
    auto& slot = controls_[id];
    if (slot.isNull()) {
        slot = control;
    }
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
    if (!shown_ && !detached_) {
        shown_ = true;
        sink_.post(handle_, Message::of(Message::Type::Paint));
    }
}

} // namespace tess::platform::desktop
