#pragma once

#include "platform/win32/menu_bar.h"
#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace tess::platform {

// The state behind Win32Platform. The dialog procedure of every window translates the Win32
// messages into Messages and hands them to the program's procedures through `deliver`.
class Win32Platform::Impl {
  public:
    struct Window {
        Impl* impl = nullptr;
        HWND hwnd = nullptr;
        const DialogTemplate* dialog = nullptr; // the caller's, only while the window is made
        WindowProcedure procedure;
        HWND owner = nullptr;
        std::intptr_t param = 0;
        bool modal = false;
        bool ended = false;
        int endResult = 0;
        bool placed = false;     // moved by the program: not centred over its owner
        bool firstPaint = false; // the Paint of a window first shown has been posted
        Surface surface;
        std::unique_ptr<win32::MenuBar> menu;
        MenuHandle menuHandle = noMenu;
        HICON bigIcon = nullptr;
        HICON smallIcon = nullptr;
        std::vector<HICON> controlIcons; // the pictures of SS_ICON controls
        // A window with a sizing frame: its client area, and the Surface, follow the frame,
        // never below the template's size; Size tells the program.
        bool follows = false;
        SIZE minimumClient{};
        bool maximizeOnShow = false; // maximised before it was first shown
        // The controls' places in the client area: the template's until the program moves them
        // (a combo box's height is its opened list's). The first of controls sharing an id.
        std::map<int, RECT> places;
        int wheelRest = 0; // a wheel's turn not yet a whole notch
    };

    explicit Impl(Win32Platform& owner);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    Window* find(WindowHandle handle) const;
    Window* find(HWND hwnd) const { return find(handleOf(hwnd)); }
    HWND control(WindowHandle handle, int id) const;
    HWND hwndOf(WindowHandle handle) const;

    // Calls the window's procedure now; afterwards what the program drew is invalidated.
    std::intptr_t deliver(WindowHandle handle, const Message& message);
    void post(WindowHandle handle, const Message& message);
    void deliverPosted();
    // Invalidates, window by window, the parts of the Surface drawn since they were last shown.
    void updateClients();

    // A new window's record, kept in `creating` until its InitDialog takes it.
    Window* prepare(const DialogTemplate& dialog, HWND owner, WindowProcedure procedure,
                    std::intptr_t param, bool modal);
    // Makes a window's record, its dialog template in memory and the window.
    HWND create(const DialogTemplate& dialog, HWND owner, WindowProcedure procedure,
                std::intptr_t param);
    int runModal(const DialogTemplate& dialog, HWND owner, WindowProcedure procedure,
                 std::intptr_t param);
    // What the dialog procedure does with a message; nothing when the message is left to the
    // dialog manager.
    std::optional<INT_PTR> handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
    void initialise(Window& window);
    void paint(Window& window);
    void forget(HWND hwnd);
    // The client area and the controls at the program's measure of its dialog units.
    void layOut(Window& window);
    void centre(Window& window);
    bool translateKey(const MSG& msg);
    // A wheel turned over the client area of one of the program's windows goes to that window,
    // whichever control has the focus.
    bool routeWheel(const MSG& msg);
    // The KeyModifier bits held as the message now handled was sent.
    static unsigned heldModifiers();
    // The frame that gives `window` a client area of the given size.
    SIZE frameFor(const Window& window, int clientWidth, int clientHeight) const;

    static INT_PTR CALLBACK dialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK postboxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    Win32Platform& platform;
    HWND postbox = nullptr;
    HBRUSH background = nullptr;
    std::deque<std::pair<WindowHandle, Message>> posted;
    std::map<WindowHandle, std::unique_ptr<Window>> windows;
    std::unique_ptr<Window> creating; // the record of a window between its template and its init
    Surface scratch;                  // what a request for a missing window draws on

    HWND loopWindow = nullptr;
    const AcceleratorTable* loopTable = nullptr;
};

} // namespace tess::platform
