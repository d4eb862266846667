// What a save that was killed leaves beside the file, and how the next save or open clears it;
// and the mode a new file gets.

#include "core/file_system.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tess {
namespace {

#ifndef _WIN32

using Bytes = std::vector<std::uint8_t>;
using test::namesIn;

Bytes bytesOf(std::size_t size, std::uint8_t first)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i * 13);
    }
    return bytes;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

unsigned modeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

std::uint64_t inodeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return static_cast<std::uint64_t>(st.st_ino);
}

// A new file gets what any new file of the user's gets, 0666 less the umask; a file that was
// there keeps its own bits whatever the umask.
TEST(ReplacingWriter, ANewFileTakesTheUmaskAndAnExistingOneKeepsItsBits)
{
    const struct {
        mode_t umask;
        unsigned created;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
    const mode_t saved = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        ::umask(c.umask);
        test::TempDir dir;
        const std::string created = dir.file("new.bin");
        ASSERT_TRUE(replaceFile(created, Bytes{1, 2, 3}, {}));
        EXPECT_EQ(modeOf(created), c.created);
        for (const unsigned kept : {0640u, 0604u, 0755u}) {
            const std::string existing = dir.file("existing.bin");
            test::writeBytes(existing, {0});
            ASSERT_EQ(::chmod(existing.c_str(), kept), 0);
            ASSERT_TRUE(replaceFile(existing, Bytes{4, 5}, {}));
            EXPECT_EQ(modeOf(existing), kept);
        }
    }
    ::umask(saved);
}

// A writer in a child process, stopped where a kill finds it: the file opened (written in place
// when it has a second link) and `count` bytes of new contents written. The parent kills it.
class KilledWriter {
  public:
    KilledWriter(const std::string& file, std::size_t count, const std::string& backupFolder = {})
    {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ReplacingWriter writer;
            ReplacingWriter::Options options;
            options.backupFolder = backupFolder;
            const Bytes part(count, 0xEE);
            if (writer.open(file, options) && writer.write(part.data(), part.size())) {
                const char done = 1;
                [[maybe_unused]] const auto ignored = ::write(ready[1], &done, 1);
            }
            ::close(ready[1]);
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char done = 0;
        stopped_ = pid_ > 0 && ::read(ready[0], &done, 1) == 1;
        ::close(ready[0]);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    // The writer was stopped part of the way, not before it could begin.
    bool stopped() const { return stopped_; }

  private:
    pid_t pid_ = -1;
    bool stopped_ = false;
};

// The names in `folder` that are not `kept`.
std::vector<std::string> othersIn(const std::string& folder, std::vector<std::string> kept)
{
    std::vector<std::string> others;
    for (const std::string& name : namesIn(folder)) {
        if (std::find(kept.begin(), kept.end(), name) == kept.end()) {
            others.push_back(name);
        }
    }
    return others;
}

// A writer killed while it replaces a file leaves the new contents in a hidden file of ours;
// the next save of the file removes it before it writes.
TEST(SaveLeftovers, TheNewContentsOfAKilledWriterGoAtTheNextSave)
{
    test::TempDir dir;
    const std::string file = dir.file("rom.bin");
    const Bytes oldBytes = bytesOf(200'000, 1);
    test::writeBytes(file, oldBytes);

    KilledWriter killed(file, 100'000);
    ASSERT_TRUE(killed.stopped());
    const auto left = othersIn(dir.path(), {"rom.bin"});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(startsWith(left[0], ".rom.bin.tessarine-new-")) << left[0];
    EXPECT_EQ(test::readBytes(file), oldBytes);

    const Bytes newBytes = bytesOf(300, 2);
    ASSERT_TRUE(replaceFile(file, newBytes, {}));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"rom.bin"});
    EXPECT_EQ(test::readBytes(file), newBytes);
}

// Killed while it writes a hard-linked file in place: the file is neither version, and the whole
// old contents are in a finished copy that names the file. Saving again does not remove that
// copy (the only one of those bytes); clearInterruptedSaves offers it, and putting it back
// restores the file under the same inode, with its links.
TEST(SaveLeftovers, AKilledWriteInPlaceLeavesAWholeCopyThatCanBePutBack)
{
    test::TempDir dir;
    const std::string file = dir.file("rom.bin");
    const std::string second = dir.file("second.bin");
    const Bytes oldBytes = bytesOf(200'000, 3);
    test::writeBytes(file, oldBytes);
    ASSERT_EQ(::link(file.c_str(), second.c_str()), 0);
    const std::uint64_t inode = inodeOf(file);

    KilledWriter killed(file, 100'000);
    ASSERT_TRUE(killed.stopped());
    const Bytes mixed = test::readBytes(file);
    EXPECT_NE(mixed, oldBytes);
    const auto left = othersIn(dir.path(), {"rom.bin", "second.bin"});
    ASSERT_EQ(left.size(), 1u);
    const std::string copyName = left[0];
    EXPECT_TRUE(startsWith(copyName, ".rom.bin.tessarine-old-")) << copyName;
    EXPECT_NE(copyName.find("-" + std::to_string(inode) + "-"), std::string::npos) << copyName;
    EXPECT_EQ(test::readBytes(dir.file(copyName)), oldBytes);

    // Another save leaves it alone, and makes and removes a copy of its own.
    ASSERT_TRUE(replaceFile(file, mixed, {}));
    EXPECT_EQ(othersIn(dir.path(), {"rom.bin", "second.bin"}), std::vector<std::string>{copyName});

    const auto copies = clearInterruptedSaves(file, {});
    ASSERT_EQ(copies, std::vector<std::string>{dir.file(copyName)});
    ASSERT_TRUE(restoreBackup(file, copies[0], {}));
    EXPECT_EQ(test::readBytes(file), oldBytes);
    EXPECT_EQ(test::readBytes(second), oldBytes);
    EXPECT_EQ(inodeOf(file), inode);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"rom.bin", "second.bin"}));
    EXPECT_TRUE(clearInterruptedSaves(file, {}).empty());
}

// What a killed writer may leave, as it would leave it, beside the file and in the data folder:
// what is ours and abandoned goes, a finished copy of different bytes stays and is offered (the
// oldest first), anything another program or a running writer holds stays untouched. A save
// clears the same files but never looks into finished copies.
TEST(SaveLeftovers, OnlyOurAbandonedFilesGoAndOnlyWholeCopiesOfThisFileAreOffered)
{
    struct Entry {
        const char* name; // {ino}: the file's inode, {other}: another one
        bool inData;      // in the data folder rather than beside the file
        bool sameBytes;   // holds what the file holds
        bool locked;      // a running writer holds it
        bool keptByOpen;  // after clearInterruptedSaves
        bool offered;
        bool keptBySave; // after a writer's open
    };
    const Entry entries[] = {
        {".rom.bin.tessarine-new-4000000-0-abcdef", false, false, false, false, false, false},
        {".rom.bin.tessarine-part-4000000-{ino}-abcdef", false, false, false, false, false, false},
        {".rom.bin.tessarine-old-4000000-{ino}-abcdef", false, false, false, true, true, true},
        {".rom.bin.tessarine-old-4000001-{ino}-abcdef", false, true, false, false, false, true},
        {".rom.bin.tessarine-old-4000002-{other}-abcdef", false, false, false, true, false, true},
        {".rom.bin.tessarine-new-4000003-0-abcdef", false, false, true, true, false, true},
        {".rom.bin.tessarine-old-4000004-{ino}-abcdef", false, false, true, true, false, true},
        {".rom.bin.tessarine-old-4000005-{ino}-ABCDEF", true, false, false, true, true, true},
        {".rom.bin.tessarine-part-4000005-{ino}-ABCDEF", true, false, false, false, false, false},
        // Not ours, or not of this file.
        {".rom.bin.Ab12Cd", false, false, false, true, false, true},
        {".rom.bin.old.Ab12Cd", false, false, false, true, false, true},
        {".rom.bin.tessarine-new-4000000-0-abc", false, false, false, true, false, true},
        {".rom.bin.tessarine-new-4000000-0-abcdef.txt", false, false, false, true, false, true},
        {".rom.bin.tessarine-new-x-0-abcdef", false, false, false, true, false, true},
        {".rom.bin2.tessarine-new-4000000-0-abcdef", false, false, false, true, false, true},
        {"rom.bin.tessarine-new-4000000-0-abcdef", false, false, false, true, false, true},
    };
    const Bytes current = bytesOf(5000, 4);
    for (const bool byOpen : {true, false}) {
        SCOPED_TRACE(byOpen ? "opened" : "saved");
        test::TempDir dir;
        const std::string data = dir.file("data");
        ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
        const std::string file = dir.file("rom.bin");
        test::writeBytes(file, current);
        const std::string ino = std::to_string(inodeOf(file));
        const std::string other = std::to_string(inodeOf(file) + 1);
        std::vector<int> locks;
        std::vector<std::string> offered;
        std::vector<std::string> kept = {"rom.bin"};
        std::vector<std::string> keptInData;
        for (std::size_t i = 0; i < std::size(entries); ++i) {
            const Entry& e = entries[i];
            std::string name = e.name;
            const std::pair<std::string, std::string> fields[] = {{"{ino}", ino},
                                                                  {"{other}", other}};
            for (const auto& [field, value] : fields) {
                if (const auto at = name.find(field); at != std::string::npos) {
                    name.replace(at, field.size(), value);
                }
            }
            const std::string path = (e.inData ? data : dir.path()) + "/" + name;
            test::writeBytes(path, e.sameBytes ? current : bytesOf(5000, 5));
            // Older entries first in the table, as their times say.
            const timespec times[2] = {{1000 + static_cast<time_t>(i), 0},
                                       {1000 + static_cast<time_t>(i), 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
            if (e.locked) {
                const int fd = ::open(path.c_str(), O_RDONLY);
                ASSERT_EQ(::flock(fd, LOCK_EX), 0);
                locks.push_back(fd);
            }
            if (byOpen ? e.keptByOpen : e.keptBySave) {
                (e.inData ? keptInData : kept).push_back(name);
            }
            if (byOpen && e.offered) {
                offered.push_back(path);
            }
        }
        std::sort(kept.begin(), kept.end());
        kept.push_back("data");
        std::sort(kept.begin(), kept.end());
        std::sort(keptInData.begin(), keptInData.end());

        if (byOpen) {
            EXPECT_EQ(clearInterruptedSaves(file, data), offered);
        } else {
            ReplacingWriter writer;
            ReplacingWriter::Options options;
            options.backupFolder = data;
            ASSERT_TRUE(writer.open(file, options));
            EXPECT_EQ(writer.method(), ReplacingWriter::Method::Replace);
            ASSERT_TRUE(writer.write(current.data(), current.size()));
            ASSERT_TRUE(writer.commit());
        }
        EXPECT_EQ(namesIn(dir.path()), kept);
        EXPECT_EQ(namesIn(data), keptInData);
        EXPECT_EQ(test::readBytes(file), current);
        for (const int fd : locks) {
            ::close(fd);
        }
    }
}

// A writer that is running keeps its files, whoever else opens or saves the same file meanwhile,
// and still commits.
TEST(SaveLeftovers, ARunningWritersFilesAreLeftAlone)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        test::TempDir dir;
        const std::string file = dir.file("rom.bin");
        test::writeBytes(file, bytesOf(3000, 6));
        if (inPlace) {
            ASSERT_EQ(::link(file.c_str(), dir.file("second").c_str()), 0);
        }
        const Bytes first = bytesOf(4000, 7);
        ReplacingWriter running;
        ASSERT_TRUE(running.open(file));
        ASSERT_TRUE(running.write(first.data(), first.size()));
        const auto during = namesIn(dir.path());

        EXPECT_TRUE(clearInterruptedSaves(file, {}).empty());
        EXPECT_EQ(namesIn(dir.path()), during);
        ReplacingWriter other;
        ASSERT_TRUE(other.open(file));
        const auto bothOpen = namesIn(dir.path());
        for (const std::string& name : during) {
            EXPECT_NE(std::find(bothOpen.begin(), bothOpen.end(), name), bothOpen.end()) << name;
        }
        ASSERT_TRUE(running.commit());
        EXPECT_EQ(test::readBytes(file), first);
    }
}

#else
TESS_SKIPPED_ON_WINDOWS(ReplacingWriter, ANewFileTakesTheUmaskAndAnExistingOneKeepsItsBits,
                        "Windows files have no permission bits")
TESS_SKIPPED_ON_WINDOWS(SaveLeftovers, TheNewContentsOfAKilledWriterGoAtTheNextSave,
                        "a writer is killed in a forked child; file_system_win32_test leaves "
                        "what a killed writer leaves instead")
TESS_SKIPPED_ON_WINDOWS(SaveLeftovers, AKilledWriteInPlaceLeavesAWholeCopyThatCanBePutBack,
                        "the Windows writer never writes in place")
TESS_SKIPPED_ON_WINDOWS(SaveLeftovers,
                        OnlyOurAbandonedFilesGoAndOnlyWholeCopiesOfThisFileAreOffered,
                        "POSIX locks and inodes; file_system_win32_test checks the process "
                        "numbers Windows goes by")
TESS_SKIPPED_ON_WINDOWS(SaveLeftovers, ARunningWritersFilesAreLeftAlone,
                        "file_system_win32_test checks a running writer's files")
#endif

} // namespace
} // namespace tess
