// Saving keeps the file it saves: owner, group, permission bits, hard links and extended
// attributes, also where the folder takes no new file. The tests run as root, so the saver is
// another user in a child process.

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
#include <optional>
#include <string>
#include <vector>

// Owners, groups, permission bits, hard links and extended attributes are POSIX's; on Windows
// ReplaceFileW keeps a file's attributes and security, which the file system tests cover.
#ifndef _WIN32
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tess {
namespace {

using platform::ScriptedPlatform;

constexpr uid_t owner = 20001;  // the file's owner
constexpr uid_t saver = 20002;  // the user who saves it
constexpr gid_t shared = 20000; // a group both belong to
constexpr int cannotSwitchUser = 100;

std::vector<std::uint8_t> bytesOf(std::size_t size, std::uint8_t first)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i * 7);
    }
    return bytes;
}

using test::setContents;

std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// Runs `body` as the saver, a member of the shared group, in a child process.
int runAsSaver(const std::function<int()>& body)
{
    return test::runInChild([&] {
        const gid_t groups[] = {shared};
        if (::geteuid() != 0 || ::setgroups(1, groups) != 0 ||
            ::setresgid(saver, saver, saver) != 0 || ::setresuid(saver, saver, saver) != 0) {
            return cannotSwitchUser;
        }
        return body();
    });
}

// A folder tree under /tmp that other users may enter (the test run's home is private to root).
class SaveIdentity : public ::testing::Test {
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tessarine-identity.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base = pattern;
        ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
        folder = base + "/files";
        file = folder + "/game.rom";
        // The saver's own data folder, where a copy goes when the file's folder takes none.
        data = base + "/data";
        ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
        ASSERT_EQ(::chown(data.c_str(), saver, saver), 0);
    }
    void TearDown() override { std::filesystem::remove_all(base); }

    void makeFolder(mode_t mode, uid_t uid, gid_t gid)
    {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    }
    void makeFile(const std::vector<std::uint8_t>& bytes, mode_t mode, uid_t uid, gid_t gid)
    {
        test::writeBytes(file, bytes);
        ASSERT_EQ(::chown(file.c_str(), uid, gid), 0);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    }

    // Saves `bytes` over the file as the saver; the child's answer: 0 when the save reported
    // success with no box, 1 when it reported the save error, 2 for anything else.
    int saveAsSaver(const std::vector<std::uint8_t>& bytes, const std::string& dataFolder,
                    bool limitFileSize = false)
    {
        Document document;
        setContents(document, bytes);
        document.currentFileName = file;
        return runAsSaver([&] {
            if (limitFileSize) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{4096, 4096};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                    return 3;
                }
            }
            ScriptedPlatform platform;
            platform.systemDir = dataFolder;
            const SaveResult saved = saveFile(document, platform);
            if (saved.written && platform.messageBoxes.empty()) {
                return 0;
            }
            const bool reported = !saved.written && platform.messageBoxes.size() == 1 &&
                                  platform.messageBoxes[0].text == "Could not save file.";
            return reported ? 1 : 2;
        });
    }

    std::string base;
    std::string folder;
    std::string file;
    std::string data;
};

// Each case: who owns the folder and the file, with which bits. The saver may write the file in
// every case; a rename would have changed its owner, or could not be done at all.
struct IdentityCase {
    const char* description;
    mode_t folderMode;
    uid_t folderOwner;
    gid_t folderGroup;
    mode_t fileMode;
    uid_t fileOwner;
    gid_t fileGroup;
};

const IdentityCase identityCases[] = {
    {"another user's file in a folder of the shared group", 0775, 0, shared, 0664, owner, shared},
    {"another user's file in a sticky folder", 01777, 0, 0, 0666, owner, shared},
    {"a writable file in a folder that takes no new file", 0755, 0, 0, 0666, owner, shared},
    {"the saver's own file in a folder that takes no new file", 0755, 0, 0, 0640, saver, shared},
    {"the saver's own file with a group the saver is not in", 0777, 0, 0, 0666, saver, 0},
};

TEST_F(SaveIdentity, AnotherUsersFileKeepsItsOwnerGroupBitsAndInode)
{
    const auto oldBytes = bytesOf(3000, 1);
    const auto newBytes = bytesOf(5000, 2);
    for (const IdentityCase& c : identityCases) {
        SCOPED_TRACE(c.description);
        std::filesystem::remove_all(folder);
        makeFolder(c.folderMode, c.folderOwner, c.folderGroup);
        makeFile(oldBytes, c.fileMode, c.fileOwner, c.fileGroup);
        const struct stat before = statOf(file);

        const int code = saveAsSaver(newBytes, data);
        if (code == cannotSwitchUser) {
            GTEST_SKIP() << "cannot act as another user here";
        }
        EXPECT_EQ(code, 0);
        const struct stat after = statOf(file);
        EXPECT_EQ(test::readBytes(file), newBytes);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, c.fileOwner);
        EXPECT_EQ(after.st_gid, c.fileGroup);
        EXPECT_EQ(after.st_mode & 07777, c.fileMode);
        // The copy of the old contents is gone, beside the file and in the data folder.
        EXPECT_EQ(entries(folder), std::vector<std::string>{"game.rom"});
        EXPECT_TRUE(entries(data).empty());
    }
}

TEST_F(SaveIdentity, AFailedWriteInPlacePutsTheOldContentsBack)
{
    const auto oldBytes = bytesOf(3000, 3);
    for (const IdentityCase& c : identityCases) {
        SCOPED_TRACE(c.description);
        std::filesystem::remove_all(folder);
        makeFolder(c.folderMode, c.folderOwner, c.folderGroup);
        makeFile(oldBytes, c.fileMode, c.fileOwner, c.fileGroup);

        // The new contents pass the file-size limit, so the write stops part of the way.
        const int code = saveAsSaver(bytesOf(64 * 1024, 4), data, true);
        if (code == cannotSwitchUser) {
            GTEST_SKIP() << "cannot act as another user here";
        }
        EXPECT_EQ(code, 1);
        EXPECT_EQ(test::readBytes(file), oldBytes);
        EXPECT_EQ(statOf(file).st_uid, c.fileOwner);
        EXPECT_EQ(entries(folder), std::vector<std::string>{"game.rom"});
        EXPECT_TRUE(entries(data).empty());
    }
}

// Writing in place is only safe with a copy of the old contents: with no place for one, the save
// is refused and the file stays as it was.
TEST_F(SaveIdentity, AFileThatCannotBeCopiedFirstIsNotWrittenInPlace)
{
    makeFolder(0755, 0, 0);
    const auto oldBytes = bytesOf(100, 5);
    makeFile(oldBytes, 0666, owner, shared);
    const std::string unusable = base + "/root-only/data"; // the saver cannot make it
    ASSERT_EQ(::mkdir((base + "/root-only").c_str(), 0755), 0);

    const int code = saveAsSaver(bytesOf(200, 6), unusable);
    if (code == cannotSwitchUser) {
        GTEST_SKIP() << "cannot act as another user here";
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(test::readBytes(file), oldBytes);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"game.rom"});
}

// The saver's own file in its own folder is still replaced in one step by a rename, so it is
// never seen half written: a new inode takes the old one's place.
TEST_F(SaveIdentity, APlainFileIsStillReplacedByRename)
{
    makeFolder(0755, saver, saver);
    makeFile(bytesOf(100, 7), 0644, saver, saver);
    const ino_t before = statOf(file).st_ino;
    const auto newBytes = bytesOf(300, 8);
    const int code = saveAsSaver(newBytes, data);
    if (code == cannotSwitchUser) {
        GTEST_SKIP() << "cannot act as another user here";
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(test::readBytes(file), newBytes);
    EXPECT_NE(statOf(file).st_ino, before);
    EXPECT_EQ(statOf(file).st_uid, saver);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"game.rom"});
}

TEST_F(SaveIdentity, HardLinksStayLinked)
{
    makeFolder(0755, 0, 0);
    makeFile(bytesOf(100, 9), 0644, 0, 0);
    const std::string other = folder + "/other-name.rom";
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);

    Document document;
    ScriptedPlatform platform;
    platform.systemDir = data;
    const auto newBytes = bytesOf(4000, 10);
    setContents(document, newBytes);
    document.currentFileName = file;
    EXPECT_TRUE(saveFile(document, platform).written);
    EXPECT_EQ(test::readBytes(other), newBytes);
    EXPECT_EQ(statOf(file).st_ino, statOf(other).st_ino);
    EXPECT_EQ(statOf(file).st_nlink, 2u);
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"game.rom", "other-name.rom"}));
}

// An access list is itself an extended attribute, so both kinds are checked the same way.
std::vector<char> accessList()
{
    std::vector<char> out;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            out.push_back(static_cast<char>(value >> (8 * i)));
        }
    };
    put(2, 4); // the version of the attribute's layout
    const std::uint32_t none = 0xFFFFFFFF;
    const struct {
        std::uint16_t tag;
        std::uint16_t perm;
        std::uint32_t id;
    } entriesOfList[] = {
        {0x01, 6, none}, {0x02, 6, saver}, {0x04, 4, none}, {0x10, 6, none}, {0x20, 4, none}};
    for (const auto& e : entriesOfList) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return out;
}

std::optional<std::vector<char>> attribute(const std::string& path, const char* name)
{
    std::vector<char> value(4096);
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (n < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(n));
    return value;
}

TEST_F(SaveIdentity, ExtendedAttributesAndAccessListsStay)
{
    struct Case {
        const char* name;
        std::vector<char> value;
    };
    const std::string text = "kept";
    const Case cases[] = {
        {"user.tessarine.origin", std::vector<char>(text.begin(), text.end())},
        {"system.posix_acl_access", accessList()},
    };
    makeFolder(0755, 0, 0);
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFile(bytesOf(100, 11), 0644, 0, 0);
        if (::setxattr(file.c_str(), c.name, c.value.data(), c.value.size(), 0) != 0) {
            continue; // this file system does not keep that kind
        }
        ++checked;
        const mode_t mode = statOf(file).st_mode & 07777;
        for (const bool asOwner : {true, false}) {
            const auto newBytes = bytesOf(700, asOwner ? 12 : 13);
            if (asOwner) {
                Document document;
                ScriptedPlatform platform;
                setContents(document, newBytes);
                document.currentFileName = file;
                EXPECT_TRUE(saveFile(document, platform).written);
            } else {
                // The access list lets the saver write the root-owned file.
                if (std::string(c.name) != "system.posix_acl_access") {
                    continue;
                }
                const int code = saveAsSaver(newBytes, data);
                if (code == cannotSwitchUser) {
                    GTEST_SKIP() << "cannot act as another user here";
                }
                EXPECT_EQ(code, 0);
            }
            EXPECT_EQ(test::readBytes(file), newBytes);
            EXPECT_EQ(attribute(file, c.name), c.value);
            EXPECT_EQ(statOf(file).st_mode & 07777, mode);
            EXPECT_EQ(statOf(file).st_uid, 0u);
        }
        ::unlink(file.c_str());
    }
    if (checked == 0) {
        GTEST_SKIP() << "this file system keeps no extended attributes";
    }
}

} // namespace
} // namespace tess
#else
TESS_SKIPPED_ON_WINDOWS(SaveIdentity, OwnerGroupModeLinksAndAttributesAreKept,
                        "owners, permission bits, hard links and extended attributes are POSIX's")
#endif
