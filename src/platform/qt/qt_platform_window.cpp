/*
 * Implements QtPlatform's window, control and menu calls on the Qt widgets held in impl_. Each
 * call first looks its handle up through impl_->find, widgetOf or control, and does nothing or
 * returns an empty value when that lookup fails. Titles and menu handles are also kept on the
 * Impl::Window record, so they read back without asking Qt. Window places and sizes are frame
 * coordinates, handled by the window_placement helpers, while static text and scroll positions
 * change inside impl_->changeControl. The last group hands out the underlying widgets for tests.
 */
#include "platform/qt/controls.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_platform_impl.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_builder.h"
#include "platform/qt/window_placement.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include <cstring>

namespace tess::platform {

namespace {

// Turns Qt's origin and size into a Rect of edges whose right and bottom lie one past the last
// pixel, unlike QRect::right(); a rect at (10,20) of 30x40 gives {10,20,40,60}.
Rect rectOf(const QRect& r)
{
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

} // namespace

// --- window properties and placement ---

void QtPlatform::setWindowText(WindowHandle handle, std::string_view text)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return;
    }
    // The title is stored on the record even when the widget is gone, so windowText still returns
    // it.
    window->title = std::string(text);
    if (window->widget) {
        // literalTitle keeps a "[*]" in the text from being taken by Qt as the modified-state
        // placeholder.
        window->widget->setWindowTitle(desktop::literalTitle(desktop::toQString(text)));
    }
}

std::string QtPlatform::windowText(WindowHandle handle)
{
    const Impl::Window* window = impl_->find(handle);
    return window != nullptr ? window->title : std::string();
}

void QtPlatform::setWindowIcon(WindowHandle handle, const IconResource& icon)
{
    QWidget* widget = impl_->widgetOf(handle);
    if (widget == nullptr) {
        return;
    }
    QIcon qicon;
    for (const IconImage& image : icon.images) {
        // Multiplied in size_t so a large width times height cannot overflow int before it is
        // compared with the pixel count.
        const auto count =
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        if (image.width <= 0 || image.height <= 0 || image.pixels.size() < count) {
            continue; // an image without all its pixels is left out
        }
        // The source pixels are packed, row y starting at y*width, and each 32-bit value is taken
        // as one ARGB32 pixel written through the image's scanLine for that row.
        QImage picture(image.width, image.height, QImage::Format_ARGB32);
        for (int y = 0; y < image.height; ++y) {
            std::memcpy(picture.scanLine(y),
                        image.pixels.data() +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                        static_cast<std::size_t>(image.width) * sizeof(std::uint32_t));
        }
        // Each usable image becomes one pixmap of the same QIcon, so Qt can pick a size; with none
        // usable an empty QIcon is still set.
        qicon.addPixmap(QPixmap::fromImage(picture));
    }
    widget->setWindowIcon(qicon);
}

Rect QtPlatform::clientRect(WindowHandle handle)
{
    const Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return {};
    }
    // Taken from the surface record rather than the widget, with its origin at 0,0 as in client
    // coordinates.
    return {0, 0, window->surface.width(), window->surface.height()};
}

Rect QtPlatform::windowRect(WindowHandle handle)
{
    const desktop::DesktopWindow* widget = impl_->widgetOf(handle);
    return widget != nullptr ? rectOf(widget->frameRect()) : Rect{};
}

Rect QtPlatform::normalRect(WindowHandle handle)
{
    const desktop::DesktopWindow* widget = impl_->widgetOf(handle);
    if (widget == nullptr) {
        return {};
    }
    if (widget->frameRect() != widget->frameGeometry()) {
        return rectOf(widget->frameRect()); // the place asked for is not taken yet
    }
    // The restored geometry, with the frame around it as it is now.
    const QRect frame = widget->frameGeometry();
    // The frame's margins are the differences between frameGeometry and geometry, and they are
    // laid around the restored client geometry.
    const QRect inner = widget->geometry();
    QRect normal = widget->normalGeometry();
    // When normalGeometry is empty, the current client geometry is used in its place.
    if (normal.isEmpty()) {
        normal = inner;
    }
    // Each edge moves by its margin: frame (0,0)-(809,629) around inner (8,31)-(801,621) adjusts
    // by -8, -31, +8, +8.
    normal.adjust(frame.left() - inner.left(), frame.top() - inner.top(),
                  frame.right() - inner.right(), frame.bottom() - inner.bottom());
    return rectOf(normal);
}

void QtPlatform::moveWindow(WindowHandle handle, int x, int y)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr || !window->widget) {
        return;
    }
    // Places are the frame's, as Windows gives and takes them. A place where the title bar would
    // be on no screen (a monitor that is gone) goes to the primary screen instead.
    desktop::DesktopWindow* widget = window->widget.data();
    // The margins are this window's known frame, or another framed top-level window's when this
    // one's is not known yet, so the wanted size is the client size grown by them.
    const QMargins frame = desktop::expectedFrameMargins(widget);
    const QRect wanted(QPoint(x, y), widget->size().grownBy(frame));
    // reachableFrame keeps the place when the top edge's left, middle or right point lies on some
    // screen.
    widget->placeFrameAt(desktop::reachableFrame(wanted));
    window->placed = true;
}

// One class name per record in impl_->windows, whatever state each window is in.
std::vector<std::string> QtPlatform::topLevelWindowClasses()
{
    // Every window of the program is a dialog, owned ones included, as EnumWindows lists them.
    return std::vector<std::string>(impl_->windows.size(), "#32770");
}

// --- controls ---

Rect QtPlatform::controlRect(WindowHandle window, int id)
{
    const QWidget* control = impl_->control(window, id);
    // A control's geometry is relative to its parent, the client widget, so it is already in
    // client coordinates.
    return control != nullptr ? rectOf(control->geometry()) : Rect{};
}

void QtPlatform::moveControl(WindowHandle window, int id, const Rect& rect)
{
    if (QWidget* control = impl_->control(window, id)) {
        control->setGeometry(rect.left, rect.top, rect.width(), rect.height());
    }
}

void QtPlatform::resizeWindow(WindowHandle handle, int width, int height)
{
    desktop::DesktopWindow* widget = impl_->widgetOf(handle);
    if (widget == nullptr) {
        return;
    }
    // Sizes are the frame's, as places are; a size larger than the screen's free room is cut to
    // it, and the window's minimum (its template) holds.
    QSize size(width, height);
    // The widget's own screen sets the limit; without one the primary screen does, and with no
    // screen at all the size is not bounded.
    const QScreen* screen =
        widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // boundedTo cuts each side on its own: 2000x500 against a free area of 1920x1040 becomes
        // 1920x500.
        size = size.boundedTo(screen->availableGeometry().size());
    }
    widget->sizeFrameTo(size);
}

void QtPlatform::maximizeWindow(WindowHandle handle)
{
    if (desktop::DesktopWindow* widget = impl_->widgetOf(handle)) {
        // The maximized bit is OR-ed in, so any other state bit already set stays.
        widget->setWindowState(widget->windowState() | Qt::WindowMaximized);
    }
}

bool QtPlatform::isMaximized(WindowHandle handle)
{
    const desktop::DesktopWindow* widget = impl_->widgetOf(handle);
    return widget != nullptr && widget->windowState().testFlag(Qt::WindowMaximized);
}

void QtPlatform::setControlText(WindowHandle window, int id, std::string_view text)
{
    QWidget* control = impl_->control(window, id);
    // A null control from an unknown id fails the dynamic_cast and takes the direct path; only
    // static controls change inside changeControl.
    if (dynamic_cast<desktop::StaticControl*>(control) != nullptr) {
        impl_->changeControl(window, control, [&] { desktop::setControlText(control, text); });
    } else {
        desktop::setControlText(control, text);
    }
}

std::string QtPlatform::controlText(WindowHandle window, int id)
{
    return desktop::controlText(impl_->control(window, id));
}

int QtPlatform::controlTextLimit(WindowHandle window, int id)
{
    return desktop::controlTextLimit(impl_->control(window, id));
}

void QtPlatform::setFocus(WindowHandle window, int id)
{
    // Id 0 stands for the dialog itself, and focusDialog decides which of its controls gets focus.
    if (id == 0) {
        if (desktop::DesktopWindow* widget = impl_->widgetOf(window)) {
            widget->focusDialog();
        }
    } else if (QWidget* control = impl_->control(window, id)) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

void QtPlatform::checkButton(WindowHandle window, int id, bool checked)
{
    // These helpers receive whatever control() returns, a null pointer for an unknown id included.
    desktop::checkControl(impl_->control(window, id), checked);
}

bool QtPlatform::isButtonChecked(WindowHandle window, int id)
{
    return desktop::isControlChecked(impl_->control(window, id));
}

void QtPlatform::comboReset(WindowHandle window, int id)
{
    desktop::comboReset(impl_->control(window, id));
}

void QtPlatform::comboAppend(WindowHandle window, int id, std::string_view text)
{
    desktop::comboAppend(impl_->control(window, id), text);
}

void QtPlatform::comboSetSelection(WindowHandle window, int id, int index)
{
    desktop::comboSetSelection(impl_->control(window, id), index);
}

int QtPlatform::comboSelection(WindowHandle window, int id)
{
    return desktop::comboSelection(impl_->control(window, id));
}

std::vector<std::string> QtPlatform::comboItems(WindowHandle window, int id)
{
    return desktop::comboItems(impl_->control(window, id));
}

void QtPlatform::scrollSetRange(WindowHandle window, int id, int minimum, int maximum)
{
    desktop::scrollSetRange(impl_->control(window, id), minimum, maximum);
}

void QtPlatform::scrollSetPosition(WindowHandle window, int id, int position, bool /*redraw*/)
{
    QWidget* control = impl_->control(window, id);
    // The redraw flag is ignored; unlike the other scroll calls, setting the position goes through
    // changeControl, as a static control's text does.
    impl_->changeControl(window, control, [&] { desktop::scrollSetPosition(control, position); });
}

int QtPlatform::scrollPosition(WindowHandle window, int id)
{
    return desktop::scrollPosition(impl_->control(window, id));
}

// --- menus ---

void QtPlatform::setMenu(WindowHandle handle, MenuHandle menu)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr || !window->widget) {
        return;
    }
    if (desktop::MenuBridge* old = window->menu.data()) {
        // The old bar may be the one whose item is running this: it goes later.
        window->widget->setMenuBar(nullptr);
        if (old->menuBar() != nullptr) {
            // Hidden at once so the old bar disappears now, although it is deleted only later.
            old->menuBar()->hide();
        }
        old->deleteLater();
        // Cleared here so that, if the new menu is not made below, the window is left with no
        // bridge.
        window->menu = nullptr;
    }
    // The handle is stored even for a menu that does not exist, so windowMenu returns what was
    // asked for.
    window->menuHandle = menu;
    if (menu != noMenu && menus().exists(menu)) {
        // A new bridge is made on every call, even when the same menu is set again.
        auto* bridge = new desktop::MenuBridge(window->widget, menus(), *impl_, handle, menu);
        window->menu = bridge;
        window->widget->setMenuBar(bridge->menuBar());
    }
}

MenuHandle QtPlatform::windowMenu(WindowHandle handle)
{
    const Impl::Window* window = impl_->find(handle);
    return window != nullptr ? window->menuHandle : noMenu;
}

// --- the widgets, for tests ---

QWidget* QtPlatform::windowWidget(WindowHandle window) const
{
    return impl_->widgetOf(window);
}

QWidget* QtPlatform::clientWidget(WindowHandle window) const
{
    desktop::DesktopWindow* widget = impl_->widgetOf(window);
    // client() is the widget that the built controls are parented to.
    return widget != nullptr ? widget->client() : nullptr;
}

QWidget* QtPlatform::controlWidget(WindowHandle window, int id) const
{
    return impl_->control(window, id);
}

QWidget* QtPlatform::menuBarWidget(WindowHandle handle) const
{
    const Impl::Window* window = impl_->find(handle);
    // Null when the window has no bridge, because no menu was set or the handle named no existing
    // menu.
    return (window != nullptr && window->menu) ? window->menu->menuBar() : nullptr;
}

} // namespace tess::platform
