// The tile model's hot paths: one page step of the tile view (build, decode and draw 150 tiles),
// decoding and encoding alone. Figures and ratios only, never pass or fail.
//
// The page step is timed against its floor, a plain memset of the same 150 tiles' pixels, in
// alternation inside one loop, so that both halves of the ratio see the same machine: other
// programs share it and move either figure alone by a third or more.

#include "core/grid.h"
#include "document/document.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/surface.h"
#include "surfaces/tile_view.h"
#include "tiles/codec.h"
#include "tiles/palette.h"
#include "tiles/tile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tess {
namespace {

constexpr int viewRows = 15;
constexpr int viewColumns = 10;
constexpr int viewSlots = viewRows * viewColumns;
constexpr int viewLeft = 7;
constexpr int viewTop = 7;
constexpr double viewSpacing = 1.04;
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

struct SlotOrigin {
    int x;
    int y;
};

// The view's slot origins for 8x8 tiles: x = trunc(W * column * 1.04 + 7), W = 23, and likewise
// down.
std::vector<SlotOrigin> viewOrigins()
{
    Tile measure;
    measure.build(8, 8, 0, 0, viewSpacing, 3);
    const int w = measure.width();
    const int h = measure.height();
    std::vector<SlotOrigin> origins;
    for (int r = 0; r < viewRows; ++r) {
        for (int c = 0; c < viewColumns; ++c) {
            origins.push_back({static_cast<int>(std::trunc(w * c * 1.04 + viewLeft)),
                               static_cast<int>(std::trunc(h * r * 1.04 + viewTop))});
        }
    }
    return origins;
}

// What one move of the view does to its tiles, with 16-colour 8x8 tiles.
class PageStepper {
  public:
    PageStepper()
        : palette_(defaultPalette()), document_(randomDocument(fileBytes)),
          surface_(surfaceWidth, surfaceHeight, platform::dialogBackground), origins_(viewOrigins())
    {
    }
    PageStepper(const PageStepper&) = delete;
    PageStepper& operator=(const PageStepper&) = delete;
    ~PageStepper()
    {
        for (Tile* tile : viewGrid_.cells()) {
            delete tile;
        }
    }

    // As the view fills and then draws: every tile deleted, then built and decoded slot by
    // slot, then all drawn.
    void fillThenDraw()
    {
        for (auto& slot : slots_) {
            slot.reset();
        }
        std::int32_t offset = start_;
        for (std::size_t k = 0; k < slots_.size(); ++k, offset += 32) {
            slots_[k] = buildAndDecode(k, offset);
        }
        for (const auto& slot : slots_) {
            slot->draw(target());
        }
        nextPage();
    }

    // Each tile drawn right after it is decoded, while its cells are still in the cache.
    void drawAsBuilt()
    {
        std::int32_t offset = start_;
        for (std::size_t k = 0; k < slots_.size(); ++k, offset += 32) {
            slots_[k] = buildAndDecode(k, offset);
            slots_[k]->draw(target());
        }
        nextPage();
    }

    // As the view itself does it: the tiles are owned through a Grid<Tile*>, deleted with
    // delete, made with new, and drawn with drawTileGrid.
    void fillThenDrawViewGrid()
    {
        for (Tile*& tile : viewGrid_.cells()) {
            delete tile;
            tile = nullptr;
        }
        std::int32_t offset = start_;
        std::size_t k = 0;
        for (Tile*& tile : viewGrid_.cells()) {
            tile = new Tile;
            tile->build(8, 8, origins_[k].x, origins_[k].y, viewSpacing, 3);
            decodeTile(*tile, offset, *formatFor(16), document_);
            ++k;
            offset += 32;
        }
        drawTileGrid(viewGrid_, target());
        nextPage();
    }

    // As the tile view does it now: its tiles are kept between moves and only decoded again.
    void keptTilesFillThenDraw()
    {
        view_.fill(start_, ViewSource{document_, *formatFor(16), 0, TileDimensions{8, 8}});
        view_.draw(target());
        nextPage();
    }

    // Its two halves apart, to show where a step's time goes: decoding the next page into the
    // kept tiles, and drawing the tiles as they are.
    void keptTilesFillOnly()
    {
        view_.fill(start_, ViewSource{document_, *formatFor(16), 0, TileDimensions{8, 8}});
        nextPage();
    }
    void keptTilesDrawOnly()
    {
        if (!viewFilled_) {
            view_.fill(start_, ViewSource{document_, *formatFor(16), 0, TileDimensions{8, 8}});
            viewFilled_ = true;
        }
        view_.draw(target());
    }

    // The same, drawing every cell with its own fill instead of the row drawing.
    void keptTilesCellByCell()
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
        nextPage();
    }

    // The floor: the same 150 tiles' pixels (24 x 24 each) filled row by row with memset.
    void memsetArea()
    {
        std::uint32_t* pixels = surface_.pixels();
        for (const SlotOrigin& o : origins_) {
            for (int y = o.y; y < o.y + 24; ++y) {
                std::memset(pixels + y * surface_.stride() + o.x, fillByte_,
                            24 * sizeof(std::uint32_t));
            }
        }
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
        fillByte_ = (fillByte_ + 1) & 0xFF;
    }

    bool drawingFailed() const { return !platform_.messageBoxes.empty(); }

  private:
    DrawTarget target() { return DrawTarget{platform_, surface_, palette_}; }

    std::unique_ptr<Tile> buildAndDecode(std::size_t slot, std::int32_t offset)
    {
        auto tile = std::make_unique<Tile>();
        tile->build(8, 8, origins_[slot].x, origins_[slot].y, viewSpacing, 3);
        decodeTile(*tile, offset, *formatFor(16), document_);
        return tile;
    }

    void nextPage()
    {
        benchmark::DoNotOptimize(surface_.pixels());
        benchmark::ClobberMemory();
        start_ += viewSlots * 32;
        if (start_ + viewSlots * 32 > fileBytes) {
            start_ = baseOffset;
        }
    }

    Palette palette_;
    Document document_;
    platform::ScriptedPlatform platform_;
    platform::Surface surface_;
    std::vector<SlotOrigin> origins_;
    std::array<std::unique_ptr<Tile>, viewSlots> slots_;
    Grid<Tile*> viewGrid_{viewRows, viewColumns};
    bool viewFilled_ = false;
    TileView view_;
    std::int32_t start_ = baseOffset;
    int fillByte_ = 0;
};

// Times `step` and the memset floor in alternation; reports the step's time per iteration and
// the ratios of the totals and of the best single runs.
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
        state.PauseTiming();
        const auto t2 = Clock::now();
        stepper.memsetArea();
        const auto t3 = Clock::now();
        state.ResumeTiming();
        const double step = std::chrono::duration<double, std::micro>(t1 - t0).count();
        const double floor = std::chrono::duration<double, std::micro>(t3 - t2).count();
        stepTotal += step;
        memsetTotal += floor;
        stepBest = std::min(stepBest, step);
        memsetBest = std::min(memsetBest, floor);
    }
    if (stepper.drawingFailed()) {
        state.SkipWithError("a fill failed");
        return;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["step_us"] = stepTotal / n;
    state.counters["memset_us"] = memsetTotal / n;
    state.counters["ratio"] = stepTotal / memsetTotal;
    state.counters["best_step_us"] = stepBest;
    state.counters["best_memset_us"] = memsetBest;
    state.counters["best_ratio"] = stepBest / memsetBest;
}

void BM_PageStep_FillThenDraw(benchmark::State& state)
{
    pageStepAgainstMemset<&PageStepper::fillThenDraw>(state);
}
BENCHMARK(BM_PageStep_FillThenDraw)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PageStep_ViewGrid(benchmark::State& state)
{
    pageStepAgainstMemset<&PageStepper::fillThenDrawViewGrid>(state);
}
BENCHMARK(BM_PageStep_ViewGrid)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PageStep_KeptTiles(benchmark::State& state)
{
    pageStepAgainstMemset<&PageStepper::keptTilesFillThenDraw>(state);
}
BENCHMARK(BM_PageStep_KeptTiles)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PageStep_KeptTilesFillOnly(benchmark::State& state)
{
    pageStepAgainstMemset<&PageStepper::keptTilesFillOnly>(state);
}
BENCHMARK(BM_PageStep_KeptTilesFillOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PageStep_KeptTilesDrawOnly(benchmark::State& state)
{
    pageStepAgainstMemset<&PageStepper::keptTilesDrawOnly>(state);
}
BENCHMARK(BM_PageStep_KeptTilesDrawOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PageStep_KeptTilesCellByCell(benchmark::State& state)
{
    pageStepAgainstMemset<&PageStepper::keptTilesCellByCell>(state);
}
BENCHMARK(BM_PageStep_KeptTilesCellByCell)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PageStep_DrawAsBuilt(benchmark::State& state)
{
    pageStepAgainstMemset<&PageStepper::drawAsBuilt>(state);
}
BENCHMARK(BM_PageStep_DrawAsBuilt)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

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
