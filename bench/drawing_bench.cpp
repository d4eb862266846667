// The block editor's drawing tools on block pictures up to 32 x 32 tiles of 8 x 8 (256 x 256
// pixels): a fill of the whole picture and of a path winding through every row, a line across it
// and one from far outside, and the copy of the picture every tool makes, as their floor. Sizes
// 64, 128 and 256 show whether the fill stays linear: its time per pixel (items_per_second) should
// hold as the picture grows. Figures only, never pass or fail.

#include "tiles/drawing.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace tess {
namespace {

// Odd rows are walls, each open at one end, the ends alternating: the open pixels form a single
// path, the longest a fill can be led down.
Picture snake(std::int32_t size)
{
    Picture picture(size, size, 0);
    for (std::int32_t r = 1; r < size; r += 2) {
        for (std::int32_t c = 0; c < size; ++c) {
            picture.set(r, c, 1);
        }
        picture.set(r, (r / 2) % 2 == 0 ? size - 1 : 0, 0);
    }
    return picture;
}

std::int64_t zeros(const Picture& picture)
{
    std::int64_t count = 0;
    for (std::size_t k = 0; k < picture.byteSize(); ++k) {
        count += picture.data()[k] == 0 ? 1 : 0;
    }
    return count;
}

void BM_CopyFloor(benchmark::State& state)
{
    const auto size = static_cast<std::int32_t>(state.range(0));
    const Picture picture(size, size, 0);
    for (auto _ : state) {
        Picture copy = picture;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_CopyFloor)->Arg(64)->Arg(128)->Arg(256);

void BM_FillWhole(benchmark::State& state)
{
    const auto size = static_cast<std::int32_t>(state.range(0));
    const Picture picture(size, size, 0);
    for (auto _ : state) {
        Drawn drawn = filled(picture, PixelPoint{size / 2, size / 3}, 1);
        benchmark::DoNotOptimize(drawn.picture.data());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_FillWhole)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_FillSnake(benchmark::State& state)
{
    const auto size = static_cast<std::int32_t>(state.range(0));
    const Picture picture = snake(size);
    for (auto _ : state) {
        Drawn drawn = filled(picture, PixelPoint{0, 0}, 2);
        benchmark::DoNotOptimize(drawn.picture.data());
    }
    state.SetItemsProcessed(state.iterations() * zeros(picture));
}
BENCHMARK(BM_FillSnake)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

// Corner to corner, the longest line inside the picture.
void BM_LineAcross(benchmark::State& state)
{
    const Picture picture(256, 256, 0);
    for (auto _ : state) {
        Drawn drawn = withLine(picture, PixelPoint{0, 0}, PixelPoint{255, 200}, 1);
        benchmark::DoNotOptimize(drawn.picture.data());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_LineAcross)->Unit(benchmark::kMicrosecond);

// An end a million pixels away: only the steps over the picture are walked.
void BM_LineFromFarOutside(benchmark::State& state)
{
    const Picture picture(256, 256, 0);
    for (auto _ : state) {
        Drawn drawn = withLine(picture, PixelPoint{-1000000, -3}, PixelPoint{255, 200}, 1);
        benchmark::DoNotOptimize(drawn.picture.data());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_LineFromFarOutside)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tess

BENCHMARK_MAIN();
