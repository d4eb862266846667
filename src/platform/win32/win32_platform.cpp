#include "platform/win32/win32_platform.h"

#include "platform/win32/dialog_template.h"
#include "platform/win32/win32_platform_impl.h"

#include <windowsx.h>

namespace tess::platform {

namespace {

HINSTANCE instance()
{
    return ::GetModuleHandleW(nullptr);
}

int controlIdOf(LPARAM control)
{
    return control != 0 ? ::GetDlgCtrlID(reinterpret_cast<HWND>(control)) : 0;
}

Message mouseMessage(Message::Type type, LPARAM position)
{
    return Message::mouse(type, GET_X_LPARAM(position), GET_Y_LPARAM(position));
}

} // namespace

// --- records and delivery ---

Win32Platform::Impl::Window* Win32Platform::Impl::find(WindowHandle handle) const
{
    const auto it = windows.find(handle);
    return it == windows.end() ? nullptr : it->second.get();
}

HWND Win32Platform::Impl::hwndOf(WindowHandle handle) const
{
    const Window* window = find(handle);
    return window != nullptr ? window->hwnd : nullptr;
}

HWND Win32Platform::Impl::control(WindowHandle handle, int id) const
{
    HWND hwnd = hwndOf(handle);
    return hwnd != nullptr ? ::GetDlgItem(hwnd, id) : nullptr;
}

std::intptr_t Win32Platform::Impl::deliver(WindowHandle handle, const Message& message)
{
    const Window* window = find(handle);
    if (window == nullptr || !window->procedure) {
        return 0;
    }
    const WindowProcedure procedure = window->procedure; // the procedure may destroy its window
    const std::intptr_t result = procedure(handle, message);
    updateClients();
    return result;
}

// --- making and ending windows ---

Win32Platform::Impl::Window* Win32Platform::Impl::prepare(const DialogTemplate& dialog, HWND owner,
                                                          WindowProcedure procedure,
                                                          std::intptr_t param, bool modal)
{
    auto window = std::make_unique<Window>();
    window->impl = this;
    window->dialog = &dialog;
    window->procedure = std::move(procedure);
    window->owner = owner;
    window->param = param;
    window->modal = modal;
    Window* record = window.get();
    creating = std::move(window);
    return record;
}

HWND Win32Platform::Impl::create(const DialogTemplate& dialog, HWND owner,
                                 WindowProcedure procedure, std::intptr_t param)
{
    const std::vector<std::uint32_t> words = win32::buildDialogTemplate(dialog);
    Window* record = prepare(dialog, owner, std::move(procedure), param, false);
    HWND hwnd =
        ::CreateDialogIndirectParamW(instance(), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                     owner, dialogProcedure, reinterpret_cast<LPARAM>(record));
    creating.reset(); // taken by InitDialog unless the window could not be made
    if (Window* made = find(hwnd)) {
        made->dialog = nullptr; // the caller's template may go now
    }
    return hwnd;
}

int Win32Platform::Impl::runModal(const DialogTemplate& dialog, HWND owner,
                                  WindowProcedure procedure, std::intptr_t param)
{
    // The template lives as long as the dialog here: the call returns when the dialog has ended.
    const std::vector<std::uint32_t> words = win32::buildDialogTemplate(dialog);
    Window* record = prepare(dialog, owner, std::move(procedure), param, true);
    const INT_PTR result =
        ::DialogBoxIndirectParamW(instance(), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                  owner, dialogProcedure, reinterpret_cast<LPARAM>(record));
    creating.reset();
    return result == -1 ? 0 : static_cast<int>(result);
}

void Win32Platform::Impl::forget(HWND hwnd)
{
    const auto it = windows.find(handleOf(hwnd));
    if (it == windows.end()) {
        return;
    }
    std::unique_ptr<Window> window = std::move(it->second);
    windows.erase(it);
    for (HICON icon : window->controlIcons) {
        ::DestroyIcon(icon);
    }
    if (window->bigIcon != nullptr) {
        ::DestroyIcon(window->bigIcon);
    }
    if (window->smallIcon != nullptr) {
        ::DestroyIcon(window->smallIcon);
    }
}

INT_PTR CALLBACK Win32Platform::Impl::dialogProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                      LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* window = reinterpret_cast<Window*>(lParam);
        Impl* impl = window->impl;
        window->hwnd = hwnd;
        ::SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(window));
        impl->windows[handleOf(hwnd)] = std::move(impl->creating);
        impl->initialise(*window);
        Message init = Message::of(Message::Type::InitDialog);
        init.param = window->param;
        const std::intptr_t result = impl->deliver(handleOf(hwnd), init);
        if (Window* still = impl->find(hwnd); still != nullptr && !still->placed) {
            impl->centre(*still);
        }
        return result;
    }
    auto* window = reinterpret_cast<Window*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    if (window == nullptr) {
        return FALSE; // before InitDialog: the dialog manager's own business
    }
    Impl* impl = window->impl;
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        impl->forget(hwnd);
        return FALSE;
    }
    const std::optional<INT_PTR> answer = impl->handle(*window, message, wParam, lParam);
    return answer.value_or(FALSE);
}

std::optional<INT_PTR> Win32Platform::Impl::handle(Window& window, UINT message, WPARAM wParam,
                                                   LPARAM lParam)
{
    const WindowHandle handle = handleOf(window.hwnd);
    switch (message) {
    case WM_PAINT:
        paint(window);
        return TRUE;
    case WM_ERASEBKGND:
        // The paint covers the whole client area: nothing is erased under the Surface first.
        ::SetWindowLongPtrW(window.hwnd, DWLP_MSGRESULT, 1);
        return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Texts and buttons stand on the dialog background the Surface is erased to.
        ::SetBkColor(
            reinterpret_cast<HDC>(wParam),
            RGB(redOf(dialogBackground), greenOf(dialogBackground), blueOf(dialogBackground)));
        return reinterpret_cast<INT_PTR>(background);
    case WM_SHOWWINDOW:
        if (wParam != 0 && !window.firstPaint) {
            // The first showing gets its Paint, after what is queued.
            window.firstPaint = true;
            post(handle, Message::of(Message::Type::Paint));
        }
        return std::nullopt;
    case WM_GETMINMAXINFO: {
        // A sizing border makes the window larger, never smaller than its template.
        if (window.minimumClient.cx <= 0) {
            return std::nullopt;
        }
        const SIZE frame = frameFor(window, window.minimumClient.cx, window.minimumClient.cy);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = frame.cx;
        info->ptMinTrackSize.y = frame.cy;
        return TRUE;
    }
    case WM_SIZE: {
        // The Surface takes the client area's new size and the program lays itself out again
        // (a minimised window keeps what it had). Before the window is laid out there is no
        // Surface to resize.
        const int width = LOWORD(lParam);
        const int height = HIWORD(lParam);
        if (!window.follows || window.minimumClient.cx <= 0 || wParam == SIZE_MINIMIZED ||
            (width == window.surface.width() && height == window.surface.height())) {
            return std::nullopt;
        }
        window.surface.resize(width, height, dialogBackground);
        deliver(handle, Message::resized(width, height));
        return TRUE;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        // Some desktops turn Shift+wheel into a sideways turn: to the right is towards the user.
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        window.wheelRest += message == WM_MOUSEHWHEEL ? -delta : delta;
        const int notches = window.wheelRest / WHEEL_DELTA;
        window.wheelRest -= notches * WHEEL_DELTA;
        if (notches == 0) {
            return TRUE;
        }
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; // on the screen
        ::ScreenToClient(window.hwnd, &at);
        // The keys held as the wheel turned; Alt is not among them.
        const WORD keys = GET_KEYSTATE_WPARAM(wParam);
        unsigned modifiers = Impl::heldModifiers() & KeyModifier::Alt;
        modifiers |= (keys & MK_CONTROL) != 0 ? KeyModifier::Control : 0u;
        modifiers |= (keys & MK_SHIFT) != 0 ? KeyModifier::Shift : 0u;
        deliver(handle, Message::wheel(notches, modifiers, at.x, at.y));
        return TRUE;
    }
    case WM_CLOSE:
        // Left alone, the dialog manager answers with IDCANCEL (not while Cancel is disabled).
        return deliver(handle, Message::of(Message::Type::Close));
    case WM_DESTROY:
        if (window.menu) {
            ::SetMenu(window.hwnd, nullptr); // the bar is ours to destroy, not the window's
            window.menu.reset();
        }
        deliver(handle, Message::of(Message::Type::Destroy));
        return std::nullopt;
    case WM_COMMAND:
        return deliver(handle,
                       Message::command(LOWORD(wParam), HIWORD(wParam), controlIdOf(lParam)));
    case WM_VSCROLL:
    case WM_HSCROLL:
        if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION) {
            // Where the thumb is dragged to is the bar's position from now on: the program
            // reads it there, and the word in wParam would cut a long file's positions short.
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_TRACKPOS;
            HWND bar = reinterpret_cast<HWND>(lParam);
            if (bar != nullptr && ::GetScrollInfo(bar, SB_CTL, &info)) {
                info.fMask = SIF_POS;
                info.nPos = info.nTrackPos;
                ::SetScrollInfo(bar, SB_CTL, &info, FALSE);
            }
        }
        return deliver(handle, message == WM_VSCROLL
                                   ? Message::vscroll(LOWORD(wParam), controlIdOf(lParam))
                                   : Message::hscroll(LOWORD(wParam), controlIdOf(lParam)));
    case WM_INITMENUPOPUP: {
        if (HIWORD(lParam) != 0 || !window.menu) {
            return std::nullopt; // the window menu is the system's
        }
        const MenuHandle popup = window.menu->storeHandleOf(reinterpret_cast<HMENU>(wParam));
        if (popup == noMenu) {
            return std::nullopt;
        }
        Message opening = Message::of(Message::Type::InitMenuPopup);
        opening.menu = popup;
        opening.index = LOWORD(lParam);
        const std::intptr_t result = deliver(handle, opening);
        if (Window* still = find(handle); still != nullptr && still->menu) {
            still->menu->refresh(popup);
        }
        return result;
    }
    case WM_MOUSEMOVE:
        return deliver(handle, mouseMessage(Message::Type::MouseMove, lParam));
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // Held buttons keep the pointer's messages coming here, also outside the window.
        ::SetCapture(window.hwnd);
        return deliver(handle, mouseMessage(message == WM_LBUTTONDOWN ? Message::Type::LButtonDown
                                                                      : Message::Type::RButtonDown,
                                            lParam));
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 &&
            ::GetCapture() == window.hwnd) {
            ::ReleaseCapture();
        }
        return deliver(handle, mouseMessage(message == WM_LBUTTONUP ? Message::Type::LButtonUp
                                                                    : Message::Type::RButtonUp,
                                            lParam));
    case WM_LBUTTONDBLCLK:
        ::SetCapture(window.hwnd);
        return deliver(handle, mouseMessage(Message::Type::LButtonDblClk, lParam));
    default:
        return std::nullopt;
    }
}

// --- Win32Platform: windows ---

Win32Platform::Win32Platform() : impl_(std::make_unique<Impl>(*this)) {}

Win32Platform::~Win32Platform() = default;

WindowHandle Win32Platform::createDialog(const DialogTemplate& dialog, WindowHandle owner,
                                         WindowProcedure procedure, std::intptr_t param)
{
    HWND hwnd = impl_->create(dialog, impl_->hwndOf(owner), std::move(procedure), param);
    Impl::Window* window = impl_->find(hwnd);
    if (window == nullptr) {
        return noWindow;
    }
    if (!window->ended && (dialog.style & WindowStyle::Visible) != 0) {
        ::ShowWindow(hwnd, window->maximizeOnShow ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    }
    return handleOf(hwnd);
}

int Win32Platform::runModalDialog(const DialogTemplate& dialog, WindowHandle owner,
                                  WindowProcedure procedure, std::intptr_t param)
{
    return impl_->runModal(dialog, impl_->hwndOf(owner), std::move(procedure), param);
}

void Win32Platform::endDialog(WindowHandle handle, int result)
{
    Impl::Window* window = impl_->find(handle);
    if (window == nullptr) {
        return;
    }
    window->ended = true;
    window->endResult = result;
    if (window->modal) {
        ::EndDialog(window->hwnd, result);
    } else {
        ::ShowWindow(window->hwnd, SW_HIDE); // a modeless dialog is only hidden
    }
}

void Win32Platform::destroyWindow(WindowHandle handle)
{
    if (HWND hwnd = impl_->hwndOf(handle)) {
        ::DestroyWindow(hwnd); // owned windows go first, each told before its owner
    }
}

bool Win32Platform::isWindow(WindowHandle handle)
{
    return impl_->find(handle) != nullptr;
}

} // namespace tess::platform
