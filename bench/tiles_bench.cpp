// The tile model's hot paths: one page step of the tile view (decode 150 tiles, hand the page to
// the surface, paint it into a backing store), decoding and encoding alone. Figures and ratios
// only, never pass or fail.
//
// The page step is timed against its floor, a plain memset of the pixels it paints, in
// alternation inside one loop, so that both halves of the ratio see the same machine: other
// programs share it and move either figure alone by a third or more.

#include "document/document.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/surface.h"
#include "surfaces/tile_view.h"
#include "tiles/codec.h"
#include "tiles/palette.h"
#include "tiles/tile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tess {
namespace {

constexpr int viewSlots = 15 * 10;
constexpr int surfaceWidth = 567;
constexpr int surfaceHeight = 405;
constexpr std::int32_t fileBytes = 1 << 20;
constexpr std::int32_t baseOffset = 512;

Palette defaultPalette()
{
    Palette p;
    fillDefaultPalette(p);
    return p;
}

Document randomDocument(std::int32_t size)
{
    std::mt19937 random(12345);
    auto bytes = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(random());
    }
    Document document;
    document.rom.replace(std::move(bytes), size);
    return document;
}

// What one page step of the view does, as the program does it: the kept tiles decode the next
// page, the view hands the page to the surface (as cells' indices), and the window's paint writes
// the parts the step marked drawn into its backing store, here a buffer the size of the client
// area. 16-colour 8x8 tiles.
class PageStepper {
  public:
    PageStepper()
        : palette_(defaultPalette()), document_(randomDocument(fileBytes)),
          surface_(surfaceWidth, surfaceHeight, platform::dialogBackground),
          backing_(static_cast<std::size_t>(surfaceWidth) * surfaceHeight)
    {
        // The first page sets the kept page's shape and paints the whole client area; from the
        // second on, each step is one of a user's.
        step();
        step();
    }

    void step()
    {
        view_.fill(start_, ViewSource{document_, *formatFor(16), 0, TileDimensions{8, 8}});
        view_.draw(target());
        paint();
        nextPage();
    }

    // Its halves apart, to show where a step's time goes.
    void decodeOnly()
    {
        view_.fill(start_, ViewSource{document_, *formatFor(16), 0, TileDimensions{8, 8}});
        nextPage();
    }
    void drawAndPaintOnly()
    {
        view_.draw(target());
        paint();
    }

    // The way the view drew before it kept pages: a fill of every cell into the surface, then
    // the same paint.
    void cellByCell()
    {
        view_.fill(start_, ViewSource{document_, *formatFor(16), 0, TileDimensions{8, 8}});
        for (const Tile* tile : view_.grid().cells()) {
            if (tile == nullptr) {
                continue;
            }
            for (std::int32_t r = 0; r < tile->rows(); ++r) {
                for (std::int32_t c = 0; c < tile->columns(); ++c) {
                    surface_.fillRect(tile->cell(r, c).rect, tile->colourAt(r, c, palette_));
                }
            }
        }
        paint();
        nextPage();
    }

    // The floor: the pixels the last paint wrote, filled row by row with memset in the same
    // backing store.
    void memsetPainted()
    {
        for (const Rect& part : painted_) {
            for (int y = part.top; y < part.bottom; ++y) {
                std::memset(
                    backing_.data() + static_cast<std::ptrdiff_t>(y) * surfaceWidth + part.left,
                    fillByte_, static_cast<std::size_t>(part.width()) * sizeof(std::uint32_t));
            }
        }
        benchmark::DoNotOptimize(backing_.data());
        benchmark::ClobberMemory();
        fillByte_ = (fillByte_ + 1) & 0xFF;
    }

    std::int64_t paintedPixels() const
    {
        std::int64_t pixels = 0;
        for (const Rect& part : painted_) {
            pixels += std::int64_t{part.width()} * part.height();
        }
        return pixels;
    }
    bool drawingFailed() const { return !platform_.messageBoxes.empty() || painted_.empty(); }

  private:
    DrawTarget target() { return DrawTarget{platform_, surface_, palette_}; }

    // What the window's paint does with the parts a step drew.
    void paint()
    {
        std::vector<Rect> drawn = surface_.takeDrawn();
        if (!drawn.empty()) {
            painted_ = std::move(drawn);
        }
        for (const Rect& part : painted_) {
            surface_.copyOut(part,
                             backing_.data() +
                                 static_cast<std::ptrdiff_t>(part.top) * surfaceWidth + part.left,
                             surfaceWidth);
        }
        benchmark::DoNotOptimize(backing_.data());
        benchmark::ClobberMemory();
    }

    void nextPage()
    {
        start_ += viewSlots * 32;
        if (start_ + viewSlots * 32 > fileBytes) {
            start_ = baseOffset;
        }
    }

    Palette palette_;
    Document document_;
    platform::ScriptedPlatform platform_;
    platform::Surface surface_;
    std::vector<std::uint32_t> backing_;
    std::vector<Rect> painted_;
    TileView view_;
    std::int32_t start_ = baseOffset;
    int fillByte_ = 0;
};

// Times `step` and the memset floor in alternation inside one loop, so that both halves of the
// ratio see the same machine; reports the step's time per iteration and the ratios of the totals
// and of the best single runs.
template <void (PageStepper::*Step)()> void pageStepAgainstMemset(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    PageStepper stepper;
    double stepTotal = 0;
    double memsetTotal = 0;
    double stepBest = 1e300;
    double memsetBest = 1e300;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        (stepper.*Step)();
        const auto t1 = Clock::now();
        stepper.memsetPainted();
        const auto t2 = Clock::now();
        const double step = std::chrono::duration<double, std::micro>(t1 - t0).count();
        const double floor = std::chrono::duration<double, std::micro>(t2 - t1).count();
        stepTotal += step;
        memsetTotal += floor;
        stepBest = std::min(stepBest, step);
        memsetBest = std::min(memsetBest, floor);
    }
    if (stepper.drawingFailed()) {
        state.SkipWithError("the step drew nothing or a fill failed");
        return;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["pixels"] = static_cast<double>(stepper.paintedPixels());
    state.counters["step_us"] = stepTotal / n;
    state.counters["memset_us"] = memsetTotal / n;
    state.counters["ratio"] = stepTotal / memsetTotal;
    state.counters["best_step_us"] = stepBest;
    state.counters["best_memset_us"] = memsetBest;
    state.counters["best_ratio"] = stepBest / memsetBest;
}

// The headline: a user's page step against a memset of the pixels it paints.
void BM_PageStep(benchmark::State& state)
{
    pageStepAgainstMemset<&PageStepper::step>(state);
}
BENCHMARK(BM_PageStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PageStep_DecodeOnly(benchmark::State& state)
{
    pageStepAgainstMemset<&PageStepper::decodeOnly>(state);
}
BENCHMARK(BM_PageStep_DecodeOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_PageStep_DrawAndPaintOnly(benchmark::State& state)
{
    pageStepAgainstMemset<&PageStepper::drawAndPaintOnly>(state);
}
BENCHMARK(BM_PageStep_DrawAndPaintOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_PageStep_CellByCell(benchmark::State& state)
{
    pageStepAgainstMemset<&PageStepper::cellByCell>(state);
}
BENCHMARK(BM_PageStep_CellByCell)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Decoding alone, every format and tile size: args are the row of the format table and the
// tile-size index.
void BM_Decode(benchmark::State& state)
{
    const PixelFormat& format = pixelFormats[static_cast<std::size_t>(state.range(0))];
    const auto sizeIndex = static_cast<std::int32_t>(state.range(1));
    const std::int32_t bytes = format.bytesPerTile(sizeIndex);
    const Document document = randomDocument(fileBytes);
    Tile tile;
    tile.build(sizeIndex == 1 ? 12 : 8, 8, 7, 7, 1.0, 3);
    std::int32_t offset = 0;
    for (auto _ : state) {
        decodeTile(tile, offset, format, document);
        benchmark::DoNotOptimize(tile.picture().data());
        benchmark::ClobberMemory();
        offset += bytes;
        if (offset + bytes > fileBytes) {
            offset = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["tile_bytes"] = bytes;
    state.SetLabel(std::string(format.name) + (sizeIndex == 1 ? " 8x12" : " 8x8"));
}

void decodeArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"format", "size"});
    for (std::size_t k = 0; k < pixelFormats.size(); ++k) {
        for (std::int64_t size = 0; size < 2; ++size) {
            if (pixelFormats[k].offeredAt(static_cast<std::int32_t>(size))) {
                b->Args({static_cast<std::int64_t>(k), size});
            }
        }
    }
}
BENCHMARK(BM_Decode)->Apply(decodeArguments);

// Encoding one picture of random indices of the format.
void BM_Encode(benchmark::State& state)
{
    const auto colours = static_cast<std::int32_t>(state.range(0));
    const PixelFormat& format = *formatFor(colours);
    const auto sizeIndex = static_cast<std::int32_t>(state.range(1));
    const TileLayout& layout = *format.layout(sizeIndex);
    Picture picture(layout.rows, 8);
    std::mt19937 random(7);
    for (std::int32_t r = 0; r < picture.rows(); ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            picture.set(r, c, static_cast<std::uint8_t>(random() % static_cast<unsigned>(colours)));
        }
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::optional<std::vector<std::uint8_t>> bytes = encodePicture(picture, layout);
        benchmark::DoNotOptimize(bytes);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    state.counters["ns_per_tile"] = elapsed.count() / static_cast<double>(state.iterations());
    state.SetLabel(std::to_string(layout.bytes) + "-byte tiles");
}
BENCHMARK(BM_Encode)
    ->ArgNames({"colours", "size"})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({8, 0})
    ->Args({16, 0})
    ->Args({2, 1})
    ->Args({4, 1});

} // namespace
} // namespace tess

// The console's report, then for BM_Decode a line per format: its CPU time per byte and the ratio
// of that to the SNES 4-bit decode's (the goal for every other format is at most 1.5).
class DecodeRatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            const auto bytes = run.counters.find("tile_bytes");
            if (run.error_occurred || !run.aggregate_name.empty() || bytes == run.counters.end() ||
                run.run_name.str().rfind("BM_Decode/", 0) != 0) {
                continue;
            }
            decodes_.push_back({run.report_label, run.GetAdjustedCPUTime() / bytes->second.value});
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double reference = 0;
        for (const auto& [label, perByte] : decodes_) {
            if (label == "snes4 8x8") {
                reference = perByte;
            }
        }
        if (decodes_.empty() || reference <= 0) {
            return;
        }
        std::printf(
            "\nDecode per byte, against snes4 8x8 (the goal for the formats past the four SNES "
            "ones: at most 1.5)\n");
        for (const auto& [label, perByte] : decodes_) {
            std::printf("  %-12s %8.3f ns/byte  %5.2fx%s\n", label.c_str(), perByte,
                        perByte / reference, perByte / reference > 1.5 ? "  above 1.5" : "");
        }
    }

  private:
    std::vector<std::pair<std::string, double>> decodes_;
};

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    DecodeRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
