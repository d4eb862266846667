// A page step as the user meets it: the scroll request of Page Down in the Qt window (offscreen),
// from the message to the window's pixels repainted, against a plain repaint of the same window
// with nothing changed, timed in alternation in one loop. Then what single user events cost the
// process in CPU time, from the event to the window shown again: a page step (Page Down or Up),
// a key bound to nothing, a pointer move with no button and a cursor key (the selection to the
// next tile), with the ratios of the step, the move and the cursor key to the key that does
// nothing. And the view at a full-screen size: a page step's cost per pixel of the view at 1920 x
// 1080 against the template's size, and one resize step (relayout and full redraw) against page
// steps at that size. Figures and ratios only.

#include "app/application.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "platform/qt/qt_platform.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <time.h>
#include <unistd.h>

namespace tess {
namespace {

// The program on the desktop platform with a 1 MiB file of random bytes open at header 512, in
// the format of `formatIndex`.
class OpenWindow {
  public:
    explicit OpenWindow(int formatIndex)
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        char folder[] = "/tmp/tessarine-bench.XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            std::abort();
        }
        home_ = folder;
        ::setenv("HOME", folder, 1);
        ::setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
        path_ = home_ + "/rom.bin";
        std::mt19937 random(7);
        std::string bytes(1 << 20, '\0');
        for (char& b : bytes) {
            b = static_cast<char>(random());
        }
        std::ofstream(path_, std::ios::binary) << bytes;

        platform_ = std::make_unique<platform::QtPlatform>(argc_, argv_);
        {
            Application seed(*platform_);
            seed.process.browserName.assign("xdg-open");
            resetRecentFiles(seed.preferences);
            savePreferences(seed, platform::noWindow);
        }
        app_ = std::make_unique<Application>(*platform_);
        // The header question is answered with OK (512) as soon as it shows.
        QTimer::singleShot(0, qApp, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                    if (button->text() == "OK") {
                        button->click();
                    }
                }
            }
        });
        initProcessValues(*app_);
        openCommandLineFile(*app_, path_);
        window_ = createMainWindow(*app_);
        platform_->comboSetSelection(window_, resources::MainControl::formatCombo, formatIndex);
        platform_->sendMessage(window_,
                               platform::Message::command(resources::MainControl::formatCombo,
                                                          platform::Notify::SelectionChange));
        settle();
        // Back to the first page in the chosen format.
        scroll(2);
        client()->repaint();
    }
    ~OpenWindow()
    {
        platform_->destroyWindow(window_);
        app_.reset();
        settle();
        platform_.reset();
        std::remove(path_.c_str());
    }
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;

    QWidget* client() { return platform_->clientWidget(window_); }
    const Application& app() const { return *app_; }
    // The client area made `size` (the window around it follows), as the user's drag does.
    void resizeClient(QSize size)
    {
        const QSize frame = main()->size() - client()->size();
        main()->resize(size + frame);
        settle();
    }
    // The pixels the view's tiles cover.
    double viewPixels() const
    {
        const TileView& view = app_->main.view;
        const Tile* first = view.tileAt(0, 0);
        const Tile* last = view.lastSlot();
        if (first == nullptr || last == nullptr) {
            return 1;
        }
        return static_cast<double>(last->right - first->left) * (last->bottom - first->top);
    }
    QWidget* main() { return platform_->windowWidget(window_); }
    // Runs `inside` in the program's message loop, with its accelerators.
    void inLoop(std::function<void()> inside)
    {
        QTimer::singleShot(0, qApp, [this, inside] {
            inside();
            platform_->postQuit(0);
        });
        platform_->runMessageLoop(window_,
                                  resources::acceleratorTable(resources::acceleratorTableId));
    }
    void scroll(int code)
    {
        platform_->sendMessage(window_, platform::Message::vscroll(code, 1020));
    }
    // Page Down, or back to the first page at the end of the file, as the user would page.
    void pageStep()
    {
        const Tile* last = app_->main.view.lastSlot();
        const std::int32_t pageBytes = app_->main.view.rows() * app_->main.view.columns() *
                                       (last != nullptr ? last->endOffset - last->startOffset : 0);
        if (last == nullptr || last->endOffset + 2 * pageBytes > fileSize(app_->document)) {
            while (app_->main.view.tileAt(0, 0)->startOffset > app_->document.baseOffset) {
                scroll(2);
            }
        } else {
            scroll(3);
        }
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, 0);
        }
    }

  private:
    char name_[16] = "desktop_bench";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::string home_;
    std::string path_;
    std::unique_ptr<platform::QtPlatform> platform_;
    std::unique_ptr<Application> app_;
    platform::WindowHandle window_ = platform::noWindow;
};

void pageStepAgainstRepaint(benchmark::State& state, int formatIndex)
{
    using Clock = std::chrono::steady_clock;
    OpenWindow window(formatIndex);
    double stepTotal = 0;
    double repaintTotal = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        window.pageStep(); // the window is repainted when the message is done
        const auto t1 = Clock::now();
        state.PauseTiming();
        // What a step leaves queued (the status line's and the scroll bar's own repaints) runs
        // outside both timings.
        OpenWindow::settle();
        const auto t2 = Clock::now();
        window.client()->repaint();
        const auto t3 = Clock::now();
        state.ResumeTiming();
        stepTotal += std::chrono::duration<double, std::micro>(t1 - t0).count();
        repaintTotal += std::chrono::duration<double, std::micro>(t3 - t2).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["step_us"] = stepTotal / n;
    state.counters["repaint_us"] = repaintTotal / n;
    state.counters["ratio"] = stepTotal / repaintTotal;
}

double processCpuMicroseconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// A key and a pointer move as the window system hands them to the application (through Qt's
// own input path, as a real key or move of the desktop goes), not sent to a chosen widget.
void sendKey(QWidget* window, Qt::Key key)
{
    QTest::keyClick(window->windowHandle(), key);
}

void sendPointerMove(QWidget* client, QPoint at)
{
    QTest::mouseMove(client->window()->windowHandle(), client->mapTo(client->window(), at));
}

// One event and all it leads to, the window shown again, in the process's CPU time.
double cpuOf(const std::function<void()>& event)
{
    const double start = processCpuMicroseconds();
    event();
    OpenWindow::settle();
    return processCpuMicroseconds() - start;
}

void eventCosts(benchmark::State& state, int formatIndex)
{
    OpenWindow window(formatIndex);
    double step = 0;
    double noOp = 0;
    double move = 0;
    double cursor = 0;
    window.inLoop([&] {
        QWidget* client = window.client();
        QWidget* main = window.main();
        main->activateWindow();
        OpenWindow::settle();
        bool down = true;
        bool right = true;
        for (auto _ : state) {
            // Page Down and Page Up by turns: every one is a step over a whole page.
            step += cpuOf([&] { sendKey(main, down ? Qt::Key_PageDown : Qt::Key_PageUp); });
            down = !down;
            noOp += cpuOf([&] { sendKey(main, Qt::Key_F12); }); // bound to nothing
            move +=
                cpuOf([&] { sendPointerMove(client, right ? QPoint(60, 90) : QPoint(61, 91)); });
            // The selection one tile to the right and back: a neighbour redrawn, the status line
            // written again.
            cursor += cpuOf([&] { sendKey(main, right ? Qt::Key_Right : Qt::Key_Left); });
            right = !right;
        }
    });
    const auto n = static_cast<double>(state.iterations());
    state.counters["step_cpu_us"] = step / n;
    state.counters["noop_key_cpu_us"] = noOp / n;
    state.counters["move_cpu_us"] = move / n;
    state.counters["step_per_noop"] = step / noOp;
    state.counters["move_per_noop"] = move / noOp;
    state.counters["cursor_cpu_us"] = cursor / n;
    state.counters["cursor_per_noop"] = cursor / noOp;
}

// Page steps at the template's size and at 1920 x 1080 (zoom 3), in the same run: the cost of a
// step per pixel of the view should not grow with the size.
void pageStepPerPixel(benchmark::State& state, int formatIndex)
{
    using Clock = std::chrono::steady_clock;
    OpenWindow window(formatIndex);
    const auto timeSteps = [&window](int count) {
        double total = 0;
        for (int k = 0; k < count; ++k) {
            const auto t0 = Clock::now();
            window.pageStep();
            OpenWindow::settle();
            total += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        }
        return total / count;
    };
    const QSize small = window.client()->size();
    const QSize large(1920, 1080);
    double smallStep = 0;
    double largeStep = 0;
    double resizeStep = 0;
    double smallPixels = 0;
    double largePixels = 0;
    for (auto _ : state) {
        window.resizeClient(small);
        smallPixels = window.viewPixels();
        smallStep += timeSteps(8);
        window.resizeClient(large);
        largePixels = window.viewPixels();
        largeStep += timeSteps(8);
        // One resize step at the large size: relayout, refill and the whole window drawn.
        for (int k = 0; k < 4; ++k) {
            const auto t0 = Clock::now();
            window.resizeClient(k % 2 == 0 ? QSize(1919, 1079) : large);
            resizeStep += std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / 4;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["small_step_us"] = smallStep / n;
    state.counters["large_step_us"] = largeStep / n;
    state.counters["small_view_kpx"] = smallPixels / 1000;
    state.counters["large_view_kpx"] = largePixels / 1000;
    // At most 1: a pixel of the large view costs no more than one of the small.
    state.counters["per_pixel_ratio"] = (largeStep / largePixels) / (smallStep / smallPixels);
    state.counters["resize_us"] = resizeStep / n;
    // At most 2: a resize step costs no more than two page steps of that size.
    state.counters["resize_per_step"] = resizeStep / largeStep;
}

void BM_PageStepPerPixel_1bpp(benchmark::State& state)
{
    pageStepPerPixel(state, 0);
}
BENCHMARK(BM_PageStepPerPixel_1bpp)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PageStepPerPixel_4bpp(benchmark::State& state)
{
    pageStepPerPixel(state, 3);
}
BENCHMARK(BM_PageStepPerPixel_4bpp)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_EventCpu_1bpp(benchmark::State& state)
{
    eventCosts(state, 0);
}
BENCHMARK(BM_EventCpu_1bpp)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_EventCpu_4bpp(benchmark::State& state)
{
    eventCosts(state, 3);
}
BENCHMARK(BM_EventCpu_4bpp)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PageDown_1bpp(benchmark::State& state)
{
    pageStepAgainstRepaint(state, 0);
}
BENCHMARK(BM_PageDown_1bpp)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PageDown_4bpp(benchmark::State& state)
{
    pageStepAgainstRepaint(state, 3);
}
BENCHMARK(BM_PageDown_4bpp)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
} // namespace tess

BENCHMARK_MAIN();
