// Other programs, the program's folders and the cursor.

#include "platform/win32/win32_services.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tess::test {
namespace {

namespace w = platform::win32;
namespace fs = std::filesystem;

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
    const std::string local = dir.path() + "/Local \xC3\xA9/AppData";
    ::SetEnvironmentVariableW(L"LOCALAPPDATA", fs::u8path(local).wstring().c_str());
    const std::string folder = w::dataDirectory();
    ::SetEnvironmentVariableW(L"LOCALAPPDATA", before);
    EXPECT_EQ(folder, local + "\\Tessarine");
    EXPECT_TRUE(fs::is_directory(fs::u8path(folder))) << "made, with its missing parents";
}

TEST(Win32Programs, WhatCannotStartSaysSo)
{
    TempDir dir;
    EXPECT_FALSE(w::startProgram("", {}));
    EXPECT_FALSE(w::startProgram(dir.path() + "\\no such program.exe", {"a"}));
    EXPECT_FALSE(w::startProgram(dir.path() + "\\missing manual\\index.html", {}));
    EXPECT_FALSE(w::startProgram("caf\xE9.exe", {})) << "not a name any file has";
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
