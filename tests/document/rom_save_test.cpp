/*
 * Tests saveFile and saveFileAs through a scripted platform: each test fills a Document, runs one
 * or both save commands from the operations() table, then checks the bytes on disk, the folder
 * listing, permission bits, the message boxes and cursors the platform recorded, and the
 * document's current name. Cases that need a file-size limit or an ordinary user run in a child
 * process, which folds its own checks into a bit mask returned as its exit code, so the parent
 * only compares that code with zero. POSIX-only cases are replaced on Windows by skips or by a
 * Windows variant.
 */
#include "document/rom_file.h"

#include "child_process.h"
#include "platform/scripted/scripted_platform.h"
#include "rom_bytes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
namespace Flag = platform::FileDialogFlag;

using test::namesIn;
using test::pattern;
using test::setContents;
#ifndef _WIN32
// Returns the permission bits, including the setuid, setgid and sticky bits; if stat fails, `st`
// stays zeroed and the result is 0.
unsigned modeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}
#endif

// The two save commands, driven the same way: `path` is the target (the current name for
// saveFile, the dialog's answer for saveFileAs).
struct Operation {
    // Used in failure messages, and compared as a string to pick per-command checks.
    const char* name;
    // The caption the single error box must carry for this command.
    const char* caption;
    // Puts `path` where the command will look for it, then runs the command with the same document
    // and platform.
    std::function<SaveResult(Document&, ScriptedPlatform&, const std::string&)> run;
};

// Built once on first use; the order is relied on: index 0 is saveFile and index 1 is saveFileAs,
// as operations()[0] and operations()[1] below assume.
const std::vector<Operation>& operations()
{
    static const std::vector<Operation> ops{
        {"saveFile", "Save error:",
         [](Document& d, ScriptedPlatform& p, const std::string& path) {
             // saveFile writes to the document's current name, so the target is set there.
             d.currentFileName = path;
             return saveFile(d, p);
         }},
        {"saveFileAs", "Save as error:",
         [](Document& d, ScriptedPlatform& p, const std::string& path) {
             // Queued for the save dialog that saveFileAs shows; with nothing queued the dialog
             // counts as cancelled (see CancelledSaveAsWritesNothing).
             p.fileDialogAnswers.push_back(path);
             return saveFileAs(d, p);
         }},
    };
    return ops;
}

// True only for exactly one box with no owner window, the fixed text, the command's caption, an Ok
// button and the error icon; zero or two boxes both fail.
bool isSingleSaveError(const ScriptedPlatform& platform, const char* caption)
{
    if (platform.messageBoxes.size() != 1) {
        return false;
    }
    const auto& box = platform.messageBoxes[0];
    return box.owner == platform::noWindow && box.text == "Could not save file." &&
           box.caption == caption && box.buttons == MessageButtons::Ok &&
           box.icon == MessageIcon::Error;
}

// Each test gets a fresh temporary folder, platform script and document.
class SaveTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    ScriptedPlatform platform;
    Document document;
};

// 131'073 is 2^17 + 1 bytes, a size that is not a round power of two.
TEST_F(SaveTest, LoadedFileSavedWithoutEditsIsByteIdentical)
{
    const std::string path = dir.file("rom.sfc");
    const auto bytes = pattern(131'073, 3);
    test::writeBytes(path, bytes);
    ASSERT_TRUE(loadFile(document, platform, path));
    document.currentFileName = path;
    // Clears whatever loadFile recorded, so only the save's cursor changes are compared below:
    // Wait, then Arrow.
    platform.cursors.clear();

    const SaveResult saved = saveFile(document, platform);
    EXPECT_EQ(saved.result, 1);
    EXPECT_TRUE(saved.written);
    EXPECT_EQ(test::readBytes(path), bytes);
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_EQ(platform.cursors, (std::vector<Cursor>{Cursor::Wait, Cursor::Arrow}));
    // The temporary file is gone once it has replaced the target.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"rom.sfc"});
}

TEST_F(SaveTest, EditsAndEmptyBuffersAreWrittenExactly)
{
    // Each target starts at 9000 bytes, longer than either buffer, so a save that did not drop the
    // old tail would fail the comparison; the empty buffer must leave an empty file.
    for (const auto& bytes : {pattern(4096, 5), std::vector<std::uint8_t>{}}) {
        for (const Operation& op : operations()) {
            const std::string path = dir.file("out.bin");
            test::writeBytes(path, pattern(9000, 1)); // longer than what replaces it
            setContents(document, bytes);
            const SaveResult saved = op.run(document, platform, path);
            EXPECT_TRUE(saved.written) << op.name;
            EXPECT_EQ(test::readBytes(path), bytes) << op.name << " " << bytes.size();
        }
    }
}

TEST_F(SaveTest, SaveAsShowsTheSaveDialogAndTakesTheNewName)
{
    setContents(document, {1, 2, 3});
    document.currentFileName = dir.file("old.bin");
    const std::string path = dir.file("new.bin");
    platform.fileDialogAnswers.push_back(path);

    const SaveResult saved = saveFileAs(document, platform);
    EXPECT_EQ(saved.result, 1);
    EXPECT_TRUE(saved.written);
    EXPECT_EQ(document.currentFileName.str(), path);
    EXPECT_EQ(test::readBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));

    // The save dialog is shown exactly once, for saving, with one catch-all filter and overwrite
    // prompting.
    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    const auto& call = platform.fileDialogs[0];
    EXPECT_TRUE(call.save);
    EXPECT_EQ(call.request.owner, platform::noWindow);
    EXPECT_EQ(call.request.title, "");
    ASSERT_EQ(call.request.filters.size(), 1u);
    EXPECT_EQ(call.request.filters[0].description, "All Files (*.*)");
    EXPECT_EQ(call.request.filters[0].pattern, "*.*");
    EXPECT_EQ(call.request.filterIndex, 0);
    EXPECT_EQ(call.request.flags, Flag::HideReadOnly | Flag::OverwritePrompt);
}

TEST_F(SaveTest, CancelledSaveAsWritesNothing)
{
    // No dialog answer is queued, so the dialog is cancelled: result 0, no box, no cursor change,
    // no file, and the old name kept.
    setContents(document, {1, 2, 3});
    document.currentFileName = "kept.bin";
    const SaveResult saved = saveFileAs(document, platform);
    EXPECT_EQ(saved.result, 0);
    EXPECT_FALSE(saved.written);
    EXPECT_EQ(document.currentFileName.str(), "kept.bin");
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_TRUE(platform.cursors.empty());
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

#ifndef _WIN32
// Save As makes a file as any other program of the user's would: 0666 less the umask.
TEST_F(SaveTest, NewFileTakesTheUmaskAndAnExistingFileKeepsItsPermissions)
{
    setContents(document, {4, 5});
    // The test's own umask is kept here and restored at the end.
    const mode_t saved = ::umask(022);
    // 0666 less each mask: 0666 & ~022 = 0644, 0666 & ~077 = 0600, 0666 & ~002 = 0664.
    for (const auto& [mask, mode] : {std::pair{022u, 0644u}, {077u, 0600u}, {002u, 0664u}}) {
        ::umask(static_cast<mode_t>(mask));
        const std::string created = dir.file("created" + std::to_string(mask) + ".bin");
        ASSERT_TRUE(operations()[1].run(document, platform, created).written);
        EXPECT_EQ(modeOf(created), mode) << "umask " << mask;
    }
    ::umask(022);

    // With the umask back at 022, modes 0755 and 0640 could not come from 0666 less the umask, so
    // they show that an existing file's bits are kept.
    for (const unsigned mode : {0644u, 0755u, 0640u}) {
        for (const Operation& op : operations()) {
            const std::string path = dir.file("existing.bin");
            test::writeBytes(path, {0});
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            ASSERT_TRUE(op.run(document, platform, path).written);
            EXPECT_EQ(modeOf(path), mode) << op.name;
        }
    }
    ::umask(saved);
}

#else
TESS_SKIPPED_ON_WINDOWS_F(SaveTest, NewFileTakesTheUmaskAndAnExistingFileKeepsItsPermissions,
                          "Windows files have no permission bits")
#endif

TEST_F(SaveTest, TargetThatCannotBeCreatedIsReported)
{
    // The targets are a path under a missing folder, the temporary folder itself, the same folder
    // with a trailing slash, and an empty name. Each must yield result 1 with written false, one
    // error box and no cursor change.
    setContents(document, {1, 2, 3});
    const std::string kept = dir.file("kept.bin");
    for (const Operation& op : operations()) {
        for (const std::string& path :
             {dir.file("no/such/folder.bin"), dir.path(), dir.path() + "/", std::string()}) {
            ScriptedPlatform script;
            document.currentFileName = kept;
            const SaveResult saved = op.run(document, script, path);
            EXPECT_EQ(saved.result, 1) << op.name << " " << path;
            EXPECT_FALSE(saved.written) << op.name << " " << path;
            EXPECT_TRUE(isSingleSaveError(script, op.caption)) << op.name << " " << path;
            EXPECT_TRUE(script.cursors.empty());
            // Only saveFileAs is checked here, because saveFile's run sets the current name to the
            // failing path itself.
            if (op.name == std::string("saveFileAs")) {
                EXPECT_EQ(document.currentFileName.str(), kept);
            }
        }
    }
    // Nothing is left behind, no temporary and no kept.bin.
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

#ifndef _WIN32
// A write that runs out of room (here: a file-size limit, which stops root too) must leave the
// old file exactly as it was, be reported, and not count as saved.
TEST_F(SaveTest, FailedWriteLeavesTheOldFileIntactAndIsReported)
{
    // Old file 10'000 bytes, new contents 64 KiB, limit 4096 bytes: the write must fail part of
    // the way.
    const auto oldBytes = pattern(10'000, 8);
    for (const Operation& op : operations()) {
        const std::string path = dir.file("target.bin");
        test::writeBytes(path, oldBytes);
        document.currentFileName = dir.file("previous.bin");
        setContents(document, pattern(64 * 1024, 9));

        const int code = test::runInChild([&] {
            // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing
            // the child.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                // 100 is not 0, so a limit that cannot be set fails the test rather than passing
                // it.
                return 100;
            }
            ScriptedPlatform child;
            // saveFile's run sets the name to `path`; saveFileAs must keep "previous.bin" after a
            // failed save.
            const std::string nameBefore =
                op.name == std::string("saveFile") ? path : document.currentFileName.str();
            const SaveResult saved = op.run(document, child, path);
            // Each check sets its own bit; for example exit code 6 means the save claimed to be
            // written and the error box was missing or wrong.
            int failures = 0;
            failures |= saved.result == 1 ? 0 : 1;
            failures |= saved.written ? 2 : 0;
            failures |= isSingleSaveError(child, op.caption) ? 0 : 4;
            failures |= document.currentFileName.str() == nameBefore ? 0 : 8;
            failures |= child.cursors == std::vector<Cursor>{Cursor::Wait, Cursor::Arrow} ? 0 : 16;
            return failures;
        });
        EXPECT_EQ(code, 0) << op.name;
        EXPECT_EQ(test::readBytes(path), oldBytes) << op.name;
        // No temporary file survives the failure.
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"target.bin"}) << op.name;
    }
}

// Saving through a symbolic link writes the file it points to and leaves the link a link.
TEST_F(SaveTest, SymbolicLinkStaysAndItsTargetIsWritten)
{
    // One symbolic link set-up per case: what the link holds, the file that must receive the
    // bytes, and whether that file exists beforehand.
    struct Case {
        const char* description;
        std::string linkTarget; // what the link holds
        std::string realFile;   // where the bytes must land
        bool targetExists;
    };
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
    const Case cases[] = {
        {"absolute", dir.file("sub/real.bin"), dir.file("sub/real.bin"), true},
        {"relative", "sub/real.bin", dir.file("sub/real.bin"), true},
        {"dangling", "sub/new.bin", dir.file("sub/new.bin"), false},
        {"chain", "link2", dir.file("sub/real.bin"), true},
    };
    // For the chain case: link → link2 → sub/real.bin, both relative to the temporary folder.
    ASSERT_EQ(::symlink("sub/real.bin", dir.file("link2").c_str()), 0);
    const auto bytes = pattern(777, 4);
    setContents(document, bytes);
    for (const Case& c : cases) {
        for (const Operation& op : operations()) {
            const std::string link = dir.file("link");
            ::unlink(link.c_str());
            ::unlink(dir.file("sub/new.bin").c_str());
            // Each round resets real.bin to two bytes with mode 0644 and removes new.bin, so the
            // dangling case creates new.bin afresh with defaultNewFileMode().
            test::writeBytes(dir.file("sub/real.bin"), {0, 0});
            ASSERT_EQ(::chmod(dir.file("sub/real.bin").c_str(), 0644), 0);
            ASSERT_EQ(::symlink(c.linkTarget.c_str(), link.c_str()), 0);

            ASSERT_TRUE(op.run(document, platform, link).written) << c.description;
            struct stat st {};
            ASSERT_EQ(::lstat(link.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.description << " " << op.name;
            EXPECT_EQ(test::readBytes(c.realFile), bytes) << c.description << " " << op.name;
            EXPECT_EQ(modeOf(c.realFile), c.targetExists ? 0644u : defaultNewFileMode())
                << c.description;
        }
    }
    ScriptedPlatform script;
    const std::string loop = dir.file("loop");
    // A link that points to itself cannot be resolved; saveFile must report one error instead of
    // writing.
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    EXPECT_FALSE(operations()[0].run(document, script, loop).written);
    EXPECT_TRUE(isSingleSaveError(script, "Save error:"));
}

#else
TESS_SKIPPED_ON_WINDOWS_F(
    SaveTest, FailedWriteLeavesTheOldFileIntactAndIsReported,
    "Windows has no file-size limit for a process; the file system tests hold a file open instead")
TESS_SKIPPED_ON_WINDOWS_F(SaveTest, SymbolicLinkStaysAndItsTargetIsWritten,
                          "symbolic links are not made on Windows without privileges")
#endif

#ifndef _WIN32
// Replacing a file by renaming over it would ignore its read-only bits; a file the user may not
// write is refused as it would be when opened for writing. Root may write anything, so the check
// runs as an ordinary user.
TEST_F(SaveTest, ReadOnlyFileIsRefusedNotReplaced)
{
    // A folder outside the private test home, opened to everyone so that uid 65534 can reach the
    // file.
    char folderPattern[] = "/tmp/tessarine-readonly.XXXXXX";
    ASSERT_NE(::mkdtemp(folderPattern), nullptr);
    const std::string folder = folderPattern;
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string path = folder + "/locked.bin";
    test::writeBytes(path, {1, 2, 3});
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    setContents(document, {7, 7, 7, 7});

    const int code = test::runInChild([&] {
        // Only root switches to uid and gid 65534; a non-root run is already an ordinary user.
        // Exit 100 signals the skip.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            return 100;
        }
        int failures = 0;
        for (const Operation& op : operations()) {
            ScriptedPlatform child;
            // The bit mask collects every command's result, so one exit code covers both.
            const SaveResult saved = op.run(document, child, path);
            failures |= saved.written ? 1 : 0;
            failures |= isSingleSaveError(child, op.caption) ? 0 : 2;
        }
        return failures;
    });
    // The file is read before the folder is removed, and removal happens before a possible skip,
    // so nothing is left in /tmp.
    const auto after = test::readBytes(path);
    std::filesystem::remove_all(folder);
    if (code == 100) {
        GTEST_SKIP() << "cannot run as an ordinary user here";
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(after, (std::vector<std::uint8_t>{1, 2, 3}));
}
#else
// A file with the read-only attribute is refused, as Windows itself refuses to open it for
// writing, rather than replaced by a new file.
TEST_F(SaveTest, ReadOnlyFileIsRefusedNotReplaced)
{
    const std::string path = dir.file("locked.bin");
    test::writeBytes(path, {1, 2, 3});
    // Clearing every write bit sets the file's read-only attribute.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    setContents(document, {7, 7, 7, 7});
    for (const Operation& op : operations()) {
        ScriptedPlatform script;
        const SaveResult saved = op.run(document, script, path);
        EXPECT_FALSE(saved.written) << op.name;
        EXPECT_TRUE(isSingleSaveError(script, op.caption)) << op.name;
    }
    EXPECT_EQ(test::readBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
    // Write permission is added back so the temporary folder can be removed afterwards.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"locked.bin"});
}
#endif

} // namespace
} // namespace tess
