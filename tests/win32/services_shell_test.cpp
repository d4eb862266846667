// Other programs, the program's folders and the cursor.

#include "platform/win32/win32_services.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tess::test {
namespace {

namespace w = platform::win32;
namespace fs = std::filesystem;

// programDirectory must return a non-empty folder ending in a backslash, so a file name can be
// appended directly; the test executable's own file name then has to exist there.
TEST(Win32Folders, TheProgramsFolderEndsInASeparatorAndHoldsTheProgram)
{
    const std::string folder = w::programDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(folder + "win32_tests.exe")));
}

TEST(Win32Folders, TheDataFolderIsMadeUnderLocalAppData)
{
    TempDir dir;
    // Set as Windows keeps it, in UTF-16: the C runtime's own copy would go through the ANSI
    // code page.
    wchar_t before[MAX_PATH] = {};
    ASSERT_GT(::GetEnvironmentVariableW(L"LOCALAPPDATA", before, MAX_PATH), 0u);
    // The path holds a space and a non-ASCII character in UTF-8, and none of its folders exist
    // yet, so the check covers both the UTF-16 round trip and the making of missing parents.
    const std::string local = dir.path() + "/Local \xC3\xA9/AppData";
    ::SetEnvironmentVariableW(L"LOCALAPPDATA", fs::u8path(local).wstring().c_str());
    const std::string folder = w::dataDirectory();
    ::SetEnvironmentVariableW(L"LOCALAPPDATA", before);
    // The expected path mixes separators: the environment value comes back as it was set, and the
    // program's folder name is joined with a backslash.
    EXPECT_EQ(folder, local + "\\Tessarine");
    EXPECT_TRUE(fs::is_directory(fs::u8path(folder))) << "made, with its missing parents";
}

TEST(Win32Programs, WhatCannotStartSaysSo)
{
    TempDir dir;
    // Each start must fail with false: an empty name, a missing executable, a document in a
    // missing folder, and a name that is not valid UTF-8.
    EXPECT_FALSE(w::startProgram("", {}));
    EXPECT_FALSE(w::startProgram(dir.path() + "\\no such program.exe", {"a"}));
    EXPECT_FALSE(w::startProgram(dir.path() + "\\missing manual\\index.html", {}));
    EXPECT_FALSE(w::startProgram("caf\xE9.exe", {})) << "not a name any file has";
}

// The system's reg.exe splits its command line as every C program does; what it stores shows
// how the argument arrived.
TEST(Win32Programs, ArgumentsArriveWholeInTheStartedProgram)
{
    // The process id in the key name keeps test runs that overlap from sharing one registry key.
    const std::wstring key =
        L"Software\\Tessarine-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-start";
    const std::string value = "C:\\Program Files\\a \"quoted\" word\\ caf\xC3\xA9 \xE6\x97\xA5\\";
    const std::wstring expected = L"C:\\Program Files\\a \"quoted\" word\\ caf\u00E9 \u65E5\\";
    // The value has spaces, embedded quotes, a backslash before a space and a trailing backslash,
    // so it only arrives whole if startProgram quotes it by the command-line splitting rules.
    ASSERT_TRUE(w::startProgram("reg.exe", {"add", "HKCU\\" + fs::path(key).string(), "/v",
                                            "Argument", "/t", "REG_SZ", "/d", value, "/f"}));
    std::wstring stored;
    // The test does not assume reg.exe has finished when startProgram returns: it polls up to 200
    // times at 50 ms, about ten seconds, until the value can be read.
    for (int wait = 0; wait < 200 && stored.empty(); ++wait) {
        wchar_t data[256] = {};
        // RegGetValueW takes the buffer size in bytes, not characters.
        DWORD size = sizeof data;
        if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"Argument", RRF_RT_REG_SZ, nullptr,
                           data, &size) == ERROR_SUCCESS) {
            stored = data;
        } else {
            ::Sleep(50);
        }
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    EXPECT_EQ(stored, expected);
}

TEST(Win32Cursor, WaitAndArrowAreTheSystemOnes)
{
    w::applyCursor(platform::Cursor::Wait);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
    w::applyCursor(platform::Cursor::Arrow);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
}

} // namespace
} // namespace tess::test
