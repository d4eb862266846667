#pragma once

// What the file benchmarks share: a clock for whole-operation times, and a scratch folder under
// /tmp for their files, removed with everything in it at the end.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace tess::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class Scratch {
  public:
    explicit Scratch(const char* prefix)
    {
        char pattern[256];
        std::snprintf(pattern, sizeof pattern, "/tmp/%s.XXXXXX", prefix);
        if (::mkdtemp(pattern) != nullptr) {
            folder_ = pattern;
        }
    }
    ~Scratch()
    {
        std::error_code ec;
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_, ec);
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    bool ok() const { return !folder_.empty(); }
    std::string file(const char* name) const { return folder_ + "/" + name; }

  private:
    std::string folder_;
};

} // namespace tess::bench
