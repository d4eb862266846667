#include "core/file_system.h"
#include "core/shortcut.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tess {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Only a plain file that can be read counts: a shortcut to a folder used to be taken for a file,
// asked about, and then failed to load.
TEST(FileExists, IsTrueOnlyForAPlainFileThatCanBeRead)
{
    test::TempDir dir;
    const std::string file = dir.file("a.bin");
    test::writeBytes(file, {1, 2, 3});
    const std::string empty = dir.file("empty.bin");
    test::writeBytes(empty, {});
    const std::string folder = dir.file("folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string linkToFile = dir.file("to-file");
    ASSERT_EQ(::symlink(file.c_str(), linkToFile.c_str()), 0);
    const std::string linkToFolder = dir.file("to-folder");
    ASSERT_EQ(::symlink(folder.c_str(), linkToFolder.c_str()), 0);

    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {file, true},
        {empty, true},
        {linkToFile, true},
        {folder, false},
        {folder + "/", false},
        {linkToFolder, false},
        {fifo, false}, // and asking does not wait for a writer
        {"/dev/null", false},
        {dir.file("missing"), false},
        {file + "/below", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileExists(c.path), c.exists) << c.path;
    }
}

TEST(FileExists, AShortcutToAFolderNamesNoFileThatExists)
{
    test::TempDir dir;
    const std::string entry = dir.file("folder.desktop");
    const std::string text = "[Desktop Entry]\nType=Link\nURL=file://" + dir.path() + "\n";
    test::writeBytes(entry, Bytes(text.begin(), text.end()));
    const auto target = resolveShortcutFile(entry);
    ASSERT_EQ(target, dir.path());
    EXPECT_FALSE(fileExists(*target));
}

TEST(InputFile, ReadsWholeFilesUpToALimitAndReportsWhyItCouldNotOpen)
{
    test::TempDir dir;
    const std::string file = dir.file("data.bin");
    test::writeBytes(file, {1, 2, 3, 4, 5});

    InputFile input(file);
    ASSERT_TRUE(input.isOpen());
    EXPECT_TRUE(input.isRegular());
    EXPECT_EQ(input.size(), 5);
    std::uint8_t middle[2] = {};
    ASSERT_TRUE(input.readAt(2, middle, 2));
    EXPECT_EQ(middle[0], 3);
    EXPECT_FALSE(input.readAt(4, middle, 2)); // past the end
    std::uint8_t all[5] = {};
    EXPECT_TRUE(input.readExactly(all, 5));
    EXPECT_FALSE(input.readExactly(all, 4)); // the file goes on
    EXPECT_EQ(InputFile(file).readAll(5), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(InputFile(file).readAll(4), std::nullopt);

    InputFile missing(dir.file("missing"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(missing.missing());

    const std::string link = dir.file("link");
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    EXPECT_TRUE(InputFile(link).isOpen());
    InputFile refused(link, InputFile::Links::Refuse);
    EXPECT_FALSE(refused.isOpen());
    EXPECT_FALSE(refused.missing());
}

// The writer on its own: how it chose to write, and that an abandoned in-place write leaves the
// file and no copy behind.
TEST(ReplacingWriter, AnAbandonedWriteInPlaceLeavesTheFileAsItWas)
{
    test::TempDir dir;
    const std::string file = dir.file("linked.bin");
    const Bytes oldBytes(5000, 0x5A);
    test::writeBytes(file, oldBytes);
    ASSERT_EQ(::link(file.c_str(), dir.file("second").c_str()), 0);
    {
        ReplacingWriter writer;
        ASSERT_TRUE(writer.open(file));
        EXPECT_EQ(writer.method(), ReplacingWriter::Method::InPlace);
        const Bytes part(100, 1);
        ASSERT_TRUE(writer.write(part.data(), part.size()));
        EXPECT_EQ(test::readBytes(file)[0], 1); // written through to the file already
    }
    EXPECT_EQ(test::readBytes(file), oldBytes);
    EXPECT_EQ(test::readBytes(dir.file("second")), oldBytes);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"linked.bin", "second"}));

    ReplacingWriter fresh;
    ASSERT_TRUE(fresh.open(dir.file("new.bin")));
    EXPECT_EQ(fresh.method(), ReplacingWriter::Method::Replace);
}

// Past the file-size limit (its signal ignored, as the programs do) a write fails with EFBIG: the
// writer says so, and both ways of writing leave the old file and nothing beside it. The
// in-place write puts back only what it reached, since it may not write past the limit either.
TEST(ReplacingWriter, FileSizeLimitIsReportedAndUndone)
{
    struct Case {
        const char* name;
        bool hardLinked; // written in place
    };
    for (const Case c : {Case{"replaced", false}, Case{"in place", true}}) {
        test::TempDir dir;
        const std::string file = dir.file("rom.bin");
        const Bytes oldBytes(5000, 0x5A);
        test::writeBytes(file, oldBytes);
        if (c.hardLinked) {
            ASSERT_EQ(::link(file.c_str(), dir.file("second").c_str()), 0);
        }
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            int code = 0;
            {
                ReplacingWriter writer; // given up at the end of this block
                const rlimit limit{1000, 1000};
                const Bytes newBytes(5000, 0x11);
                code = !writer.open(file)                               ? 10
                       : ::setrlimit(RLIMIT_FSIZE, &limit) != 0         ? 11
                       : writer.write(newBytes.data(), newBytes.size()) ? 12
                       : writer.error() != EFBIG                        ? 13
                                                                        : 0;
            }
            ::_exit(code);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
        EXPECT_EQ(test::readBytes(file), oldBytes) << c.name;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names.size(), c.hardLinked ? 2u : 1u) << c.name;
    }
}

} // namespace
} // namespace tess
