#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_platform_impl.h"
#include "platform/win32/window_text.h"

#include <algorithm>

namespace tess::platform {

namespace {

Rect rectOf(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

RECT workAreaNear(HWND hwnd)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = hwnd != nullptr ? ::MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY)
                                       : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (!::GetMonitorInfoW(monitor, &info)) {
        RECT area{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        return area;
    }
    return info.rcWork;
}

int clampInto(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength) {
        return areaStart;
    }
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

void Win32Platform::Impl::layOut(Window& window)
{
    // The dialog manager maps dialog units by the measure of the dialog face: the program's
    // 1.5 x 1.625 pixels when it measures 6 x 13 base units, more with a stand-in face or at
    // another resolution, while the pictures the program draws keep their pixels (the scroll bar
    // would run on below the tile view). The client area and the controls go where the
    // program's own measure puts them, as on every platform.
    const DialogTemplate& dialog = *window.dialog;
    const int width = dialogUnitsToPixelsX(dialog.width);
    const int height = dialogUnitsToPixelsY(dialog.height);
    RECT client{};
    ::GetClientRect(window.hwnd, &client);
    if (client.right != width || client.bottom != height) {
        RECT frame{};
        ::GetWindowRect(window.hwnd, &frame);
        ::SetWindowPos(window.hwnd, nullptr, 0, 0, frame.right - frame.left + width - client.right,
                       frame.bottom - frame.top + height - client.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The controls are the dialog's children in the template's order. A combo box's height is
    // its opened list's, as in the template.
    HWND control = ::GetWindow(window.hwnd, GW_CHILD);
    for (const ControlTemplate& c : dialog.controls) {
        if (control == nullptr) {
            break;
        }
        const int left = dialogUnitsToPixelsX(c.x);
        const int top = dialogUnitsToPixelsY(c.y);
        const RECT place{left, top, left + dialogUnitsToPixelsX(c.width),
                         top + dialogUnitsToPixelsY(c.height)};
        ::SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left,
                       place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        window.places.emplace(c.id, place);
        control = ::GetWindow(control, GW_HWNDNEXT);
    }
}

SIZE Win32Platform::Impl::frameFor(const Window& window, int clientWidth, int clientHeight) const
{
    RECT frame{0, 0, clientWidth, clientHeight};
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window.hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window.hwnd, GWL_EXSTYLE));
    ::AdjustWindowRectEx(&frame, style, ::GetMenu(window.hwnd) != nullptr, exStyle);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void Win32Platform::Impl::centre(Window& window)
{
    // Over its owner when that is shown, else over the program's shown main window, else on the
    // screen; never off the work area.
    HWND anchor = nullptr;
    for (HWND candidate : {window.owner, loopWindow}) {
        if (candidate != nullptr && ::IsWindowVisible(candidate) && !::IsIconic(candidate)) {
            anchor = candidate;
            break;
        }
    }
    const RECT area = workAreaNear(anchor);
    RECT over = area;
    if (anchor != nullptr) {
        ::GetWindowRect(anchor, &over);
    }
    RECT frame{};
    ::GetWindowRect(window.hwnd, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int x =
        clampInto((over.left + over.right - width) / 2, width, area.left, area.right - area.left);
    const int y =
        clampInto((over.top + over.bottom - height) / 2, height, area.top, area.bottom - area.top);
    ::SetWindowPos(window.hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::setWindowText(WindowHandle handle, std::string_view text)
{
    if (HWND hwnd = impl_->hwndOf(handle)) {
        ::SetWindowTextW(hwnd, win32::wideText(text).c_str());
    }
}

std::string Win32Platform::windowText(WindowHandle handle)
{
    return win32::windowTextOf(impl_->hwndOf(handle));
}

Rect Win32Platform::clientRect(WindowHandle handle)
{
    // The program's client area is its Surface: the template's size, or the window's client
    // area in one with a sizing frame.
    const Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return {};
    }
    return {0, 0, window->surface.width(), window->surface.height()};
}

Rect Win32Platform::windowRect(WindowHandle handle)
{
    RECT r{};
    HWND hwnd = impl_->hwndOf(handle);
    if (hwnd == nullptr || !::GetWindowRect(hwnd, &r)) {
        return {};
    }
    return rectOf(r);
}

Rect Win32Platform::normalRect(WindowHandle handle)
{
    HWND hwnd = impl_->hwndOf(handle);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (hwnd == nullptr || !::GetWindowPlacement(hwnd, &placement)) {
        return {};
    }
    // The placement is in workspace coordinates: the work area's corner is their origin.
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    RECT normal = placement.rcNormalPosition;
    if (::GetMonitorInfoW(::MonitorFromRect(&normal, MONITOR_DEFAULTTOPRIMARY), &info)) {
        ::OffsetRect(&normal, info.rcWork.left - info.rcMonitor.left,
                     info.rcWork.top - info.rcMonitor.top);
    }
    return rectOf(normal);
}

void Win32Platform::moveWindow(WindowHandle handle, int x, int y)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return;
    }
    // A place where the title bar would be on no screen (a monitor that is gone) is left for a
    // centred one.
    RECT frame{};
    ::GetWindowRect(window->hwnd, &frame);
    const int width = frame.right - frame.left;
    bool reachable = false;
    for (const int px : {x, x + width / 2, x + width - 1}) {
        if (::MonitorFromPoint(POINT{px, y}, MONITOR_DEFAULTTONULL) != nullptr) {
            reachable = true;
        }
    }
    if (!reachable) {
        impl_->centre(*window);
    } else {
        ::SetWindowPos(window->hwnd, nullptr, x, y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    window->placed = true;
}

Rect Win32Platform::controlRect(WindowHandle handle, int id)
{
    const Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return {};
    }
    const auto it = window->places.find(id);
    return it != window->places.end() ? rectOf(it->second) : Rect{};
}

void Win32Platform::moveControl(WindowHandle handle, int id, const Rect& rect)
{
    Impl::Window* window = impl_->find(handle);
    HWND control = impl_->control(handle, id);
    if (window == nullptr || control == nullptr) {
        return;
    }
    ::SetWindowPos(control, nullptr, rect.left, rect.top, rect.width(), rect.height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    window->places[id] = RECT{rect.left, rect.top, rect.right, rect.bottom};
}

void Win32Platform::resizeWindow(WindowHandle handle, int width, int height)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return;
    }
    // The frame's size, as places are: never below the template's, never beyond the work area,
    // where the whole frame is kept.
    const RECT area = workAreaNear(window->hwnd);
    const SIZE least = impl_->frameFor(*window, window->minimumClient.cx, window->minimumClient.cy);
    width = std::max<int>(std::min<int>(width, area.right - area.left), least.cx);
    height = std::max<int>(std::min<int>(height, area.bottom - area.top), least.cy);
    if (::IsZoomed(window->hwnd)) {
        // The size it comes back to.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        ::GetWindowPlacement(window->hwnd, &placement);
        RECT& normal = placement.rcNormalPosition;
        normal.right = normal.left + width;
        normal.bottom = normal.top + height;
        ::SetWindowPlacement(window->hwnd, &placement);
        return;
    }
    RECT frame{};
    ::GetWindowRect(window->hwnd, &frame);
    const int x = clampInto(frame.left, width, area.left, area.right - area.left);
    const int y = clampInto(frame.top, height, area.top, area.bottom - area.top);
    ::SetWindowPos(window->hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::maximizeWindow(WindowHandle handle)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return;
    }
    // A window not shown yet is shown maximised.
    if (!::IsWindowVisible(window->hwnd)) {
        window->maximizeOnShow = true;
    } else {
        ::ShowWindow(window->hwnd, SW_MAXIMIZE);
    }
}

bool Win32Platform::isMaximized(WindowHandle handle)
{
    const Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return false;
    }
    if (!::IsWindowVisible(window->hwnd)) {
        return window->maximizeOnShow || ::IsZoomed(window->hwnd);
    }
    return ::IsZoomed(window->hwnd) != FALSE;
}

std::vector<std::string> Win32Platform::topLevelWindowClasses()
{
    // The program's own windows, as EnumWindows lists them (dialogs: "#32770").
    struct Search {
        Impl* impl;
        std::vector<std::string> names;
    } search{impl_.get(), {}};
    ::EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (s->impl->find(hwnd) != nullptr) {
                wchar_t name[256] = {};
                const int length = ::GetClassNameW(hwnd, name, 256);
                s->names.push_back(
                    win32::narrowText(std::wstring_view(name, length > 0 ? length : 0)));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.names;
}

} // namespace tess::platform
