// Opening a file that a killed save left half written in place: the whole copy of its old
// contents is offered back, Yes puts it back and opens that, No opens the file as it is and keeps
// the copy for the next time.

#include "document/rom_file.h"

#include "platform/scripted/scripted_platform.h"
#include "rom_bytes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess {
namespace {

using platform::DialogResult;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::ScriptedPlatform;
using test::pattern;

std::uint64_t inodeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return static_cast<std::uint64_t>(st.st_ino);
}

// A hard-linked file as a writer killed part of the way through writing it in place leaves it:
// new bytes at its start, and the finished copy of its old contents beside it (or in the data
// folder, where the copy goes when the file's folder takes no new file).
class InterruptedSaveTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        file = dir.file("game.sfc");
        data = dir.file("data");
        ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
        platform.systemDir = data;
        test::writeBytes(file, oldBytes);
        ASSERT_EQ(::link(file.c_str(), dir.file("link.sfc").c_str()), 0);
        inode = inodeOf(file);
        mixed = oldBytes;
        std::fill(mixed.begin(), mixed.begin() + 3000, 0xEE);
        test::writeBytes(file, mixed); // in place: the link sees it too
    }

    std::string leaveCopy(const std::string& folder, const std::vector<std::uint8_t>& bytes,
                          const char* tail = "abcdef")
    {
        const std::string copy =
            folder + "/.game.sfc.tessarine-old-4000000-" + std::to_string(inode) + "-" + tail;
        test::writeBytes(copy, bytes);
        return copy;
    }

    std::vector<std::uint8_t> loaded() const
    {
        return {document.rom.data(), document.rom.data() + document.rom.size()};
    }

    bool askedAbout(std::size_t box, const std::string& copy) const
    {
        if (platform.messageBoxes.size() <= box) {
            return false;
        }
        const auto& b = platform.messageBoxes[box];
        return b.caption == "Notice:" && b.buttons == MessageButtons::YesNo &&
               b.icon == MessageIcon::Question &&
               b.text.find("\n" + copy + "\n") != std::string::npos;
    }

    test::TempDir dir;
    std::string file;
    std::string data;
    std::uint64_t inode = 0;
    const std::vector<std::uint8_t> oldBytes = pattern(10'000, 1);
    std::vector<std::uint8_t> mixed;
    ScriptedPlatform platform;
    Document document;
};

TEST_F(InterruptedSaveTest, YesPutsTheOldContentsBackKeepingTheFileAndOpensThem)
{
    for (const bool inData : {false, true}) {
        SCOPED_TRACE(inData ? "copy in the data folder" : "copy beside the file");
        test::writeBytes(file, mixed);
        platform.messageBoxes.clear();
        const std::string copy = leaveCopy(inData ? data : dir.path(), oldBytes);
        platform.messageBoxAnswers.push_back(DialogResult::Yes);

        ASSERT_TRUE(loadFile(document, platform, file));
        ASSERT_EQ(platform.messageBoxes.size(), 1u);
        EXPECT_TRUE(askedAbout(0, copy)) << platform.messageBoxes[0].text;
        EXPECT_EQ(loaded(), oldBytes);
        EXPECT_EQ(test::readBytes(file), oldBytes);
        EXPECT_EQ(test::readBytes(dir.file("link.sfc")), oldBytes);
        EXPECT_EQ(inodeOf(file), inode);
        EXPECT_FALSE(test::pathExists(copy));
        EXPECT_EQ(test::namesIn(dir.path()),
                  (std::vector<std::string>{"data", "game.sfc", "link.sfc"}));
        EXPECT_TRUE(test::namesIn(data).empty());
    }
}

TEST_F(InterruptedSaveTest, NoOpensTheFileAsItIsAndAsksAgainNextTime)
{
    const std::string copy = leaveCopy(dir.path(), oldBytes);
    platform.messageBoxAnswers.push_back(DialogResult::No);
    ASSERT_TRUE(loadFile(document, platform, file));
    EXPECT_TRUE(askedAbout(0, copy));
    EXPECT_EQ(loaded(), mixed);
    EXPECT_EQ(test::readBytes(copy), oldBytes);

    // Saving the file does not take the copy away either.
    document.currentFileName = file;
    EXPECT_TRUE(saveFile(document, platform).written);
    EXPECT_EQ(test::readBytes(copy), oldBytes);

    platform.messageBoxAnswers.push_back(DialogResult::Yes);
    ASSERT_TRUE(loadFile(document, platform, file));
    EXPECT_TRUE(askedAbout(1, copy));
    EXPECT_EQ(loaded(), oldBytes);
    EXPECT_FALSE(test::pathExists(copy));
}

// Nothing to ask: a copy of what the file holds now goes quietly, and so does a copy that was
// never finished; a copy made of another file of the same name stays and is not offered.
TEST_F(InterruptedSaveTest, OnlyAWholeCopyOfOtherBytesIsOffered)
{
    const std::string same = leaveCopy(dir.path(), mixed);
    const std::string unfinished =
        dir.file(".game.sfc.tessarine-part-4000000-" + std::to_string(inode) + "-abcdef");
    test::writeBytes(unfinished, pattern(4000, 2));
    const std::string another =
        dir.file(".game.sfc.tessarine-old-4000000-" + std::to_string(inode + 1) + "-abcdef");
    test::writeBytes(another, oldBytes);

    ASSERT_TRUE(loadFile(document, platform, file));
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_EQ(loaded(), mixed);
    EXPECT_FALSE(test::pathExists(same));
    EXPECT_FALSE(test::pathExists(unfinished));
    EXPECT_TRUE(test::pathExists(another));
}

// A file kept in the data folder itself: its copy is found there once, and asked about once.
TEST_F(InterruptedSaveTest, AFileInTheDataFolderIsAskedAboutOnce)
{
    platform.systemDir = dir.path();
    const std::string copy = leaveCopy(dir.path(), oldBytes);
    platform.messageBoxAnswers.push_back(DialogResult::No);
    platform.messageBoxAnswers.push_back(DialogResult::No);
    ASSERT_TRUE(loadFile(document, platform, file));
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_TRUE(askedAbout(0, copy));
}

// Two copies (two saves killed in a row, the first copy declined): the older is asked about
// first, as the last version known whole; once one is put back the other is not asked about
// until the next open.
TEST_F(InterruptedSaveTest, TheOldestCopyIsOfferedFirst)
{
    const std::string newer = leaveCopy(dir.path(), pattern(9000, 3), "newerA");
    const std::string older = leaveCopy(data, oldBytes, "olderB");
    const timespec early[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, older.c_str(), early, 0), 0);
    platform.messageBoxAnswers.push_back(DialogResult::Yes);
    ASSERT_TRUE(loadFile(document, platform, file));
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_TRUE(askedAbout(0, older));
    EXPECT_EQ(loaded(), oldBytes);
    EXPECT_TRUE(test::pathExists(newer));

    platform.messageBoxAnswers.push_back(DialogResult::No);
    ASSERT_TRUE(loadFile(document, platform, file));
    EXPECT_TRUE(askedAbout(1, newer));
    EXPECT_EQ(loaded(), oldBytes);
}

} // namespace
} // namespace tess
#else
TESS_SKIPPED_ON_WINDOWS(InterruptedSaveTest, AWholeCopyOfTheOldContentsIsOfferedBack,
                        "the Windows writer never writes in place, so it leaves no such copy")
#endif
