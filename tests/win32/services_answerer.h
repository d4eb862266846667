#pragma once

// Answers the boxes and common dialogs that a service shows, from a second thread, as a user
// would: each step waits for the next dialog window of this process, looks at it and presses
// something. The thread that opened the dialog is inside its modal loop meanwhile, so every
// action is posted, never sent: a click that opens another box must not wait for it.

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cwchar>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tess::test {

// What a step saw of the window it acted on.
struct SeenDialog {
    HWND window = nullptr;
    std::wstring title;
    std::vector<std::wstring> texts; // the static texts, in child order
};

struct AnswerStep {
    // Which window this step waits for; every dialog window (class #32770) of the process is
    // offered to it, the one the last step acted on excepted.
    std::function<bool(HWND)> wanted;
    std::function<void(HWND)> act;
};

// Presses a button of the dialog, as a click does.
inline void press(HWND dialog, int button);

class DialogAnswerer {
  public:
    explicit DialogAnswerer(std::vector<AnswerStep> steps);
    // Waits for the thread: every step has acted, or one waited in vain.
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // After the dialog call returned: what each step saw; fewer entries than steps when one
    // waited in vain.
    std::vector<SeenDialog> seen();

  private:
    void run();
    // A step waited in vain: whatever dialog is open instead is named and closed, so that the
    // test fails instead of waiting for ever.
    void closeLeftOpen();

    std::vector<AnswerStep> steps_;
    std::vector<SeenDialog> seen_;
    std::thread thread_;
};

namespace answering {

// The file dialogs' name field: a combo box in newer dialogs, an edit field in older ones.
inline constexpr int nameCombo = 0x47C;
inline constexpr int nameEdit = 0x480;

inline HWND nameField(HWND dialog)
{
    HWND field = ::GetDlgItem(dialog, nameCombo);
    return field != nullptr ? field : ::GetDlgItem(dialog, nameEdit);
}

inline std::wstring textOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline bool isDialogOfOurs(HWND window)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    return process == ::GetCurrentProcessId() && ::IsWindowVisible(window) &&
           std::wstring(className) == L"#32770";
}

struct Search {
    const AnswerStep* step;
    HWND skip;
    HWND found;
};

inline BOOL CALLBACK offer(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    if (window != search->skip && isDialogOfOurs(window) && search->step->wanted(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

inline BOOL CALLBACK collectStatic(HWND child, LPARAM data)
{
    wchar_t className[16] = {};
    ::GetClassNameW(child, className, 16);
    if (_wcsicmp(className, L"Static") == 0) {
        const std::wstring text = textOf(child);
        if (!text.empty()) {
            reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(text);
        }
    }
    return TRUE;
}

} // namespace answering

inline DialogAnswerer::DialogAnswerer(std::vector<AnswerStep> steps)
    : steps_(std::move(steps)), thread_([this] { run(); })
{
}

inline DialogAnswerer::~DialogAnswerer()
{
    if (thread_.joinable()) {
        thread_.join();
    }
}

inline std::vector<SeenDialog> DialogAnswerer::seen()
{
    if (thread_.joinable()) {
        thread_.join();
    }
    return seen_;
}

inline void DialogAnswerer::run()
{
    HWND last = nullptr;
    for (const AnswerStep& step : steps_) {
        answering::Search search{&step, last, nullptr};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (search.found == nullptr && std::chrono::steady_clock::now() < deadline) {
            ::Sleep(20);
            ::EnumWindows(answering::offer, reinterpret_cast<LPARAM>(&search));
        }
        if (search.found == nullptr) {
            closeLeftOpen();
            return;
        }
        // A window that has just appeared may still be filling in its controls.
        ::Sleep(100);
        SeenDialog seen;
        seen.window = search.found;
        seen.title = answering::textOf(search.found);
        ::EnumChildWindows(search.found, answering::collectStatic,
                           reinterpret_cast<LPARAM>(&seen.texts));
        seen_.push_back(seen);
        step.act(search.found);
        last = search.found;
    }
}

inline void DialogAnswerer::closeLeftOpen()
{
    ADD_FAILURE() << "step " << seen_.size() + 1 << " of " << steps_.size()
                  << " found no dialog it waited for";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        AnswerStep any{[](HWND) { return true; }, nullptr};
        answering::Search search{&any, nullptr, nullptr};
        ::EnumWindows(answering::offer, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr) {
            return;
        }
        std::vector<std::wstring> texts;
        ::EnumChildWindows(search.found, answering::collectStatic,
                           reinterpret_cast<LPARAM>(&texts));
        std::string shown = platform::win32::narrowText(answering::textOf(search.found));
        for (const std::wstring& text : texts) {
            shown += " | " + platform::win32::narrowText(text);
        }
        ADD_FAILURE() << "closed a dialog left open: " << shown;
        for (const int button : {IDCANCEL, IDNO, IDOK}) {
            press(search.found, button);
            ::Sleep(300);
            if (!::IsWindow(search.found)) {
                break;
            }
        }
    }
}

// The tests that show dialogs. Under Wine a dialog needs an X display; without one it fails to
// open at once, and those tests skip with the reason.
class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        const bool wine =
            ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
        wchar_t display[64] = {};
        if (wine && ::GetEnvironmentVariableW(L"DISPLAY", display, 64) == 0) {
            GTEST_SKIP() << "Wine without an X display (DISPLAY) shows no dialogs";
        }
    }
};

// A message box (a dialog without a file name field) of this title.
inline std::function<bool(HWND)> boxTitled(std::wstring title)
{
    return [title](HWND window) {
        return answering::nameField(window) == nullptr && answering::textOf(window) == title;
    };
}

// A file dialog (one with a file name field) of this title.
inline std::function<bool(HWND)> fileDialogTitled(std::wstring title)
{
    return [title](HWND window) {
        return answering::nameField(window) != nullptr && answering::textOf(window) == title;
    };
}

// Presses a button of the dialog, as a click does.
inline void press(HWND dialog, int button)
{
    HWND control = ::GetDlgItem(dialog, button);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(control));
}

// Types a file name into a file dialog's name field and presses its OK button. The field may be
// an edit inside a combo box inside another: the text goes to the edit itself.
inline void chooseName(HWND dialog, const std::wstring& name)
{
    HWND edit = nullptr;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM found) {
            wchar_t className[16] = {};
            ::GetClassNameW(child, className, 16);
            const int id = ::GetDlgCtrlID(child);
            if (_wcsicmp(className, L"Edit") == 0 &&
                (id == answering::nameCombo || id == answering::nameEdit)) {
                *reinterpret_cast<HWND*>(found) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&edit));
    ::SetWindowTextW(edit != nullptr ? edit : answering::nameField(dialog), name.c_str());
    press(dialog, IDOK);
}

inline std::wstring wide(const std::string& utf8)
{
    return platform::win32::wideText(utf8);
}

} // namespace tess::test
