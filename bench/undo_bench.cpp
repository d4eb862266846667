// Undo and redo against the cost of redrawing the view once, on the whole program over the
// scripted platform: an Insert (the file's bytes and the view tiles over them) and a paint stroke
// (the editor's picture). Each is timed per operation, alternating with a redraw of the view, and
// reported with its ratio to that redraw; the goal is a ratio below 1.
//
// Loading a palette file of 256 colours is timed the same way, in a 256-colour format: reading
// and detecting the file, then drawing everything that shows colours again. Its goal is a ratio of
// about 1: the view is drawn once, and the rest is small beside it.

#include "app/application.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_scratch.h"
#include "platform/scripted/scripted_platform.h"
#include "resources/resource_ids.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <vector>

namespace tess {
namespace {

using platform::Message;
namespace B = resources::MainControl;

// The program with a 64 KiB file of random bytes open in 16 colours.
class Program {
  public:
    explicit Program(const std::string& formatText = " 16 colors, 4 bit")
    {
        // No user's preferences or scratch folder are touched.
        ::setenv("HOME", scratch_.file("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", scratch_.file("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", scratch_.file("data").c_str(), 1);
        const std::string path = scratch_.file("rom.bin");
        std::vector<char> bytes(65536);
        std::mt19937 random(3);
        for (char& b : bytes) {
            b = static_cast<char>(random());
        }
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        platform_.modalScripts.push_back(
            [](platform::ScriptedPlatform& p, platform::WindowHandle d) {
                p.sendMessage(d, Message::command(resources::DialogControl::ok));
            });
        initProcessValues(app);
        openCommandLineFile(app, path);
        window_ = createMainWindow(app);
        const std::vector<std::string> items = platform_.comboItems(window_, B::formatCombo);
        const auto item = std::find(items.begin(), items.end(), formatText);
        platform_.comboSetSelection(window_, B::formatCombo,
                                    static_cast<int>(item - items.begin()));
        send(Message::command(B::formatCombo, platform::Notify::SelectionChange));
    }

    void send(const Message& message) { platform_.sendMessage(window_, message); }
    // Loads a palette file through the File menu's command, as the user does.
    void loadPalette(const std::string& path)
    {
        platform_.fileDialogAnswers.push_back(path);
        send(Message::command(resources::Command::loadPalette));
    }
    std::string file(const char* name) { return scratch_.file(name); }
    void redrawView() { app.main.view.draw(app.mainTarget()); }
    // A stroke across the editor's top row with the right button.
    void paintStroke()
    {
        const Tile& editor = *app.main.editor;
        const CellBounds first = editor.cell(0, 0);
        const CellBounds last = editor.cell(0, editor.columns() - 1);
        app.main.painting.rightIndex = 7;
        send(Message::mouse(Message::Type::RButtonDown, first.left + 1, first.top + 1));
        send(Message::mouse(Message::Type::MouseMove, last.left + 1, last.top + 1));
        send(Message::mouse(Message::Type::RButtonUp, last.left + 1, last.top + 1));
    }

  private:
    bench::Scratch scratch_{"tessarine-undo-bench"};
    platform::ScriptedPlatform platform_;

  public:
    Application app{platform_};

  private:
    platform::WindowHandle window_ = platform::noWindow;
};

double microseconds(bench::Clock::time_point start)
{
    return bench::secondsSince(start) * 1e6;
}

// Times undo and redo of the last step, each against a redraw of the view.
void undoRedoAgainstRedraw(benchmark::State& state, Program& program)
{
    double view = 0;
    double undo = 0;
    double redo = 0;
    for (auto _ : state) {
        auto start = bench::Clock::now();
        program.redrawView();
        view += microseconds(start);
        start = bench::Clock::now();
        program.app.history.undo();
        undo += microseconds(start);
        start = bench::Clock::now();
        program.app.history.redo();
        redo += microseconds(start);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["view_redraw_us"] = view / n;
    state.counters["undo_us"] = undo / n;
    state.counters["redo_us"] = redo / n;
    state.counters["undo_ratio"] = undo / view;
    state.counters["redo_ratio"] = redo / view;
}

void BM_UndoRedo_Insert(benchmark::State& state)
{
    Program program;
    program.send(Message::mouse(Message::Type::LButtonDown, 100, 100)); // a view tile
    program.send(Message::command(B::extract));
    program.paintStroke();
    program.send(Message::command(B::insert));
    undoRedoAgainstRedraw(state, program);
}
BENCHMARK(BM_UndoRedo_Insert)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_UndoRedo_PaintStroke(benchmark::State& state)
{
    Program program;
    program.paintStroke();
    undoRedoAgainstRedraw(state, program);
}
BENCHMARK(BM_UndoRedo_PaintStroke)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_LoadPalette_256Colours(benchmark::State& state)
{
    Program program("256 colors, SNES");
    // Two CGRAM dumps of 256 colours, loaded in turn so that every load changes every colour.
    const std::string paths[2] = {program.file("a.bin"), program.file("b.bin")};
    for (int k = 0; k < 2; ++k) {
        std::vector<char> bytes(512);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(i * (k + 3));
        }
        std::ofstream(paths[k], std::ios::binary).write(bytes.data(), 512);
    }
    double view = 0;
    double load = 0;
    int k = 0;
    for (auto _ : state) {
        auto start = bench::Clock::now();
        program.redrawView();
        view += microseconds(start);
        start = bench::Clock::now();
        program.loadPalette(paths[k]);
        load += microseconds(start);
        k = 1 - k;
    }
    if (program.app.palettes.source.kind != PaletteSource::Kind::File) {
        state.SkipWithError("the palette was not loaded");
        return;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["view_redraw_us"] = view / n;
    state.counters["load_us"] = load / n;
    state.counters["load_ratio"] = load / view;
}
BENCHMARK(BM_LoadPalette_256Colours)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
} // namespace tess

BENCHMARK_MAIN();
