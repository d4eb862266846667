#include "exchange/clipboard.h"
#include "exchange/exchange_test_support.h"
#include "exchange/scratch_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tess {
namespace {

using platform::Cursor;
using platform::MessageIcon;

class Clipboard : public ::testing::Test, protected test::ExchangeFixture {
  protected:
    platform::ScriptedPlatform::MessageBoxCall onlyBox() const
    {
        if (platform.messageBoxes.size() != 1) {
            ADD_FAILURE() << platform.messageBoxes.size() << " message boxes instead of one";
            return {};
        }
        return platform.messageBoxes.front();
    }

    // All sixteen entries.
    const Picture picture = test::pictureOf(8, 8, [](auto r, auto c) { return (r + 3 * c) % 16; });
};

TEST_F(Clipboard, ScratchFilesLiveInTheTempFolderOfTheDataFolder)
{
    EXPECT_EQ(scratchDirectory(platform), platform.systemDir + "/temp/");
    EXPECT_EQ(clipboardFilePath(platform), platform.systemDir + "/temp/Clipboard.BMP");
}

TEST_F(Clipboard, CopyThenPasteKeepsThePictureAndEnablesPaste)
{
    EXPECT_FALSE(pasteAvailable(platform));
    ASSERT_TRUE(copyToClipboard(context, picture));
    EXPECT_EQ(platform.clipboard, clipboardFilePath(platform));
    EXPECT_EQ(platform.cursors, (std::vector<Cursor>{Cursor::Wait, Cursor::Arrow}));
    EXPECT_EQ(test::readBytes(clipboardFilePath(platform)).size(), 246u);
    EXPECT_TRUE(pasteAvailable(platform));

    EXPECT_EQ(pasteFromClipboard(context, 8, 8, 16), picture);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(Clipboard, PasteInTwoColoursOfACopyInSixteenKeepsOnlyTheFirstTwoEntries)
{
    ASSERT_TRUE(copyToClipboard(context, picture));
    const std::optional<Picture> pasted = pasteFromClipboard(context, 8, 8, 2);
    ASSERT_TRUE(pasted.has_value());
    for (std::int32_t r = 0; r < 8; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            const std::uint8_t index = pasted->at(r, c);
            EXPECT_LT(index, 2);
            EXPECT_EQ(palette[index], nearestPaletteColour(palette, palette[picture.at(r, c)], 2));
        }
    }
}

// The paste takes the shape asked for: a copy of 8 rows lands in the bottom of 12.
TEST_F(Clipboard, APasteIntoATallerShapeAnchorsTheCopyAtTheBottomLeft)
{
    ASSERT_TRUE(copyToClipboard(context, picture));
    EXPECT_EQ(pasteFromClipboard(context, 12, 8, 16), test::pictureOf(12, 8, [&](auto r, auto c) {
                  return r < 4 ? 0 : picture.at(r - 4, c);
              }));
}

TEST_F(Clipboard, PasteAvailabilityComparesTheTextExactly)
{
    const std::string path = clipboardFilePath(platform);
    std::string upper = path;
    for (char& ch : upper) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    struct Case {
        std::optional<std::string> text;
        bool available;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {std::string(), false},
        {path, true},
        {upper, false},
        {path + "x", false},
        {path.substr(0, path.size() - 1), false},
        {path + std::string(1, '\0') + "anything after the end", true},
        {"some other text", false},
    };
    for (const Case& c : cases) {
        platform.clipboard = c.text;
        EXPECT_EQ(pasteAvailable(platform), c.available) << c.text.value_or("(no text)");
    }
}

TEST_F(Clipboard, OtherTextOnTheClipboardGraysTheMenuItemButThePasteButtonStillWorks)
{
    ASSERT_TRUE(copyToClipboard(context, picture));
    platform.clipboard = "text from another program";
    EXPECT_FALSE(pasteAvailable(platform));
    EXPECT_EQ(pasteFromClipboard(context, 8, 8, 16), picture);
}

TEST_F(Clipboard, ACopyInOneInstanceIsPastedInAnother)
{
    ASSERT_TRUE(copyToClipboard(context, picture));
    platform::ScriptedPlatform other;
    other.systemDir = platform.systemDir;
    other.clipboard = platform.clipboard; // the desktop clipboard is shared
    EXPECT_TRUE(pasteAvailable(other));
    ExchangeContext otherContext{other, palette, 7};
    EXPECT_EQ(pasteFromClipboard(otherContext, 8, 8, 16), picture);
}

// A clipboard that does not take the text is not a lack of memory: each failure says what it is.
TEST_F(Clipboard, AFailedClipboardIsReportedTruthfullyAfterTheCursorIsRestored)
{
    // The desktop's own copy of the text runs out of memory.
    struct OutOfMemoryClipboard : platform::ScriptedPlatform {
        bool setClipboardText(platform::WindowHandle, std::string_view) override
        {
            throw std::bad_alloc();
        }
    };
    OutOfMemoryClipboard outOfMemory;
    outOfMemory.systemDir = platform.systemDir;
    platform::ScriptedPlatform refusing;
    refusing.systemDir = platform.systemDir;
    refusing.clipboardFails = true;

    const struct {
        platform::ScriptedPlatform& platform;
        const char* text;
    } cases[] = {
        {refusing, "The clipboard did not accept the text."},
        {outOfMemory, "Not enough memory for copying."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExchangeContext failing{c.platform, palette, 42};
        EXPECT_FALSE(copyToClipboard(failing, picture));
        ASSERT_EQ(c.platform.messageBoxes.size(), 1u);
        const auto& box = c.platform.messageBoxes[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, "Copy error:");
        EXPECT_EQ(box.icon, MessageIcon::Error);
        EXPECT_EQ(box.owner, 42);
        EXPECT_EQ(c.platform.cursors, (std::vector<Cursor>{Cursor::Wait, Cursor::Arrow}));
        EXPECT_FALSE(c.platform.clipboard.has_value());
        // The clipboard file itself was written.
        EXPECT_TRUE(test::pathExists(clipboardFilePath(c.platform)));
    }
}

// Paste before anything was copied used to paint the tile from bytes nobody had set.
TEST_F(Clipboard, PasteBeforeAnyCopyGivesNothingAndSaysSo)
{
    EXPECT_FALSE(pasteFromClipboard(context, 8, 8, 16).has_value());
    const auto box = onlyBox();
    EXPECT_EQ(box.caption, "Paste error:");
    EXPECT_EQ(box.text, "Nothing has been copied yet.");
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.owner, 42);
}

TEST_F(Clipboard, ADamagedClipboardFileIsReportedAndGivesNothing)
{
    ASSERT_TRUE(copyToClipboard(context, picture));
    test::writeBytes(clipboardFilePath(platform), {'B', 'M', 0});
    EXPECT_FALSE(pasteFromClipboard(context, 8, 8, 16).has_value());
    EXPECT_EQ(onlyBox().caption, "Paste error:");
    EXPECT_EQ(onlyBox().text, "The file is too short to be a bitmap.");
}

TEST_F(Clipboard, TheScratchFolderIsCreatedForThisUserOnly)
{
    ASSERT_FALSE(test::pathExists(platform.systemDir));
    ASSERT_TRUE(copyToClipboard(context, picture));
    for (const std::string& folder : {platform.systemDir, platform.systemDir + "/temp"}) {
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
#ifndef _WIN32 // on Windows the folder is private by the security it inherits from the profile
        struct stat st {};
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << folder;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
        EXPECT_EQ(st.st_uid, ::geteuid()) << folder;
#endif
    }
}

// A scratch folder someone else could have prepared is never written to or read from: a link
// elsewhere, a plain file, a folder others may write into, a folder of another user.
TEST_F(Clipboard, AScratchFolderThatIsNotPrivateIsRefused)
{
    enum class Kind { Link, File, OpenToOthers, OtherOwner };
#ifndef _WIN32
    const Kind kinds[] = {Kind::Link, Kind::File, Kind::OpenToOthers, Kind::OtherOwner};
#else // links, permission bits and owners are POSIX's
    const Kind kinds[] = {Kind::File};
#endif
    for (const Kind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        test::TempDir data;
        platform.systemDir = data.path();
        const std::string temp = data.file("temp");
        const std::string elsewhere = data.file("elsewhere");
        std::filesystem::create_directory(elsewhere);
        switch (kind) {
        case Kind::File:
            test::writeBytes(temp, {1});
            break;
#ifndef _WIN32
        case Kind::Link:
            ASSERT_EQ(::symlink(elsewhere.c_str(), temp.c_str()), 0);
            break;
        case Kind::OpenToOthers:
            ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
            ASSERT_EQ(::chmod(temp.c_str(), 0777), 0);
            break;
        case Kind::OtherOwner:
            if (::geteuid() != 0) {
                continue; // only the superuser can give a folder away
            }
            ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
            ASSERT_EQ(::chown(temp.c_str(), 65534, 65534), 0);
            break;
#else
        default:
            break;
#endif
        }
        platform.messageBoxes.clear();
        platform.clipboard.reset();
        EXPECT_FALSE(prepareScratchDirectory(platform));
        EXPECT_FALSE(copyToClipboard(context, picture));
        EXPECT_EQ(onlyBox().caption, "Copy error:");
        EXPECT_FALSE(platform.clipboard.has_value());
        EXPECT_FALSE(test::pathExists(elsewhere + "/Clipboard.BMP"));

        platform.messageBoxes.clear();
        EXPECT_FALSE(pasteFromClipboard(context, 8, 8, 16).has_value());
        EXPECT_EQ(onlyBox().caption, "Paste error:");
    }
}

} // namespace
} // namespace tess
