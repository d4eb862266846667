#pragma once

#include <cstdint>
#include <string>
#include <vector>

// On Windows, a test of something only POSIX has (permission bits, FIFOs, symbolic links, fork,
// process limits) stands in the list as skipped, with the reason:
//
//   #ifndef _WIN32
//   TEST(Suite, Name) { ... }
//   #else
//   TESS_SKIPPED_ON_WINDOWS(Suite, Name, "Windows has no FIFOs")
//   #endif
#define TESS_SKIPPED_ON_WINDOWS(suite, name, reason)                                               \
    TEST(suite, name)                                                                              \
    {                                                                                              \
        GTEST_SKIP() << (reason);                                                                  \
    }
// The same for a test of a fixture.
#define TESS_SKIPPED_ON_WINDOWS_F(fixture, name, reason)                                           \
    TEST_F(fixture, name)                                                                          \
    {                                                                                              \
        GTEST_SKIP() << (reason);                                                                  \
    }

namespace tess::test {

// A fresh folder under the test run's temporary home, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::vector<std::uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::string readText(const std::string& path);
bool pathExists(const std::string& path);
// The names of what a folder holds, in UTF-8 as the program's paths are, sorted.
std::vector<std::string> namesIn(const std::string& folder);

// The temporary folder that HOME and the XDG folders point into for this test run.
const std::string& testHome();

// Sets or removes an environment variable of this process, on POSIX and on Windows alike.
void setEnvironment(const std::string& name, const std::string& value);
void unsetEnvironment(const std::string& name);

} // namespace tess::test
