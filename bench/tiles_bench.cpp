// The tile model's hot paths: one page step of the tile view (build, decode and draw 150 tiles),
// decoding and encoding alone. Figures only; the goals are read off the printed ratios.

#include "document/document.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/surface.h"
#include "tiles/codec.h"
#include "tiles/palette.h"
#include "tiles/tile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tess {
namespace {

constexpr int viewRows = 15;
constexpr int viewColumns = 10;
constexpr int viewLeft = 7;
constexpr int viewTop = 7;
constexpr double viewSpacing = 1.04;
constexpr int surfaceWidth = 567;
constexpr int surfaceHeight = 405;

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

// The view's slot origins for 8x8 tiles: x = trunc(W * column * 1.04 + 7), W = 23.
struct SlotOrigin {
    int x;
    int y;
};

std::vector<SlotOrigin> viewOrigins()
{
    Tile measure;
    measure.build(8, 8, 0, 0, viewSpacing, 3, 0);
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

// Other programs share the machine: the least of several repetitions is the figure least
// disturbed by them.
void withMinimum(benchmark::internal::Benchmark* b)
{
    b->Repetitions(7)->ReportAggregatesOnly(true)->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// One move of the view: every tile is deleted, built, decoded and drawn again.
void BM_PageStep(benchmark::State& state)
{
    const Palette palette = defaultPalette();
    const Document document = randomDocument(1 << 20);
    platform::ScriptedPlatform platform;
    platform::Surface surface(surfaceWidth, surfaceHeight, platform::dialogBackground);
    const DrawTarget target{platform, surface};
    const std::vector<SlotOrigin> origins = viewOrigins();
    std::array<std::unique_ptr<Tile>, viewRows * viewColumns> slots;
    std::int32_t start = 512;
    for (auto _ : state) {
        std::int32_t offset = start;
        for (std::size_t k = 0; k < slots.size(); ++k) {
            slots[k] = std::make_unique<Tile>();
            Tile& tile = *slots[k];
            tile.build(8, 8, origins[k].x, origins[k].y, viewSpacing, 3, palette[0]);
            decodeTile(tile, offset, 16, document, palette);
            tile.draw(target);
            offset += 32;
        }
        benchmark::DoNotOptimize(surface.pixels());
        start = start + 150 * 32 < (1 << 20) - 150 * 32 ? start + 150 * 32 : 512;
    }
    state.counters["tiles_per_step"] = static_cast<double>(slots.size());
    if (!platform.messageBoxes.empty()) {
        state.SkipWithError("a fill failed");
    }
}
BENCHMARK(BM_PageStep)->Apply(withMinimum);
void BM_TmpPageStepViewOrder(benchmark::State& state)
{
    const Palette palette = defaultPalette();
    const Document document = randomDocument(1 << 20);
    platform::ScriptedPlatform platform;
    platform::Surface surface(surfaceWidth, surfaceHeight, platform::dialogBackground);
    const DrawTarget target{platform, surface};
    const std::vector<SlotOrigin> origins = viewOrigins();
    std::array<std::unique_ptr<Tile>, viewRows * viewColumns> slots;
    std::int32_t start = 512;
    for (auto _ : state) {
        for (auto& s : slots) s.reset();
        std::int32_t offset = start;
        for (std::size_t k = 0; k < slots.size(); ++k) {
            slots[k] = std::make_unique<Tile>();
            Tile& tile = *slots[k];
            tile.build(8, 8, origins[k].x, origins[k].y, viewSpacing, 3, palette[0]);
            decodeTile(tile, offset, 16, document, palette);
            offset += 32;
        }
        for (auto& s : slots) s->draw(target);
        benchmark::DoNotOptimize(surface.pixels());
        start = start + 150 * 32 < (1 << 20) - 150 * 32 ? start + 150 * 32 : 512;
    }
}
BENCHMARK(BM_TmpPageStepViewOrder)->Apply(withMinimum);
void BM_TmpPageStepReuse(benchmark::State& state)
{
    const Palette palette = defaultPalette();
    const Document document = randomDocument(1 << 20);
    platform::ScriptedPlatform platform;
    platform::Surface surface(surfaceWidth, surfaceHeight, platform::dialogBackground);
    const DrawTarget target{platform, surface};
    const std::vector<SlotOrigin> origins = viewOrigins();
    std::array<Tile, viewRows * viewColumns> slots;
    std::int32_t start = 512;
    for (auto _ : state) {
        std::int32_t offset = start;
        for (std::size_t k = 0; k < slots.size(); ++k) {
            Tile& tile = slots[k];
            tile.build(8, 8, origins[k].x, origins[k].y, viewSpacing, 3, palette[0]);
            decodeTile(tile, offset, 16, document, palette);
            tile.draw(target);
            offset += 32;
        }
        benchmark::DoNotOptimize(surface.pixels());
        start = start + 150 * 32 < (1 << 20) - 150 * 32 ? start + 150 * 32 : 512;
    }
}
BENCHMARK(BM_TmpPageStepReuse)->Apply(withMinimum);

// The floor for the same work: the 150 tiles' pixel areas (24 x 24 each) filled by memset.
void BM_PageAreaMemset(benchmark::State& state)
{
    platform::Surface surface(surfaceWidth, surfaceHeight, platform::dialogBackground);
    const std::vector<SlotOrigin> origins = viewOrigins();
    int value = 0;
    for (auto _ : state) {
        std::uint32_t* pixels = surface.pixels();
        for (const SlotOrigin& o : origins) {
            for (int y = o.y; y < o.y + 24; ++y) {
                std::memset(pixels + y * surface.stride() + o.x, value, 24 * sizeof(std::uint32_t));
            }
        }
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
        value = (value + 1) & 0xFF;
    }
}
BENCHMARK(BM_PageAreaMemset)->Apply(withMinimum);

// Decoding alone, every layout: args are colour count and tile-size index.
void BM_Decode(benchmark::State& state)
{
    const auto colours = static_cast<std::int32_t>(state.range(0));
    const auto sizeIndex = static_cast<std::int32_t>(state.range(1));
    const std::int32_t bytes = bytesPerTile(colours, sizeIndex);
    const std::int32_t rows = sizeIndex == 1 ? 12 : 8;
    const Palette palette = defaultPalette();
    const std::int32_t fileBytes = 1 << 20;
    const Document document = randomDocument(fileBytes);
    Tile tile;
    tile.build(rows, 8, 7, 7, 1.0, 3, palette[0]);
    std::int32_t offset = 0;
    for (auto _ : state) {
        decodeTile(tile, offset, colours, document, palette);
        benchmark::DoNotOptimize(tile.cells->cells().data());
        offset += bytes;
        if (offset + bytes > fileBytes) {
            offset = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetLabel(std::to_string(bytes) + "-byte tiles");
}
BENCHMARK(BM_Decode)
    ->ArgNames({"colours", "size"})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({8, 0})
    ->Args({16, 0})
    ->Args({2, 1})
    ->Args({4, 1});

// Encoding one tile whose cells hold random palette colours.
void BM_Encode(benchmark::State& state)
{
    const auto colours = static_cast<std::int32_t>(state.range(0));
    const auto sizeIndex = static_cast<std::int32_t>(state.range(1));
    const std::int32_t bytes = bytesPerTile(colours, sizeIndex);
    const Palette palette = defaultPalette();
    Document document = randomDocument(1 << 16);
    Tile tile;
    tile.build(sizeIndex == 1 ? 12 : 8, 8, 7, 7, 1.0, 3, palette[0]);
    std::mt19937 random(7);
    for (PixelCell& cell : tile.cells->cells()) {
        cell.colour = palette[static_cast<std::int32_t>(random() % static_cast<unsigned>(colours))];
    }
    std::int32_t offset = 0;
    for (auto _ : state) {
        encodeTile(tile, offset, colours, document, palette);
        benchmark::DoNotOptimize(document.rom.data());
        offset = offset + 2 * bytes < document.rom.size() ? offset + bytes : 0;
    }
    // Seconds per (iterations x 1e-9) is nanoseconds per tile.
    state.counters["ns_per_tile"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Encode)
    ->ArgNames({"colours", "size"})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({8, 0})
    ->Args({16, 0})
    ->Args({2, 1})
    ->Args({4, 1});


void BM_TmpBuildOnly(benchmark::State& state)
{
    const std::vector<SlotOrigin> origins = viewOrigins();
    std::array<std::unique_ptr<Tile>, viewRows * viewColumns> slots;
    for (auto _ : state) {
        for (std::size_t k = 0; k < slots.size(); ++k) {
            slots[k] = std::make_unique<Tile>();
            slots[k]->build(8, 8, origins[k].x, origins[k].y, viewSpacing, 3, 0);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TmpBuildOnly)->Apply(withMinimum);
void BM_TmpBuildFew(benchmark::State& state)
{
    const std::vector<SlotOrigin> origins = viewOrigins();
    std::array<std::unique_ptr<Tile>, 10> slots;
    for (auto _ : state) {
        for (std::size_t k = 0; k < slots.size(); ++k) {
            slots[k] = std::make_unique<Tile>();
            slots[k]->build(8, 8, origins[k].x, origins[k].y, viewSpacing, 3, 0);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TmpBuildFew);
void BM_TmpDrawOnly(benchmark::State& state)
{
    platform::ScriptedPlatform platform;
    platform::Surface surface(surfaceWidth, surfaceHeight, platform::dialogBackground);
    const DrawTarget target{platform, surface};
    const std::vector<SlotOrigin> origins = viewOrigins();
    std::array<std::unique_ptr<Tile>, viewRows * viewColumns> slots;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        slots[k] = std::make_unique<Tile>();
        slots[k]->build(8, 8, origins[k].x, origins[k].y, viewSpacing, 3, 0);
    }
    for (auto _ : state) {
        for (auto& t : slots) t->draw(target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TmpDrawOnly)->Apply(withMinimum);

// Keeps the real time per iteration of each run so main can print the goals' ratios.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanoseconds; // per iteration
    std::map<std::string, double> bytesPerSecond;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.iterations > 0 && run.run_type == Run::RT_Iteration) {
                nanoseconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() *
                    nanosecondsPerUnit(run.time_unit);
                const auto it = run.counters.find("bytes_per_second");
                if (it != run.counters.end()) {
                    bytesPerSecond[run.benchmark_name()] = it->second.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static double nanosecondsPerUnit(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        case benchmark::kNanosecond:
            break;
        }
        return 1.0;
    }
};

void printGoals(const RecordingReporter& reporter)
{
    const auto step = reporter.nanoseconds.find("BM_PageStep");
    const auto floor = reporter.nanoseconds.find("BM_PageAreaMemset");
    if (step != reporter.nanoseconds.end() && floor != reporter.nanoseconds.end()) {
        std::printf("\npage step: %.1f us (goal <= 500 us); memset of the same area: %.2f us\n",
                    step->second / 1e3, floor->second / 1e3);
        std::printf("page step / memset ratio: %.2f (goal <= 10)\n", step->second / floor->second);
    }
    const auto decode4 = reporter.bytesPerSecond.find("BM_Decode/colours:16/size:0");
    if (decode4 != reporter.bytesPerSecond.end()) {
        std::printf("4-bit decode: %.0f million tile bytes per second (goal >= 100)\n",
                    decode4->second / 1e6);
    }
}

} // namespace
} // namespace tess

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    tess::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    tess::printGoals(reporter);
    return 0;
}
