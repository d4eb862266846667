/*
 * Tests loadFile on a document that already holds a file, and checks after each failure that the
 * old bytes and name survive. It also checks which message the scripted platform was asked to show
 * and which cursor changes it recorded. Failures found before reading starts change no cursor,
 * while failures during reading show Wait and then Arrow. Some cases use a forked child with a
 * lowered address-space limit, or kernel files whose stated length differs from what they hold.
 */
#include "document/rom_file.h"

#include "child_process.h"
#include "platform/scripted/scripted_platform.h"
#include "rom_bytes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tess {
namespace {

using platform::Cursor;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::ScriptedPlatform;

using test::pattern;
// Copies exactly fileSize(document) bytes from the buffer, so the comparison covers the loaded
// length and nothing past it.
std::vector<std::uint8_t> contents(const Document& document)
{
    const auto* data = document.rom.data();
    return {data, data + fileSize(document)};
}

// A file of `size` bytes that takes no room where the file system allows (a file grown by
// setting its length).
bool makeSparseFile(const std::string& path, std::int64_t size)
{
    // Starts from an empty file and sets its length, returning false when the file system refuses
    // that length.
    test::writeBytes(path, {});
    std::error_code ec;
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size), ec);
    return !ec;
}

// A document that already holds a file, so every failure can show that it lost nothing.
class LoadTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        oldPath = dir.file("old.bin");
        oldBytes = pattern(3000, 7);
        test::writeBytes(oldPath, oldBytes);
        ASSERT_TRUE(loadFile(document, platform, oldPath));
        document.currentFileName = oldPath;
        // The setup load recorded its own cursor changes, so clearing them here lets each test see
        // only those of its own calls.
        platform.cursors.clear();
    }

    void expectOldDocumentIntact()
    {
        EXPECT_EQ(contents(document), oldBytes);
        EXPECT_EQ(document.currentFileName.str(), oldPath);
    }

    void expectSingleError(const std::string& text)
    {
        // Every error path must ask for exactly one box: owned by no window, with the load error
        // caption, an Ok button and the error icon.
        ASSERT_EQ(platform.messageBoxes.size(), 1u);
        const auto& box = platform.messageBoxes[0];
        EXPECT_EQ(box.owner, platform::noWindow);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, "File load error:");
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_EQ(box.icon, MessageIcon::Error);
    }

    test::TempDir dir;
    ScriptedPlatform platform;
    Document document;
    std::string oldPath;
    std::vector<std::uint8_t> oldBytes;
};

TEST_F(LoadTest, ReadsTheWholeFileUnderTheWaitCursor)
{
    const auto bytes = pattern(200'003, 11);
    const std::string path = dir.file("rom.smc");
    test::writeBytes(path, bytes);
    // Setting the flag beforehand shows that loadFile leaves it as it found it.
    document.fileModified = true;

    ASSERT_TRUE(loadFile(document, platform, path));
    EXPECT_EQ(contents(document), bytes);
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_EQ(platform.cursors, (std::vector<Cursor>{Cursor::Wait, Cursor::Arrow}));
    // The name and the flag are the file commands' business.
    EXPECT_EQ(document.currentFileName.str(), oldPath);
    EXPECT_TRUE(document.fileModified);
}

TEST_F(LoadTest, ZeroLengthFileLoadsAsAnEmptyBuffer)
{
    const std::string path = dir.file("empty.bin");
    test::writeBytes(path, {});
    ASSERT_TRUE(loadFile(document, platform, path));
    EXPECT_EQ(fileSize(document), 0);
    EXPECT_TRUE(platform.messageBoxes.empty());
    // The cursor comes back on this path too.
    EXPECT_EQ(platform.cursors, (std::vector<Cursor>{Cursor::Wait, Cursor::Arrow}));
}

TEST_F(LoadTest, PathThatDoesNotExistLoadsNothingAndSaysNothing)
{
    // A missing file, a missing folder, a path beneath a regular file and an empty path all fail
    // silently. The empty cursor record shows the failure comes before the wait cursor is set.
    for (const std::string& path : {dir.file("missing.bin"), dir.file("no/such/folder.bin"),
                                    oldPath + "/under-a-file", std::string()}) {
        EXPECT_FALSE(loadFile(document, platform, path)) << path;
    }
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_TRUE(platform.cursors.empty());
    expectOldDocumentIntact();
}

#ifndef _WIN32
TEST_F(LoadTest, FileThatCannotBeOpenedReportsTheErrorNumber)
{
    struct Case {
        std::string path;
        const char* code;
    };
    const std::string loop = dir.file("loop");
    // A link naming itself makes opening fail with ELOOP, and a 300-character name exceeds the
    // usual limit for one name component. The message gives the error number as hex digits after
    // 0x.
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    const std::string longName = dir.file(std::string(300, 'n'));
    for (const Case& c : {Case{loop, "28"}, Case{longName, "24"}}) { // ELOOP, ENAMETOOLONG
        platform.messageBoxes.clear();
        EXPECT_FALSE(loadFile(document, platform, c.path));
        expectSingleError("Error code 0x" + std::string(c.code) + " occured while opening file " +
                          c.path + ".");
    }
    EXPECT_TRUE(platform.cursors.empty());
    expectOldDocumentIntact();
}

#else
// Windows has no symbolic link loops to make; a name it refuses stands for them.
TEST_F(LoadTest, FileThatCannotBeOpenedReportsTheErrorNumber)
{
    const std::string invalid = dir.file("a<b>.bin");
    EXPECT_FALSE(loadFile(document, platform, invalid));
    expectSingleError("Error code 0x16 occured while opening file " + invalid + "."); // EINVAL
    EXPECT_TRUE(platform.cursors.empty());
    expectOldDocumentIntact();
}
#endif

TEST_F(LoadTest, FileOfTwoGibibytesOrMoreIsRefusedBeforeAnyAllocation)
{
    // 2^31 is the smallest size refused. (2^32)+5 cut to 32 bits would be 5, so the refusal must
    // look at the full length. The empty cursor record after the loop shows both sizes fail before
    // reading starts.
    for (const std::int64_t size : {std::int64_t{1} << 31, (std::int64_t{1} << 32) + 5}) {
        const std::string path = dir.file("huge.bin");
        if (!makeSparseFile(path, size)) {
            // GTEST_SKIP ends the whole test, so a file system without sparse files checks neither
            // size.
            GTEST_SKIP() << "no sparse files here";
        }
        platform.messageBoxes.clear();
        EXPECT_FALSE(loadFile(document, platform, path)) << size;
        expectSingleError("Not enough memory to load file.");
        std::filesystem::remove(path);
    }
    EXPECT_TRUE(platform.cursors.empty());
    expectOldDocumentIntact();
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(_WIN32)
// The address sanitizer's allocator ends the program instead of returning null, so this runs only
// in the plain build.
TEST_F(LoadTest, AllocationFailureIsReportedAndKeepsTheOldContents)
{
    const std::string path = dir.file("big.bin");
    ASSERT_TRUE(makeSparseFile(path, std::int64_t{1} << 30));
    // The forked child works on its own copy of the document and the parent's one stays untouched.
    // The lowered limit also ends with the child.
    const int code = test::runInChild([&] {
        std::ifstream status("/proc/self/status");
        std::string word;
        long long vmSizeKb = 0;
        while (status >> word) {
            if (word == "VmSize:") {
                status >> vmSizeKb;
            }
        }
        // VmSize is in kilobytes, and the limit is the child's present size plus 128 MiB, too
        // little for the 1 GiB file. For example, 200000 kB gives (200000 + 131072) * 1024 bytes.
        const rlim_t limit = static_cast<rlim_t>(vmSizeKb + 128 * 1024) * 1024;
        const rlimit rl{limit, limit};
        if (vmSizeKb == 0 || ::setrlimit(RLIMIT_AS, &rl) != 0) {
            // 10 means the limit could not be set, a code that none of the check bits below can
            // produce.
            return 10;
        }
        ScriptedPlatform child;
        const bool loaded = loadFile(document, child, path);
        int failures = 0;
        // Each failed check sets its own bit: 1 if the load succeeded, 2 for a wrong message, 4
        // for changed contents. So 0 means all passed, and 6 would name the last two.
        failures |= loaded ? 1 : 0;
        failures |= child.messageBoxes.size() == 1 &&
                            child.messageBoxes[0].text == "Not enough memory to load file." &&
                            child.messageBoxes[0].caption == "File load error:"
                        ? 0
                        : 2;
        failures |= contents(document) == oldBytes ? 0 : 4;
        return failures;
    });
    EXPECT_EQ(code, 0);
}
#elif defined(_WIN32)
TESS_SKIPPED_ON_WINDOWS_F(LoadTest, AllocationFailureIsReportedAndKeepsTheOldContents,
                          "Windows has neither fork nor an address-space limit for a process")
#endif

TEST_F(LoadTest, SomethingOtherThanAPlainFileFailsAsAReadError)
{
#ifndef _WIN32
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A directory, a FIFO and /dev/null get as far as reading, as the Wait and Arrow cursors show,
    // and then fail as a read error.
    const std::vector<std::string> paths = {dir.path(), fifo, "/dev/null"};
#else
    const std::vector<std::string> paths = {dir.path(), "NUL"};
#endif
    for (const std::string& path : paths) {
        platform.messageBoxes.clear();
        // Both records are cleared for each path, so each path's single message and cursor pair is
        // checked on its own.
        platform.cursors.clear();
        EXPECT_FALSE(loadFile(document, platform, path)) << path;
        expectSingleError("Error occurred while reading from file.");
        EXPECT_EQ(platform.cursors, (std::vector<Cursor>{Cursor::Wait, Cursor::Arrow}));
    }
    expectOldDocumentIntact();
}

#ifndef _WIN32
// Files whose length is not what reading them gives: kernel files report 0 (they "grow" while
// read) or a whole page (they "shrink"). Loading either must not pass off a partial copy.
TEST_F(LoadTest, FileThatChangesSizeWhileReadIsNotLoaded)
{
    int checked = 0;
    for (const char* path : {"/proc/self/status", "/sys/devices/system/cpu/online"}) {
        struct stat st {};
        // A file is used only when its stat length differs from what reading gives. A file whose
        // length is true cannot show a partial copy.
        if (::stat(path, &st) != 0 ||
            static_cast<std::size_t>(st.st_size) == test::readBytes(path).size()) {
            continue; // not present here, or its length is true after all
        }
        ++checked;
        platform.messageBoxes.clear();
        EXPECT_FALSE(loadFile(document, platform, path)) << path;
        expectSingleError("Error occurred while reading from file.");
    }
    // The old document is checked before the skip, so failures from the paths that did run are
    // still reported.
    expectOldDocumentIntact();
    if (checked == 0) {
        GTEST_SKIP() << "no file of a changing length on this machine";
    }
}

#else
TESS_SKIPPED_ON_WINDOWS_F(LoadTest, FileThatChangesSizeWhileReadIsNotLoaded,
                          "Windows has no kernel files whose length is not what they hold")
#endif

// A failed load used to leave an emptied buffer under the old name, which the next save then
// wrote over the old file.
TEST_F(LoadTest, SaveAfterAFailedLoadWritesTheOldContentsBack)
{
    // Loading a directory fails after the file is opened. saveFile then writes the document under
    // its current name, so old.bin must still hold its 3000 original bytes.
    EXPECT_FALSE(loadFile(document, platform, dir.path()));
    const SaveResult saved = saveFile(document, platform);
    EXPECT_TRUE(saved.written);
    EXPECT_EQ(test::readBytes(oldPath), oldBytes);
}

} // namespace
} // namespace tess
