// The Windows side of the file seam where it differs from POSIX: how a replace that Windows
// refuses leaves the old file, and which files are refused before anything is written.

#include "core/file_system.h"
#include "core/win32_files.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>

namespace tess {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::namesIn;

// Another program that has the file open and lets others read and write it but not delete or
// rename it (what the C library's sharing modes give): the new contents cannot take its place.
class HeldOpen {
  public:
    explicit HeldOpen(const std::string& path)
    {
        ::_sopen_s(&fd_, path.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, _S_IREAD);
    }
    ~HeldOpen()
    {
        if (fd_ >= 0) {
            ::_close(fd_);
        }
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool isOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

TEST(ReplacingWriterWindows, AReplaceWindowsRefusesLeavesTheOldFileWholeAndNothingBeside)
{
    test::TempDir dir;
    const std::string file = dir.file("rom.sfc");
    const Bytes oldBytes(4096, 0x5A);
    test::writeBytes(file, oldBytes);
    const Bytes newBytes(8192, 0x11);
    for (const bool durable : {true, false}) {
        HeldOpen holder(file);
        ASSERT_TRUE(holder.isOpen());
        ReplacingWriter writer;
        ASSERT_TRUE(writer.open(file, {0600, durable, {}})) << durable;
        ASSERT_TRUE(writer.write(newBytes.data(), newBytes.size())) << durable;
        EXPECT_FALSE(writer.commit()) << durable;
        EXPECT_NE(writer.error(), 0) << durable;
        EXPECT_EQ(InputFile(file).readAll(1 << 20), oldBytes) << durable;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"rom.sfc"}) << durable;
    }
    // Let go, the same save goes through.
    ASSERT_TRUE(replaceFile(file, newBytes, {}));
    EXPECT_EQ(InputFile(file).readAll(1 << 20), newBytes);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"rom.sfc"});
}

// What a killed writer left beside a file goes at the next save or open of it, once the process
// named in it has ended and nobody holds the file open; what this running process made, and
// another program's files, stay.
TEST(ReplacingWriterWindows, AnEndedWritersHiddenFilesGoAndARunningOnesStay)
{
    for (const bool bySave : {true, false}) {
        SCOPED_TRACE(bySave ? "saved" : "opened");
        test::TempDir dir;
        const std::string file = dir.file("rom.sfc");
        test::writeBytes(file, Bytes(100, 1));
        const std::string running =
            ".rom.sfc.tessarine-new-" + std::to_string(::_getpid()) + "-0-abcdef";
        const std::string held = ".rom.sfc.tessarine-new-4000000-0-heldAB";
        for (const std::string& name : {std::string(".rom.sfc.tessarine-new-4000000-0-abcdef"),
                                        std::string(".rom.sfc.tessarine-aside-4000000-0-abcdef"),
                                        running, held, std::string(".rom.sfc.Ab12Cd")}) {
            test::writeBytes(dir.file(name), Bytes(10, 2));
        }
        HeldOpen holder(dir.file(held));
        ASSERT_TRUE(holder.isOpen());
        if (bySave) {
            ASSERT_TRUE(replaceFile(file, Bytes(50, 3), {}));
        } else {
            EXPECT_TRUE(clearInterruptedSaves(file, {}).empty());
        }
        std::vector<std::string> kept = {held, running, ".rom.sfc.Ab12Cd", "rom.sfc"};
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(namesIn(dir.path()), kept);
    }
}

TEST(ReplacingWriterWindows, AReadOnlyFileIsRefusedAtOpen)
{
    test::TempDir dir;
    const std::string file = dir.file("locked.bin");
    test::writeBytes(file, {1, 2, 3});
    std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    ReplacingWriter writer;
    EXPECT_FALSE(writer.open(file));
    EXPECT_EQ(writer.error(), EACCES);
    EXPECT_EQ(test::readBytes(file), (Bytes{1, 2, 3}));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"locked.bin"});
    std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// Forward and back slashes name the same file; two files are two.
TEST(FileSystemWindows, EitherSeparatorNamesTheSameFile)
{
    test::TempDir dir;
    test::writeBytes(dir.file("a.bin"), {1});
    test::writeBytes(dir.file("b.bin"), {1});
    std::string backslashed = dir.file("a.bin");
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    EXPECT_TRUE(isSameFile(dir.file("a.bin"), backslashed));
    EXPECT_TRUE(fileExists(backslashed));
    EXPECT_FALSE(isSameFile(dir.file("a.bin"), dir.file("b.bin")));
    EXPECT_TRUE(makeDirectories(dir.path() + "\\x\\y/z", 0700));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("x/y/z")));
}

// Windows takes a path of 260 characters or more only in its extended form, whole and with
// backslashes; a shorter one stays as typed.
TEST(FileSystemWindows, LongPathsAreGivenInTheExtendedForm)
{
    const std::wstring part(60, L'x');
    const std::wstring deep = part + L"/" + part + L"/" + part + L"/" + part + L"/../rom.bin";
    const std::wstring backslashed = part + L"\\" + part + L"\\" + part + L"\\rom.bin";
    struct Case {
        std::wstring path;
        std::wstring expected; // empty: the path as it was
    };
    const Case cases[] = {
        {L"C:/short/rom.bin", L""},
        {L"C:/" + deep, L"\\\\?\\C:\\" + backslashed},
        {L"\\\\server\\share/" + deep, L"\\\\?\\UNC\\server\\share\\" + backslashed},
        {L"\\\\?\\C:\\" + deep, L""}, // already extended: Windows takes it as it is
    };
    for (const Case& c : cases) {
        const std::wstring expected = c.expected.empty() ? c.path : c.expected;
        EXPECT_EQ(win32::longPathForm(c.path), expected) << win32::narrowText(c.path);
    }
    EXPECT_EQ(win32::widePath("C:/" + win32::narrowText(deep)), L"\\\\?\\C:\\" + backslashed);
}

} // namespace
} // namespace tess
