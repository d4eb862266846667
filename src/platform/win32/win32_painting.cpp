#include "platform/win32/icon_handle.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_platform_impl.h"

#include <algorithm>

namespace tess::platform {

namespace {

// The Surface's pixels (0xFFRRGGBB, rows from the top) as a 32-bit DIB: byte for byte what it
// holds, so showing a part is a copy.
BITMAPINFO surfaceBitmap(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

void Win32Platform::Impl::initialise(Window& window)
{
    layOut(window);
    RECT client{};
    ::GetClientRect(window.hwnd, &client);
    window.surface.resize(client.right - client.left, client.bottom - client.top, dialogBackground);
    window.minimumClient = SIZE{client.right - client.left, client.bottom - client.top};
    window.follows = (window.dialog->style & WindowStyle::ThickFrame) != 0;
    // The pictures of icon statics: the resource tables hold them, not the module. The controls
    // are the dialog's children in the template's order; an icon's identifier is often
    // IDC_STATIC, which other statics share.
    HWND control = ::GetWindow(window.hwnd, GW_CHILD);
    for (const ControlTemplate& c : window.dialog->controls) {
        HWND current = control;
        control = current != nullptr ? ::GetWindow(current, GW_HWNDNEXT) : nullptr;
        if (c.controlClass != ControlClass::Icon || c.icon == nullptr) {
            continue;
        }
        const int size = ::GetSystemMetrics(SM_CXICON);
        HICON icon = current != nullptr ? win32::makeIcon(*c.icon, size) : nullptr;
        if (icon == nullptr) {
            continue;
        }
        window.controlIcons.push_back(icon);
        ::SendMessageW(current, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
}

void Win32Platform::Impl::paint(Window& window)
{
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(window.hwnd, &ps);
    if (dc == nullptr) {
        return;
    }
    Surface& surface = window.surface;
    const RECT& wanted = ps.rcPaint;
    const int left = std::max<int>(wanted.left, 0);
    const int top = std::max<int>(wanted.top, 0);
    const int right = std::min<int>(wanted.right, surface.width());
    const int bottom = std::min<int>(wanted.bottom, surface.height());
    if (left < right && top < bottom) {
        // Only the rows asked for, from the first of them; each row is the Surface's whole width.
        const BITMAPINFO info = surfaceBitmap(surface.stride(), bottom - top);
        ::SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(right - left),
                            static_cast<DWORD>(bottom - top), left, 0, 0,
                            static_cast<UINT>(bottom - top),
                            surface.pixelsFor({0, top, surface.width(), bottom}) +
                                static_cast<std::size_t>(top) * surface.stride(),
                            &info, DIB_RGB_COLORS);
    }
    // Beside and below the Surface of a window made larger.
    if (wanted.right > surface.width()) {
        RECT beside{std::max<LONG>(wanted.left, surface.width()), wanted.top, wanted.right,
                    wanted.bottom};
        ::FillRect(dc, &beside, background);
    }
    if (wanted.bottom > surface.height()) {
        RECT below{wanted.left, std::max<LONG>(wanted.top, surface.height()),
                   std::min<LONG>(wanted.right, surface.width()), wanted.bottom};
        if (below.left < below.right) {
            ::FillRect(dc, &below, background);
        }
    }
    ::EndPaint(window.hwnd, &ps);
}

void Win32Platform::Impl::updateClients()
{
    // What a message drew shows at the next paint, and only that: a window where nothing was
    // drawn is left alone.
    for (auto& [handle, window] : windows) {
        if (!window->surface.hasDrawn()) {
            continue;
        }
        for (const Rect& r : window->surface.takeDrawn()) {
            const RECT part{r.left, r.top, r.right, r.bottom};
            ::InvalidateRect(window->hwnd, &part, FALSE);
        }
    }
}

// --- Win32Platform: drawing ---

Surface& Win32Platform::surface(WindowHandle handle)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        impl_->scratch = Surface();
        return impl_->scratch;
    }
    return window->surface;
}

void Win32Platform::redrawWindow(WindowHandle handle)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return;
    }
    if (!window->surface.released()) {
        window->surface.erase(dialogBackground);
    }
    // The erased client and the controls, now.
    ::RedrawWindow(window->hwnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    window->surface.takeDrawn(); // all of it is shown
    impl_->deliver(handle, Message::of(Message::Type::Paint));
    if (impl_->find(handle) != nullptr) {
        ::UpdateWindow(window->hwnd); // and what Paint drew
    }
}

void Win32Platform::setWindowIcon(WindowHandle handle, const IconResource& icon)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return;
    }
    HICON big = win32::makeIcon(icon, ::GetSystemMetrics(SM_CXICON));
    HICON small = win32::makeIcon(icon, ::GetSystemMetrics(SM_CXSMICON));
    ::SendMessageW(window->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    ::SendMessageW(window->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    for (HICON old : {window->bigIcon, window->smallIcon}) {
        if (old != nullptr) {
            ::DestroyIcon(old);
        }
    }
    window->bigIcon = big;
    window->smallIcon = small;
}

} // namespace tess::platform
