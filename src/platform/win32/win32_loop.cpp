#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_platform_impl.h"

#include <commctrl.h>
#include <windowsx.h>

namespace tess::platform {

namespace {

constexpr UINT postedMessage = WM_APP + 1;
constexpr const wchar_t* postboxClass = L"TessarinePostbox";

// An open combo box list has the keyboard: its arrows move through the list.
bool listIsOpen(HWND focus)
{
    for (HWND hwnd = focus; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
        wchar_t name[16] = {};
        if (::GetClassNameW(hwnd, name, 16) > 0 && ::lstrcmpiW(name, L"ComboBox") == 0) {
            return ::SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
        }
        if ((::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) == 0) {
            break;
        }
    }
    return false;
}

} // namespace

Win32Platform::Impl::Impl(Win32Platform& owner) : platform(owner)
{
    // The controls of comctl32 version 6 (the manifest asks for it) get their classes.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&controls);
    WNDCLASSEXW postboxType{};
    postboxType.cbSize = sizeof(postboxType);
    postboxType.lpfnWndProc = postboxProcedure;
    postboxType.hInstance = ::GetModuleHandleW(nullptr);
    postboxType.lpszClassName = postboxClass;
    ::RegisterClassExW(&postboxType); // a second platform finds the class there already
    // A message-only window: posted messages reach it in every loop, a modal dialog's included.
    postbox = ::CreateWindowExW(0, postboxClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(postbox, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    background = ::CreateSolidBrush(
        RGB(redOf(dialogBackground), greenOf(dialogBackground), blueOf(dialogBackground)));
}

Win32Platform::Impl::~Impl()
{
    // No procedure hears of this: the program behind them may be gone already.
    for (auto& [handle, window] : windows) {
        window->procedure = nullptr;
    }
    while (!windows.empty()) {
        HWND hwnd = windows.begin()->second->hwnd;
        if (!::DestroyWindow(hwnd)) {
            forget(hwnd);
        }
    }
    ::DestroyWindow(postbox); // messages still posted die with it
    ::DeleteObject(background);
}

LRESULT CALLBACK Win32Platform::Impl::postboxProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                       LPARAM lParam)
{
    if (message == postedMessage) {
        if (auto* impl = reinterpret_cast<Impl*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
            impl->deliverPosted();
        }
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32Platform::Impl::post(WindowHandle handle, const Message& message)
{
    // One queued message per window message, so they keep their places among the system's.
    posted.emplace_back(handle, message);
    ::PostMessageW(postbox, postedMessage, 0, 0);
}

void Win32Platform::Impl::deliverPosted()
{
    if (posted.empty()) {
        return;
    }
    const auto [handle, message] = posted.front();
    posted.pop_front();
    deliver(handle, message);
}

bool Win32Platform::Impl::translateKey(const MSG& msg)
{
    // The accelerators of the loop, ahead of any control, in every window of the program that
    // is not a modal one (those run loops of their own).
    if (loopTable == nullptr || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) ||
        msg.hwnd == nullptr || find(loopWindow) == nullptr) {
        return false;
    }
    const Window* window = find(::GetAncestor(msg.hwnd, GA_ROOT));
    if (window == nullptr || window->modal || listIsOpen(msg.hwnd)) {
        return false;
    }
    const int key = static_cast<int>(msg.wParam);
    const unsigned modifiers = heldModifiers();
    if (loopTable->find(key, modifiers) == nullptr) {
        return false;
    }
    return platform.translateAccelerator(handleOf(loopWindow), *loopTable, key, modifiers);
}

unsigned Win32Platform::Impl::heldModifiers()
{
    unsigned bits = KeyModifier::None;
    if (::GetKeyState(VK_SHIFT) < 0) {
        bits |= KeyModifier::Shift;
    }
    if (::GetKeyState(VK_CONTROL) < 0) {
        bits |= KeyModifier::Control;
    }
    if (::GetKeyState(VK_MENU) < 0) {
        bits |= KeyModifier::Alt;
    }
    return bits;
}

bool Win32Platform::Impl::routeWheel(const MSG& msg)
{
    if (msg.message != WM_MOUSEWHEEL && msg.message != WM_MOUSEHWHEEL) {
        return false;
    }
    // Windows gives the wheel to the focus; over the program's own client area (the tile view)
    // or its scroll bar it is the window's, not a combo box's that happens to have the focus.
    const POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    HWND under = ::WindowFromPoint(at);
    HWND root = under != nullptr ? ::GetAncestor(under, GA_ROOT) : nullptr;
    const Window* window = root != nullptr ? find(root) : nullptr;
    if (window == nullptr || window->modal || !window->follows) {
        return false;
    }
    wchar_t name[16] = {};
    if (under != root &&
        (::GetClassNameW(under, name, 16) == 0 || ::lstrcmpiW(name, L"ScrollBar") != 0)) {
        return false;
    }
    ::SendMessageW(root, msg.message, msg.wParam, msg.lParam);
    return true;
}

// --- Win32Platform: the loop ---

int Win32Platform::runMessageLoop(WindowHandle window, const AcceleratorTable* accelerators)
{
    impl_->loopWindow = impl_->hwndOf(window);
    impl_->loopTable = accelerators;
    int code = 0;
    MSG msg{};
    for (;;) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            code = static_cast<int>(msg.wParam);
            break;
        }
        if (got == -1) {
            code = -1;
            break;
        }
        if (impl_->translateKey(msg) || impl_->routeWheel(msg)) {
            continue;
        }
        // The keyboard of a modeless dialog (Tab, Enter, Escape); the main window takes its
        // keys as they come.
        HWND root = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root != nullptr && root != impl_->loopWindow && impl_->find(root) != nullptr &&
            ::IsDialogMessageW(root, &msg)) {
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    impl_->loopWindow = nullptr;
    impl_->loopTable = nullptr;
    return code;
}

void Win32Platform::postMessage(WindowHandle window, const Message& message)
{
    impl_->post(window, message);
}

void Win32Platform::postQuit(int exitCode)
{
    // WM_QUIT comes once the queue holds nothing else, so after what was posted before it.
    ::PostQuitMessage(exitCode);
}

std::intptr_t Win32Platform::sendMessage(WindowHandle window, const Message& message)
{
    return impl_->deliver(window, message);
}

} // namespace tess::platform
