// The sheet tool against libpng doing the picture work alone, on a 4 MiB file at 4 bits per
// pixel (131072 tiles, a 128 x 65536 sheet).
//
// rip:    the tool's rip to a PNG (read the file, decode the tiles, encode and write the PNG)
//         vs. libpng writing the same sheet's rows, already packed in memory, to a file.
// insert: the tool's insert of a PNG into the file (read both, map the colours, encode the
//         tiles, save the file safely) vs. libpng reading the same sheet plus the program's
//         save of the file (saveFile).
//
// The two sides of each ratio run alternately in the same iterations; a ratio is that of the two
// sides' median times. The summary at the end gives each ratio with its limit.

#include "bench_scratch.h"
#include "document/rom_file.h"
#include "platform/scripted/scripted_platform.h"
#include "sheet/sheet_png.h"
#include "sheet/sheet_tool.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using tess::bench::Clock;
using tess::bench::Scratch;
using tess::bench::secondsSince;
constexpr std::size_t fileBytes = std::size_t{4} << 20;
constexpr double limit = 1.5;

struct Results {
    double ripRatio = -1; // negative: not measured
    double insertRatio = -1;
    double ripMs = -1;
    double libpngWriteMs = -1;
    double insertMs = -1;
    double libpngReadSaveMs = -1;
};

std::vector<std::uint8_t> randomBytes(unsigned seed)
{
    std::vector<std::uint8_t> bytes(fileBytes);
    unsigned state = seed;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return file && std::fclose(file) == 0 && ok;
}

tess::sheet::SheetOptions options(tess::sheet::SheetCommand command, const std::string& rom,
                                  const std::string& sheet)
{
    tess::sheet::SheetOptions o;
    o.command = command;
    o.romPath = rom;
    o.sheetPath = sheet;
    o.offsetText = "0";
    o.format = tess::formatFor(16);
    return o;
}

// The same sheet as libpng writes it: 4-bit indices, two to a byte, the 16-entry palette.
struct PackedSheet {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> bytes;
    std::vector<png_bytep> rows;
};

bool packSheet(const std::string& path, PackedSheet& packed)
{
    std::string error;
    const auto image = tess::sheet::readPngFile(path, error);
    if (!image || !image->indexed) {
        return false;
    }
    packed.width = static_cast<std::uint32_t>(image->width);
    packed.height = static_cast<std::uint32_t>(image->height);
    for (tess::sheet::Rgba c : image->palette) {
        packed.palette.push_back({static_cast<png_byte>(c), static_cast<png_byte>(c >> 8),
                                  static_cast<png_byte>(c >> 16)});
    }
    const std::size_t rowBytes = packed.width / 2;
    packed.bytes.resize(rowBytes * packed.height);
    for (std::size_t i = 0; i < packed.bytes.size(); ++i) {
        packed.bytes[i] =
            static_cast<std::uint8_t>((image->indices[2 * i] << 4) | image->indices[2 * i + 1]);
    }
    for (std::uint32_t y = 0; y < packed.height; ++y) {
        packed.rows.push_back(packed.bytes.data() + y * rowBytes);
    }
    return true;
}

// libpng alone: the packed rows written to a file with the tool's settings (libpng's defaults
// but for the larger compressed chunks).
double libpngWrite(const std::string& path, PackedSheet& sheet)
{
    const auto start = Clock::now();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!file || !png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (file) {
            std::fclose(file);
        }
        return -1;
    }
    png_init_io(png, file);
    png_set_compression_buffer_size(png, 1u << 17);
    png_set_IHDR(png, info, sheet.width, sheet.height, 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, sheet.palette.data(), static_cast<int>(sheet.palette.size()));
    png_write_info(png, info);
    png_write_image(png, sheet.rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    const bool closed = std::fclose(file) == 0;
    const double seconds = secondsSince(start);
    return closed ? seconds : -1;
}

// libpng alone: the sheet read back as it is stored, rows of packed indices.
bool libpngRead(const std::string& path, PackedSheet& into)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!file || !png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (file) {
            std::fclose(file);
        }
        return false;
    }
    png_init_io(png, file);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != into.width ||
        png_get_image_height(png, info) != into.height) {
        png_error(png, "another sheet");
    }
    png_read_image(png, into.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Times ours and the baseline once per iteration, in alternating order; each returns its seconds,
// or a negative number when it failed. The ratio is that of the medians.
template <typename Ours, typename Plain>
double runPair(benchmark::State& state, Ours ours, Plain plain, const char* oursName,
               const char* plainName, double& oursMs, double& plainMs)
{
    ours();
    plain();
    std::vector<double> oursSeconds;
    std::vector<double> plainSeconds;
    bool oursFirst = true;
    for (auto _ : state) {
        const double a = oursFirst ? ours() : plain();
        const double b = oursFirst ? plain() : ours();
        const double o = oursFirst ? a : b;
        const double p = oursFirst ? b : a;
        oursFirst = !oursFirst;
        if (o < 0 || p < 0) {
            state.SkipWithError("an operation on the test files failed");
            return -1;
        }
        state.SetIterationTime(o);
        oursSeconds.push_back(o);
        plainSeconds.push_back(p);
    }
    if (oursSeconds.empty()) {
        return -1;
    }
    oursMs = median(oursSeconds) * 1000;
    plainMs = median(plainSeconds) * 1000;
    state.counters[std::string(oursName) + "_ms"] = oursMs;
    state.counters[std::string(plainName) + "_ms"] = plainMs;
    state.counters["ratio"] = oursMs / plainMs;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fileBytes));
    return oursMs / plainMs;
}

void ripBench(benchmark::State& state, const Scratch& scratch, Results& results)
{
    PackedSheet sheet;
    if (!packSheet(scratch.file("a.png"), sheet)) {
        state.SkipWithError("the sheet cannot be prepared");
        return;
    }
    const auto rip = [&] {
        const auto start = Clock::now();
        const auto outcome = tess::sheet::ripSheet(options(
            tess::sheet::SheetCommand::Rip, scratch.file("a.bin"), scratch.file("ripped.png")));
        const double seconds = secondsSince(start);
        return outcome.status == 0 ? seconds : -1;
    };
    results.ripRatio = runPair(
        state, rip, [&] { return libpngWrite(scratch.file("libpng.png"), sheet); }, "rip",
        "libpng_write", results.ripMs, results.libpngWriteMs);
}

void insertBench(benchmark::State& state, const Scratch& scratch, Results& results)
{
    PackedSheet sheet;
    if (!packSheet(scratch.file("a.png"), sheet)) {
        state.SkipWithError("the sheet cannot be prepared");
        return;
    }
    tess::platform::ScriptedPlatform platform;
    tess::Document document;
    if (!tess::loadFile(document, platform, scratch.file("a.bin"))) {
        state.SkipWithError("the file cannot be loaded");
        return;
    }
    document.currentFileName = scratch.file("saved.bin");
    // The sheets of the two files go in by turns, so every insert changes every tile.
    bool second = false;
    const auto insert = [&] {
        const auto start = Clock::now();
        std::string report;
        const auto outcome = tess::sheet::insertSheet(
            options(tess::sheet::SheetCommand::Insert, scratch.file("target.bin"),
                    scratch.file(second ? "b.png" : "a.png")),
            report);
        const double seconds = secondsSince(start);
        second = !second;
        return outcome.status == 0 ? seconds : -1;
    };
    const auto readAndSave = [&] {
        const auto start = Clock::now();
        const bool read = libpngRead(scratch.file("a.png"), sheet);
        const bool saved = tess::saveFile(document, platform).written;
        const double seconds = secondsSince(start);
        platform.cursors.clear();
        return read && saved ? seconds : -1;
    };
    results.insertRatio = runPair(state, insert, readAndSave, "insert", "libpng_read_plus_save",
                                  results.insertMs, results.libpngReadSaveMs);
}

void printVerdict(const char* what, double ours, double plain, double ratio)
{
    std::printf("  %-44s %8.1f ms vs %8.1f ms  ratio %6.3f  (limit %.2f)  %s\n", what, ours, plain,
                ratio, limit,
                ratio < 0        ? "NOT MEASURED"
                : ratio <= limit ? "ok"
                                 : "OVER LIMIT");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Scratch scratch("tessarine-sheet-bench");
    using tess::sheet::SheetCommand;
    const bool prepared = scratch.ok() && writeFile(scratch.file("a.bin"), randomBytes(1)) &&
                          writeFile(scratch.file("b.bin"), randomBytes(2)) &&
                          writeFile(scratch.file("target.bin"), randomBytes(3)) &&
                          tess::sheet::ripSheet(options(SheetCommand::Rip, scratch.file("a.bin"),
                                                        scratch.file("a.png")))
                                  .status == 0 &&
                          tess::sheet::ripSheet(options(SheetCommand::Rip, scratch.file("b.bin"),
                                                        scratch.file("b.png")))
                                  .status == 0;
    if (!prepared) {
        std::fprintf(stderr, "cannot prepare the test files under /tmp\n");
        return 1;
    }
    Results results;
    benchmark::RegisterBenchmark("sheet/rip_4MiB_4bpp_png",
                                 [&](benchmark::State& s) { ripBench(s, scratch, results); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(12);
    benchmark::RegisterBenchmark("sheet/insert_4MiB_4bpp_png",
                                 [&](benchmark::State& s) { insertBench(s, scratch, results); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(12);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nSheet tool, 4 MiB file, 4 bits per pixel, 128 x 65536 sheet (medians):\n");
    printVerdict("rip / libpng write", results.ripMs, results.libpngWriteMs, results.ripRatio);
    printVerdict("insert / (libpng read + saveFile)", results.insertMs, results.libpngReadSaveMs,
                 results.insertRatio);
    return 0;
}
