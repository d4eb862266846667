// Loading and saving a large file against the plain system calls that do the same work.
//
// load:   loadFile of a 256 MiB file vs. allocating a block and read()ing the file into it.
// save:   saveFile of the same bytes vs. write() of them to an existing file plus fsync().
// memory: how far loading raises the peak resident size above what the process held before.
//
// The two sides of each ratio run alternately in the same iterations, so both see the same state
// of the page cache and the disk; a ratio is that of the two sides' median times (the mean ratio
// is shown beside it). The summary at the end gives each ratio with its limit.

#include "bench_scratch.h"
#include "document/rom_file.h"
#include "platform/scripted/scripted_platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using tess::bench::Clock;
using tess::bench::Scratch;
using tess::bench::secondsSince;
constexpr std::size_t fileBytes = std::size_t{256} << 20;
constexpr double loadLimit = 1.2;
constexpr double saveLimit = 1.5;
constexpr double memorySlackMiB = 32.0;

// The figures the summary prints once the benchmarks have run.
struct Results {
    double loadRatio = -1; // negative: not measured
    double saveRatio = -1;
    double peakMiB = -1;
};

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, bytes + done, length - done);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool makeFile(const std::string& path)
{
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[fileBytes]);
    unsigned state = 1;
    for (std::size_t i = 0; i < fileBytes; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<std::uint8_t>(state >> 16);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool ok = fd >= 0 && writeAll(fd, bytes.get(), fileBytes) && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return ok;
}

// The baseline for loading: a fresh block, filled by read().
double plainRead(const std::string& path)
{
    const auto start = Clock::now();
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[fileBytes]);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t done = 0;
    while (block && fd >= 0 && done < fileBytes) {
        const ssize_t n = ::read(fd, block.get() + done, fileBytes - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    benchmark::DoNotOptimize(block.get());
    const double seconds = secondsSince(start);
    return done == fileBytes ? seconds : -1;
}

// The baseline for saving: the bytes written over an existing file and flushed.
double plainWrite(const std::string& path, const std::uint8_t* bytes)
{
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool ok = fd >= 0 && writeAll(fd, bytes, fileBytes) && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    const double seconds = secondsSince(start);
    return ok ? seconds : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double mean(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Times our operation and its plain counterpart once per iteration, in alternating order so that
// neither always runs on a cache the other has just warmed. Each returns its seconds, or a
// negative number when it failed. The iteration's time is ours; the ratio is that of the medians,
// since a virtual machine's disk and memory now and then stall one run for hundreds of ms.
template <typename Ours, typename Plain>
double runPair(benchmark::State& state, Ours ours, Plain plain, const char* oursName,
               const char* plainName)
{
    ours();
    plain(); // untimed: the first touch of fresh memory costs far more than any later one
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
            state.SkipWithError("an operation on the test file failed");
            return -1;
        }
        state.SetIterationTime(o);
        oursSeconds.push_back(o);
        plainSeconds.push_back(p);
    }
    if (oursSeconds.empty()) {
        return -1;
    }
    const double ratio = median(oursSeconds) / median(plainSeconds);
    state.counters[std::string(oursName) + "_ms"] = median(oursSeconds) * 1000;
    state.counters[std::string(plainName) + "_ms"] = median(plainSeconds) * 1000;
    state.counters["ratio"] = ratio;
    state.counters["ratio_of_means"] = mean(oursSeconds) / mean(plainSeconds);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fileBytes));
    return ratio;
}

void loadBench(benchmark::State& state, const Scratch& scratch, Results& results)
{
    const std::string path = scratch.file("rom.bin");
    tess::platform::ScriptedPlatform platform;
    const auto load = [&] {
        tess::Document document;
        const auto start = Clock::now();
        const bool loaded = tess::loadFile(document, platform, path);
        const double seconds = secondsSince(start);
        platform.cursors.clear();
        const bool whole = static_cast<std::size_t>(tess::fileSize(document)) == fileBytes;
        return loaded && whole ? seconds : -1;
    };
    results.loadRatio = runPair(
        state, load, [&] { return plainRead(path); }, "load", "plain_read");
}

void saveBench(benchmark::State& state, const Scratch& scratch, Results& results)
{
    tess::platform::ScriptedPlatform platform;
    tess::Document document;
    if (!tess::loadFile(document, platform, scratch.file("rom.bin"))) {
        state.SkipWithError("loading the test file failed");
        return;
    }
    document.currentFileName = scratch.file("saved.bin");
    const std::string plainPath = scratch.file("plain.bin");
    const auto save = [&] {
        const auto start = Clock::now();
        const bool written = tess::saveFile(document, platform).written;
        const double seconds = secondsSince(start);
        platform.cursors.clear();
        return written ? seconds : -1;
    };
    results.saveRatio = runPair(
        state, save, [&] { return plainWrite(plainPath, document.rom.data()); }, "save",
        "plain_write_fsync");
}

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == field) {
            long kb = -1;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

// Loads once in a child process: its peak resident size is reset to the current size first, so
// the high-water mark afterwards less the size before is what loading cost. Negative when the
// figures cannot be had.
double loadPeakAboveBaselineMiB(const std::string& path)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        double mib = -1;
        const long before = statusKb("VmRSS:");
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5" << std::flush;
        if (clear && before > 0) {
            tess::platform::ScriptedPlatform platform;
            tess::Document document;
            if (tess::loadFile(document, platform, path)) {
                mib = static_cast<double>(statusKb("VmHWM:") - before) / 1024.0;
            }
        }
        const bool sent = ::write(pipeFds[1], &mib, sizeof mib) == sizeof mib;
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    double mib = -1;
    if (pid < 0 || ::read(pipeFds[0], &mib, sizeof mib) != sizeof mib) {
        mib = -1;
    }
    ::close(pipeFds[0]);
    if (pid > 0) {
        ::waitpid(pid, nullptr, 0);
    }
    return mib;
}

void memoryBench(benchmark::State& state, const Scratch& scratch, Results& results)
{
    for (auto _ : state) {
        results.peakMiB = loadPeakAboveBaselineMiB(scratch.file("rom.bin"));
    }
    if (results.peakMiB < 0) {
        state.SkipWithError("the peak resident size cannot be measured here");
        return;
    }
    const double fileMiB = static_cast<double>(fileBytes) / (1 << 20);
    state.counters["file_MiB"] = fileMiB;
    state.counters["peak_above_baseline_MiB"] = results.peakMiB;
    state.counters["limit_MiB"] = fileMiB + memorySlackMiB;
}

void printVerdict(const char* what, double value, double limit, const char* unit)
{
    std::printf("  %-40s %8.3f%s  (limit %.3f%s)  %s\n", what, value, unit, limit, unit,
                value < 0        ? "NOT MEASURED"
                : value <= limit ? "ok"
                                 : "OVER LIMIT");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Scratch scratch("tessarine-bench");
    if (!scratch.ok() || !makeFile(scratch.file("rom.bin"))) {
        std::fprintf(stderr, "cannot write the %zu-byte test file under /tmp\n", fileBytes);
        return 1;
    }
    Results results;
    benchmark::RegisterBenchmark("rom/load_256MiB",
                                 [&](benchmark::State& s) { loadBench(s, scratch, results); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("rom/save_256MiB",
                                 [&](benchmark::State& s) { saveBench(s, scratch, results); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(12);
    benchmark::RegisterBenchmark("rom/load_peak_memory",
                                 [&](benchmark::State& s) { memoryBench(s, scratch, results); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double fileMiB = static_cast<double>(fileBytes) / (1 << 20);
    std::printf("\nROM file buffer, %.0f MiB file:\n", fileMiB);
    printVerdict("loadFile / plain read()", results.loadRatio, loadLimit, "x");
    printVerdict("saveFile / plain write()+fsync()", results.saveRatio, saveLimit, "x");
    printVerdict("load peak memory above baseline", results.peakMiB, fileMiB + memorySlackMiB,
                 " MiB");
    return 0;
}
