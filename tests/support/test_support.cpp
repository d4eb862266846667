/*
 * Sets up each test program's surroundings and gives tests small file helpers. main makes a
 * uniquely named run folder under the system temporary folder and stores it where testHome returns
 * it. It points HOME and the XDG variables into that folder, runs all tests, then deletes the
 * folder. TempDir makes its own uniquely named folder under the run folder, or under the system
 * temporary folder while testHome is still empty, and removes it on destruction. The read, write,
 * exists and listing helpers wrap standard streams and std::filesystem.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace tess::test {

namespace {
// A function-local static is built on first use, so it exists whatever the order of static
// initialisation; main assigns it once and testHome returns a reference to it.
std::string& homeStorage()
{
    static std::string home;
    return home;
}

// A new folder "PREFIX" plus six random letters under `base`; empty when none can be made.
std::string makeUniqueFolder(const std::string& base, const std::string& prefix)
{
    std::random_device seed;
    std::mt19937 random(seed());
    // At most 100 names are tried before giving up with an empty result.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = base + "/" + prefix;
        for (int i = 0; i < 6; ++i) {
            // Each of the six letters is random() % 26 into the lowercase alphabet, so the prefix
            // "dir." gives names such as "dir.kqzmwa".
            path += "abcdefghijklmnopqrstuvwxyz"[random() % 26];
        }
        std::error_code ec;
        // create_directory returns false with no error when the name is already taken, and the
        // loop then tries a new name.
        if (std::filesystem::create_directory(path, ec)) {
            return path;
        }
        // Any real error, such as a missing base or no permission, returns empty at once without
        // more attempts.
        if (ec) {
            return {};
        }
    }
    return {};
}

std::string systemTemporaryFolder()
{
#ifdef _WIN32
    std::error_code ec;
    std::string folder = std::filesystem::temp_directory_path(ec).generic_string();
    // The size > 3 guard keeps the slash of a drive root such as "C:/", which has three
    // characters.
    while (folder.size() > 3 && folder.back() == '/') {
        folder.pop_back();
    }
    return ec ? std::string("C:/windows/temp") : folder;
#else
    return "/tmp";
#endif
}
} // namespace

const std::string& testHome()
{
    return homeStorage();
}

void setEnvironment(const std::string& name, const std::string& value)
{
#ifdef _WIN32
    ::_putenv_s(name.c_str(), value.c_str());
#else
    ::setenv(name.c_str(), value.c_str(), 1);
#endif
}

void unsetEnvironment(const std::string& name)
{
#ifdef _WIN32
    ::_putenv_s(name.c_str(), ""); // an empty value removes the variable
#else
    ::unsetenv(name.c_str());
#endif
}

TempDir::TempDir()
{
    // Folders made under the run folder are also removed when main deletes it at the end of the
    // run.
    path_ = makeUniqueFolder(testHome().empty() ? systemTemporaryFolder() : testHome(), "dir.");
    if (path_.empty()) {
        // ADD_FAILURE records a failure but lets the test go on, with path_ left empty.
        ADD_FAILURE() << "cannot create a temporary folder";
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, so the destructor
    // does not throw.
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    // Binary mode keeps the bytes exactly as stored, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool pathExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // This directory_iterator constructor has no error_code, so a missing folder throws.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The UTF-8 bytes are copied element by element, which works whether u8string returns
        // std::string or std::u8string.
        const auto name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    // Sorting removes the dependence on the iteration order, which the filesystem library leaves
    // unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tess::test

// Every test program starts here: no test may touch the real home folder, so HOME and the XDG
// folders (and on Windows the profile's local application data) point at a temporary folder
// that is removed when the run ends.
int main(int argc, char** argv)
{
    const std::string home =
        tess::test::makeUniqueFolder(tess::test::systemTemporaryFolder(), "tessarine-test.");
    if (home.empty()) {
        std::perror("cannot create the test run's temporary folder");
        return 2;
    }
    tess::test::homeStorage() = home;
    for (const char* sub : {"config", "data", "cache", "runtime", "local"}) {
        std::error_code ec;
        std::filesystem::create_directory(home + "/" + sub, ec);
        // owner_all gives only the owner access; the XDG specification expects the runtime folder
        // to be mode 0700.
        std::filesystem::permissions(home + "/" + sub, std::filesystem::perms::owner_all, ec);
    }
    using tess::test::setEnvironment;
    setEnvironment("HOME", home);
    setEnvironment("XDG_CONFIG_HOME", home + "/config");
    setEnvironment("XDG_DATA_HOME", home + "/data");
    setEnvironment("XDG_CACHE_HOME", home + "/cache");
    setEnvironment("XDG_RUNTIME_DIR", home + "/runtime");
#ifdef _WIN32
    setEnvironment("LOCALAPPDATA", home + "/local");
#endif

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    // The folder is removed after the run, and RUN_ALL_TESTS's result is still what the program
    // returns.
    std::filesystem::remove_all(home, ec);
    return result;
}
