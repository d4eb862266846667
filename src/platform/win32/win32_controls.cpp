/*
 * Reads and writes the controls of the program's windows through Win32 messages. Most methods find
 * the control by window and id through impl_, and return a neutral value (empty, 0, -1, unchecked)
 * or do nothing when it is missing. Text is converted between UTF-8 and UTF-16 at each call.
 * setMenu swaps a window's menu bar, then resizes the frame so the client area keeps the surface's
 * size.
 */
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_platform_impl.h"
#include "platform/win32/window_text.h"

#include <algorithm>

namespace tess::platform {

namespace {

bool isClass(HWND hwnd, const wchar_t* name)
{
    // A class name longer than the buffer is cut by GetClassNameW and then simply fails to match.
    wchar_t found[32] = {};
    return hwnd != nullptr && ::GetClassNameW(hwnd, found, 32) > 0 && ::lstrcmpiW(found, name) == 0;
}

// The edit field of an edit control, or of a combo box that has one.
HWND editOf(HWND control)
{
    if (isClass(control, L"Edit")) {
        return control;
    }
    // The combo's item window counts only when it is distinct from its list and really is an Edit;
    // a combo without an edit field yields null.
    if (isClass(control, L"ComboBox")) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        if (::GetComboBoxInfo(control, &info) && info.hwndItem != nullptr &&
            info.hwndItem != info.hwndList && isClass(info.hwndItem, L"Edit")) {
            return info.hwndItem;
        }
    }
    return nullptr;
}

} // namespace

void Win32Platform::setControlText(WindowHandle window, int id, std::string_view text)
{
    if (HWND control = impl_->control(window, id)) {
        ::SetWindowTextW(control, win32::wideText(text).c_str());
    }
}

std::string Win32Platform::controlText(WindowHandle window, int id)
{
    return win32::windowTextOf(impl_->control(window, id));
}

int Win32Platform::controlTextLimit(WindowHandle window, int id)
{
    HWND edit = editOf(impl_->control(window, id));
    // A control with no edit field reports a limit of 0.
    return edit != nullptr ? static_cast<int>(::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0)) : 0;
}

void Win32Platform::setFocus(WindowHandle window, int id)
{
    HWND hwnd = impl_->hwndOf(window);
    if (hwnd == nullptr) {
        return;
    }
    // A nonzero id focuses that child directly, found with GetDlgItem rather than impl_; nothing
    // happens when the window has no such child.
    if (id != 0) {
        if (HWND control = ::GetDlgItem(hwnd, id)) {
            ::SetFocus(control);
        }
        return;
    }
    // The dialog's own focus: the control that has it stays; else the first tab stop takes it,
    // as the dialog manager hands it over (an edit field's text all selected).
    HWND focus = ::GetFocus();
    // A focused but disabled control does not count, so focus moves on to the first tab stop.
    if (focus != nullptr && ::IsChild(hwnd, focus) && ::IsWindowEnabled(focus)) {
        return;
    }
    HWND first = ::GetNextDlgTabItem(hwnd, nullptr, FALSE);
    // A window with no tab stop takes the focus itself; otherwise WM_NEXTDLGCTL with lParam TRUE
    // names the control in wParam, so the dialog manager makes the change.
    if (first == nullptr) {
        ::SetFocus(hwnd);
        return;
    }
    ::SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
}

void Win32Platform::checkButton(WindowHandle window, int id, bool checked)
{
    if (HWND control = impl_->control(window, id)) {
        ::SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

bool Win32Platform::isButtonChecked(WindowHandle window, int id)
{
    HWND control = impl_->control(window, id);
    // Only BST_CHECKED counts, so an indeterminate three-state button reads as unchecked.
    return control != nullptr && ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Platform::comboReset(WindowHandle window, int id)
{
    if (HWND control = impl_->control(window, id)) {
        ::SendMessageW(control, CB_RESETCONTENT, 0, 0);
    }
}

void Win32Platform::comboAppend(WindowHandle window, int id, std::string_view text)
{
    // Inserted at the end: a sorted combo box keeps the program's order too.
    if (HWND control = impl_->control(window, id)) {
        const std::wstring item = win32::wideText(text);
        ::SendMessageW(control, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(item.c_str()));
    }
}

void Win32Platform::comboSetSelection(WindowHandle window, int id, int index)
{
    if (HWND control = impl_->control(window, id)) {
        ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

int Win32Platform::comboSelection(WindowHandle window, int id)
{
    HWND control = impl_->control(window, id);
    if (control == nullptr) {
        return -1;
    }
    const LRESULT index = ::SendMessageW(control, CB_GETCURSEL, 0, 0);
    // CB_ERR, meaning no item is selected, becomes -1, the same value as a missing control.
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

std::vector<std::string> Win32Platform::comboItems(WindowHandle window, int id)
{
    std::vector<std::string> items;
    HWND control = impl_->control(window, id);
    if (control == nullptr) {
        return items;
    }
    const LRESULT count = ::SendMessageW(control, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = ::SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // One more than the reported length leaves room for the null that CB_GETLBTEXT writes; an
        // error length leaves room for the null only.
        std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        const LRESULT copied = ::SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                              reinterpret_cast<LPARAM>(text.data()));
        // The string is trimmed to what was copied. A failed copy still pushes an empty item, so
        // indices stay aligned with the combo's.
        text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
        items.push_back(win32::narrowText(text));
    }
    return items;
}

void Win32Platform::scrollSetRange(WindowHandle window, int id, int minimum, int maximum)
{
    if (HWND control = impl_->control(window, id)) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        // Only the range changes; position and page are left as they were, and TRUE redraws the
        // bar.
        info.fMask = SIF_RANGE;
        info.nMin = minimum;
        info.nMax = maximum;
        ::SetScrollInfo(control, SB_CTL, &info, TRUE);
    }
}

void Win32Platform::scrollSetPosition(WindowHandle window, int id, int position, bool redraw)
{
    if (HWND control = impl_->control(window, id)) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_POS;
        info.nPos = position;
        ::SetScrollInfo(control, SB_CTL, &info, redraw ? TRUE : FALSE);
    }
}

int Win32Platform::scrollPosition(WindowHandle window, int id)
{
    HWND control = impl_->control(window, id);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    // A missing control and a failed query both read as position 0.
    if (control == nullptr || !::GetScrollInfo(control, SB_CTL, &info)) {
        return 0;
    }
    return info.nPos;
}

HWND Win32Platform::controlHwnd(WindowHandle window, int id) const
{
    return impl_->control(window, id);
}

// --- menus ---

void Win32Platform::setMenu(WindowHandle handle, MenuHandle menu)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return;
    }
    std::unique_ptr<win32::MenuBar> old = std::move(window->menu);
    // The handle is recorded even when it names no existing menu, so windowMenu reports it
    // although no bar is shown.
    window->menuHandle = menu;
    if (menu != noMenu && menus().exists(menu)) {
        window->menu = std::make_unique<win32::MenuBar>(menus(), menu);
    }
    ::SetMenu(window->hwnd, window->menu ? window->menu->handle() : nullptr);
    old.reset(); // the bar the window showed goes once it shows another
    // The bar takes its room from the window, not from the client area: the Surface keeps its
    // size. A bar that wraps onto more lines is measured after the first try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        RECT client{};
        ::GetClientRect(window->hwnd, &client);
        // This is how far the client area falls short of the surface. For example, with a surface
        // of 800x600 and a client of 800x580 after a 20-pixel bar, wantWidth is 0 and wantHeight
        // is 20, so the frame grows by 20 in height.
        const int wantWidth = window->surface.width() - (client.right - client.left);
        const int wantHeight = window->surface.height() - (client.bottom - client.top);
        // A client wider than the surface is left alone. Height is matched both ways: a negative
        // wantHeight, from a bar that got shorter, shrinks the frame.
        if (wantWidth <= 0 && wantHeight == 0) {
            break;
        }
        RECT frame{};
        ::GetWindowRect(window->hwnd, &frame);
        ::SetWindowPos(
            window->hwnd, nullptr, 0, 0, frame.right - frame.left + std::max(wantWidth, 0),
            frame.bottom - frame.top + wantHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

MenuHandle Win32Platform::windowMenu(WindowHandle handle)
{
    const Impl::Window* window = impl_->find(handle);
    return window != nullptr ? window->menuHandle : noMenu;
}

HMENU Win32Platform::menuBar(WindowHandle handle) const
{
    const Impl::Window* window = impl_->find(handle);
    return (window != nullptr && window->menu) ? window->menu->handle() : nullptr;
}

} // namespace tess::platform
