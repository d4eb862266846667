#include "core/file_system.h"
#include "core/shortcut.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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
    ASSERT_TRUE(std::filesystem::create_directory(folder));

    struct Case {
        std::string path;
        bool exists;
    };
    std::vector<Case> cases = {
        {file, true},
        {empty, true},
        {folder, false},
        {folder + "/", false},
        {dir.file("missing"), false},
        {file + "/below", false},
        {"", false},
    };
#ifndef _WIN32 // symbolic links and FIFOs are POSIX's; Windows tests its devices below
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string linkToFile = dir.file("to-file");
    ASSERT_EQ(::symlink(file.c_str(), linkToFile.c_str()), 0);
    const std::string linkToFolder = dir.file("to-folder");
    ASSERT_EQ(::symlink(folder.c_str(), linkToFolder.c_str()), 0);
    cases.insert(cases.end(), {
                                  {linkToFile, true},
                                  {linkToFolder, false},
                                  {fifo, false}, // and asking does not wait for a writer
                                  {"/dev/null", false},
                              });
#else
    cases.insert(cases.end(), {
                                  {"NUL", false},
                                  {folder + "\\", false},
                                  {dir.path() + "\\a.bin", true},
                              });
#endif
    for (const auto& c : cases) {
        EXPECT_EQ(fileExists(c.path), c.exists) << c.path;
    }
}

#ifndef _WIN32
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

#else
TESS_SKIPPED_ON_WINDOWS(
    FileExists, AShortcutToAFolderNamesNoFileThatExists,
    ".desktop links hold file URLs of POSIX paths; Windows shortcuts are .lnk files")
#endif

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
    InputFile missingFolder(dir.file("none/data.bin"));
    EXPECT_FALSE(missingFolder.isOpen());
    EXPECT_TRUE(missingFolder.missing());

#ifndef _WIN32 // Windows refuses links through FILE_FLAG_OPEN_REPARSE_POINT, made by no test
    const std::string link = dir.file("link");
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    EXPECT_TRUE(InputFile(link).isOpen());
    InputFile refused(link, InputFile::Links::Refuse);
    EXPECT_FALSE(refused.isOpen());
    EXPECT_FALSE(refused.missing());
#endif
}

using test::namesIn;

// What a save does on every system: a new file and a replaced one hold exactly the new bytes, a
// writer given up leaves the old file, nothing is left beside either, and a name outside ASCII
// (UTF-8 in the program, UTF-16 at the Windows calls) is the same file for every call.
TEST(ReplacingWriter, ReplacesWholeOrNotAtAllUnderAnyName)
{
    for (const std::string name : {"rom.bin", "\xc3\x9c"
                                              "bung \xe2\x98\x83 \xe6\xbc\xa2\xe5\xad\x97.sfc"}) {
        test::TempDir dir;
        const std::string file = dir.file(name);
        const Bytes first(3000, 0x11);
        ASSERT_TRUE(replaceFile(file, first, {})) << name;
        EXPECT_TRUE(fileExists(file)) << name;
        EXPECT_EQ(InputFile(file).readAll(1 << 20), first) << name;

        const Bytes second = {1, 2, 3};
        ASSERT_TRUE(replaceFile(file, second, {})) << name;
        EXPECT_EQ(InputFile(file).readAll(1 << 20), second) << name;
        {
            ReplacingWriter abandoned;
            ASSERT_TRUE(abandoned.open(file)) << name;
            EXPECT_EQ(abandoned.method(), ReplacingWriter::Method::Replace) << name;
            ASSERT_TRUE(abandoned.write(first.data(), first.size())) << name;
        }
        EXPECT_EQ(InputFile(file).readAll(1 << 20), second) << name;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{name}) << name;
        EXPECT_TRUE(isSameFile(file, dir.path() + "/./" + name)) << name;
        EXPECT_FALSE(isSameFile(file, dir.file("other"))) << name;

        int error = -1;
        std::FILE* stream = openFileStream(file, error);
        ASSERT_NE(stream, nullptr) << name;
        EXPECT_EQ(std::fgetc(stream), 1) << name;
        std::fclose(stream);
    }
}

// A path longer than Windows' old 260-character limit works everywhere a short one does:
// folders are made, the file is replaced, found, read and compared, with either separator.
TEST(FileSystem, PathsBeyondTheOldWindowsLengthLimitWork)
{
    test::TempDir dir;
    std::string folder = dir.path();
    for (int level = 0; folder.size() < 300; ++level) {
        folder += "/" + std::string(40, static_cast<char>('a' + level)) + "\xc3\xa9";
    }
    ASSERT_TRUE(makeDirectories(folder, 0700));
    const std::string file = folder + "/rom.bin";
    ASSERT_GT(file.size(), 300u);
    const Bytes bytes(5000, 0x5A);
    ASSERT_TRUE(replaceFile(file, bytes, {}));
    EXPECT_TRUE(fileExists(file));
    EXPECT_EQ(InputFile(file).readAll(1 << 20), bytes);
    const Bytes shorter = {1, 2};
    ASSERT_TRUE(replaceFile(file, shorter, {}));
    EXPECT_EQ(InputFile(file).readAll(1 << 20), shorter);
    EXPECT_TRUE(isSameFile(file, folder + "/./rom.bin"));
    int error = -1;
    std::FILE* stream = openFileStream(file, error);
    ASSERT_NE(stream, nullptr) << error;
    EXPECT_EQ(std::fgetc(stream), 1);
    std::fclose(stream);
}

// Bad targets are refused at open, with the reason, and nothing is made.
TEST(ReplacingWriter, RefusesAFolderAndAMissingFolder)
{
    test::TempDir dir;
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {dir.path(), EISDIR},
        {dir.file("none/rom.bin"), ENOENT},
    };
    for (const auto& c : cases) {
        ReplacingWriter writer;
        EXPECT_FALSE(writer.open(c.path)) << c.path;
        EXPECT_EQ(writer.error(), c.error) << c.path;
    }
    EXPECT_TRUE(namesIn(dir.path()).empty());

    int error = -1;
    EXPECT_EQ(openFileStream(dir.path(), error), nullptr);
    EXPECT_EQ(error, 0); // not a plain file
    EXPECT_EQ(openFileStream(dir.file("missing"), error), nullptr);
    EXPECT_EQ(error, ENOENT);
}

TEST(FileSystem, FoldersAreMadeOnTheWayAndTheDataFolderFollowsTheEnvironment)
{
    test::TempDir dir;
    const std::string deep = dir.file("a/b/c");
    EXPECT_TRUE(makeDirectories(deep, 0700));
    EXPECT_TRUE(makePrivateFolder(deep + "/private/"));
    EXPECT_TRUE(std::filesystem::is_directory(deep + "/private"));
    const std::string file = dir.file("file");
    test::writeBytes(file, {1});
    EXPECT_FALSE(makeDirectories(file, 0700));
    EXPECT_FALSE(makeDirectories(file + "/below", 0700));

    EXPECT_EQ(folderOf("name"), ".");
    EXPECT_EQ(folderOf("/name"), "/");
    EXPECT_EQ(folderOf("/a/b/name"), "/a/b");
#ifdef _WIN32
    EXPECT_EQ(folderOf("C:\\a\\name"), "C:\\a");
    EXPECT_EQ(folderOf("C:\\name"), "C:\\");
    EXPECT_EQ(folderOf("C:/a\\b/name"), "C:/a\\b");
    EXPECT_EQ(folderOf("C:name"), "C:");
    const char* variable = "LOCALAPPDATA";
    const std::string expected = dir.path() + "\\Tessarine";
#else
    const char* variable = "XDG_DATA_HOME";
    const std::string expected = dir.path() + "/tessarine";
#endif
    const std::string saved = std::getenv(variable) != nullptr ? std::getenv(variable) : "";
    test::setEnvironment(variable, dir.path());
    EXPECT_EQ(userDataFolder(), expected);
    test::setEnvironment(variable, saved);
}

#ifndef _WIN32 // hard links are written in place, which the Windows writer never does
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

#else
TESS_SKIPPED_ON_WINDOWS(ReplacingWriter, AnAbandonedWriteInPlaceLeavesTheFileAsItWas,
                        "the Windows writer always writes a new file and replaces the old one")
#endif

#ifndef _WIN32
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

#else
TESS_SKIPPED_ON_WINDOWS(ReplacingWriter, FileSizeLimitIsReportedAndUndone,
                        "Windows has no file-size limit for a process")
#endif

} // namespace
} // namespace tess
