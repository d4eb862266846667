#include "platform/qt/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tess::platform::desktop {

namespace {

bool framed(const QWidget* window)
{
    return window->isWindow() && !window->windowFlags().testFlag(Qt::FramelessWindowHint) &&
           window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip;
}

// The frame Qt knows of: none until the window manager has framed the shown window.
QMargins knownFrame(const QWidget* window)
{
    if (!window->isVisible()) {
        return {};
    }
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

int clampInto(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength) {
        return areaStart;
    }
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QMargins expectedFrameMargins(const QWidget* window)
{
    if (window != nullptr) {
        if (!framed(window)) {
            return {};
        }
        if (const QMargins own = knownFrame(window); !own.isNull()) {
            return own;
        }
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && framed(other)) {
            if (const QMargins seen = knownFrame(other); !seen.isNull()) {
                return seen;
            }
        }
    }
    return {};
}

QPoint centredFrame(QSize size, const std::optional<QRect>& anchor)
{
    QScreen* screen = nullptr;
    if (anchor) {
        screen = QGuiApplication::screenAt(anchor->center());
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect over = anchor ? *anchor : area;
    // Centre on centre, halves rounded down on both sides alike.
    QPoint topLeft((2 * over.left() + over.width() - size.width()) / 2,
                   (2 * over.top() + over.height() - size.height()) / 2);
    if (!area.isEmpty()) {
        topLeft.setX(clampInto(topLeft.x(), size.width(), area.left(), area.width()));
        topLeft.setY(clampInto(topLeft.y(), size.height(), area.top(), area.height()));
    }
    return topLeft;
}

QPoint reachableFrame(const QRect& frame)
{
    const int top = frame.top();
    for (const int x : {frame.left(), frame.left() + frame.width() / 2, frame.right()}) {
        if (QGuiApplication::screenAt(QPoint(x, top)) != nullptr) {
            return frame.topLeft();
        }
    }
    if (QGuiApplication::screens().isEmpty()) {
        return frame.topLeft(); // nothing to measure against
    }
    return centredFrame(frame.size(), std::nullopt);
}

void placeFrame(QWidget* window, QPoint topLeft)
{
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        // Qt hands the window manager the frame's place with the window (north-west gravity).
        window->move(topLeft);
        return;
    }
    // A window that exists already takes client places until its frame is known; move() counts
    // with the frame Qt knows of, so only the part not yet known is added.
    const QPoint known = window->geometry().topLeft() - window->pos();
    QPoint client = topLeft;
    if (known.isNull()) {
        const QMargins expected = expectedFrameMargins(window);
        client += QPoint(expected.left(), expected.top());
    }
    window->move(client);
}

} // namespace tess::platform::desktop
