#include "exchange/clipboard.h"
#include "exchange/exchange_test_support.h"
#include "exchange/scratch_files.h"
#include "exchange/tile_bmp.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <new>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tess {
namespace {

using platform::Cursor;
using platform::MessageIcon;

class Clipboard : public ::testing::Test, protected test::ExchangeFixture {
  protected:
    Clipboard()
    {
        tile.build(8, 8, 10, 10, 1.07, 15, palette[0]);
        paintAllSixteen(tile);
    }

    void paintAllSixteen(Tile& t) const
    {
        for (std::int32_t r = 0; r < t.rows(); ++r) {
            for (std::int32_t c = 0; c < t.columns(); ++c) {
                t.cell(r, c).colour = palette[(r + 3 * c) % 16];
            }
        }
    }

    Colour shownAt(std::int32_t r, std::int32_t c) const
    {
        const PixelCell& cell = tile.cell(r, c);
        return surface.colourAt(cell.left + 1, cell.top + 1);
    }

    platform::ScriptedPlatform::MessageBoxCall onlyBox() const
    {
        if (platform.messageBoxes.size() != 1) {
            ADD_FAILURE() << platform.messageBoxes.size() << " message boxes instead of one";
            return {};
        }
        return platform.messageBoxes.front();
    }

    Tile tile;
};

TEST_F(Clipboard, ScratchFilesLiveInTheTempFolderOfTheDataFolder)
{
    EXPECT_EQ(scratchDirectory(platform), platform.systemDir + "/temp/");
    EXPECT_EQ(clipboardFilePath(platform), platform.systemDir + "/temp/Clipboard.BMP");
    EXPECT_EQ(transferFilePath(platform), platform.systemDir + "/temp/Kernel.DAT");
}

TEST_F(Clipboard, CopyThenPasteKeepsTheTileAndEnablesPaste)
{
    const auto before = test::tileColours(tile);
    EXPECT_FALSE(pasteAvailable(platform));
    ASSERT_TRUE(copyToClipboard(context, tile));
    EXPECT_EQ(platform.clipboard, clipboardFilePath(platform));
    EXPECT_EQ(platform.cursors, (std::vector<Cursor>{Cursor::Wait, Cursor::Arrow}));
    EXPECT_EQ(test::readBytes(clipboardFilePath(platform)).size(), 246u);
    EXPECT_TRUE(pasteAvailable(platform));

    ASSERT_TRUE(pasteFromClipboard(context, tile, 16));
    EXPECT_EQ(test::tileColours(tile), before);
    EXPECT_EQ(shownAt(7, 7), tile.cell(7, 7).colour);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(Clipboard, CutClearsAndDrawsTheTileAndPasteBringsItBack)
{
    const auto before = test::tileColours(tile);
    ASSERT_TRUE(cutToClipboard(context, tile));
    for (std::int32_t r = 0; r < 8; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            EXPECT_EQ(tile.cell(r, c).colour, palette[0]);
            EXPECT_EQ(shownAt(r, c), palette[0]);
        }
    }
    ASSERT_TRUE(pasteFromClipboard(context, tile, 16));
    EXPECT_EQ(test::tileColours(tile), before);
    EXPECT_EQ(shownAt(0, 1), before[1]);
}

TEST_F(Clipboard, PasteInTwoColoursOfACopyInSixteenKeepsOnlyTheFirstTwoEntries)
{
    ASSERT_TRUE(copyToClipboard(context, tile));
    Tile original;
    original.build(8, 8, 0, 0, 1.0, 1, palette[0]);
    paintAllSixteen(original);
    ASSERT_TRUE(pasteFromClipboard(context, tile, 2));
    for (std::int32_t r = 0; r < 8; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            EXPECT_EQ(tile.cell(r, c).colour,
                      nearestPaletteColour(palette, original.cell(r, c).colour, 2));
            EXPECT_TRUE(tile.cell(r, c).colour == palette[0] ||
                        tile.cell(r, c).colour == palette[1]);
        }
    }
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
    const auto before = test::tileColours(tile);
    ASSERT_TRUE(copyToClipboard(context, tile));
    platform.clipboard = "text from another program";
    EXPECT_FALSE(pasteAvailable(platform));
    tile.clear(context.target(), palette);
    ASSERT_TRUE(pasteFromClipboard(context, tile, 16));
    EXPECT_EQ(test::tileColours(tile), before);
}

TEST_F(Clipboard, ACopyInOneInstanceIsPastedInAnother)
{
    const auto before = test::tileColours(tile);
    ASSERT_TRUE(copyToClipboard(context, tile));
    platform::ScriptedPlatform other;
    other.systemDir = platform.systemDir;
    other.clipboard = platform.clipboard; // the desktop clipboard is shared
    EXPECT_TRUE(pasteAvailable(other));
    platform::Surface otherSurface(300, 300, platform::dialogBackground);
    ExchangeContext otherContext{other, palette, 7, otherSurface};
    Tile otherTile;
    otherTile.build(8, 8, 10, 10, 1.07, 15, palette[0]);
    ASSERT_TRUE(pasteFromClipboard(otherContext, otherTile, 16));
    EXPECT_EQ(test::tileColours(otherTile), before);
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
        ExchangeContext failing{c.platform, palette, 42, surface};
        EXPECT_FALSE(copyToClipboard(failing, tile));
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
TEST_F(Clipboard, PasteBeforeAnyCopyKeepsTheTileAndSaysSo)
{
    const auto before = test::tileColours(tile);
    EXPECT_FALSE(pasteFromClipboard(context, tile, 16));
    EXPECT_EQ(test::tileColours(tile), before);
    const auto box = onlyBox();
    EXPECT_EQ(box.caption, "Paste error:");
    EXPECT_EQ(box.text, "Nothing has been copied yet.");
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.owner, 42);
    EXPECT_EQ(shownAt(0, 0), platform::dialogBackground);
}

TEST_F(Clipboard, ADamagedClipboardFileIsReportedAndTheTileStays)
{
    ASSERT_TRUE(copyToClipboard(context, tile));
    test::writeBytes(clipboardFilePath(platform), {'B', 'M', 0});
    tile.cell(0, 0).colour = palette[9];
    EXPECT_FALSE(pasteFromClipboard(context, tile, 16));
    EXPECT_EQ(tile.cell(0, 0).colour, palette[9]);
    EXPECT_EQ(onlyBox().caption, "Paste error:");
    EXPECT_EQ(onlyBox().text, "The file is too short to be a bitmap.");
}

TEST_F(Clipboard, TheScratchFolderIsCreatedForThisUserOnly)
{
    ASSERT_FALSE(test::pathExists(platform.systemDir));
    ASSERT_TRUE(copyToClipboard(context, tile));
    for (const std::string& folder : {platform.systemDir, platform.systemDir + "/temp"}) {
        struct stat st {};
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << folder;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
        EXPECT_EQ(st.st_uid, ::geteuid()) << folder;
    }
}

// A scratch folder someone else could have prepared is never written to or read from: a link
// elsewhere, a plain file, a folder others may write into, a folder of another user.
TEST_F(Clipboard, AScratchFolderThatIsNotPrivateIsRefused)
{
    enum class Kind { Link, File, OpenToOthers, OtherOwner };
    for (const Kind kind : {Kind::Link, Kind::File, Kind::OpenToOthers, Kind::OtherOwner}) {
        SCOPED_TRACE(static_cast<int>(kind));
        test::TempDir data;
        platform.systemDir = data.path();
        const std::string temp = data.file("temp");
        const std::string elsewhere = data.file("elsewhere");
        ::mkdir(elsewhere.c_str(), 0700);
        switch (kind) {
        case Kind::Link:
            ASSERT_EQ(::symlink(elsewhere.c_str(), temp.c_str()), 0);
            break;
        case Kind::File:
            test::writeBytes(temp, {1});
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
        }
        platform.messageBoxes.clear();
        platform.clipboard.reset();
        EXPECT_FALSE(prepareScratchDirectory(platform));
        EXPECT_FALSE(copyToClipboard(context, tile));
        EXPECT_EQ(onlyBox().caption, "Copy error:");
        EXPECT_FALSE(platform.clipboard.has_value());
        EXPECT_FALSE(test::pathExists(elsewhere + "/Clipboard.BMP"));

        platform.messageBoxes.clear();
        const auto before = test::tileColours(tile);
        EXPECT_FALSE(pasteFromClipboard(context, tile, 16));
        EXPECT_EQ(onlyBox().caption, "Paste error:");
        EXPECT_EQ(test::tileColours(tile), before);

        Tile destination;
        destination.build(8, 8, 0, 0, 1.0, 1, palette[4]);
        EXPECT_FALSE(transferTile(context, tile, destination, 16));
        EXPECT_FALSE(test::pathExists(elsewhere + "/Kernel.DAT"));
        for (const Colour colour : test::tileColours(destination)) {
            EXPECT_EQ(colour, palette[4]);
        }
    }
}

// Cut must not clear the tile when the copy did not happen: the picture would be lost.
TEST_F(Clipboard, ACutThatCannotCopyKeepsTheTile)
{
    test::TempDir data;
    platform.systemDir = data.path();
    test::writeBytes(data.file("temp"), {1});
    const auto before = test::tileColours(tile);
    EXPECT_FALSE(cutToClipboard(context, tile));
    EXPECT_EQ(test::tileColours(tile), before);
}

TEST_F(Clipboard, TransferGivesTheDestinationTheSourcesPictureAnchoredBottomLeft)
{
    Tile tall;
    tall.build(12, 8, 0, 0, 1.0, 3, palette[6]);
    ASSERT_TRUE(transferTile(context, tile, tall, 16));
    for (std::int32_t r = 0; r < 12; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            EXPECT_EQ(tall.cell(r, c).colour, r < 4 ? palette[0] : tile.cell(r - 4, c).colour);
        }
    }
    // The destination keeps its own shape and place.
    EXPECT_EQ(tall.rows(), 12);
    EXPECT_EQ(tall.cellSize, 3);
    EXPECT_TRUE(test::pathExists(transferFilePath(platform)));
}

// When the transfer file cannot be written, the older transfer file must not be read instead.
TEST_F(Clipboard, ATransferWhoseSaveFailsLeavesTheDestinationAlone)
{
    Tile stale;
    stale.build(8, 8, 0, 0, 1.0, 1, palette[12]);
    ASSERT_TRUE(saveToScratch(context, stale));

    Tile destination;
    destination.build(8, 8, 0, 0, 1.0, 1, palette[4]);
    {
        const test::FileSizeLimit limit(100); // the new transfer file stops half-way
        EXPECT_FALSE(transferTile(context, tile, destination, 16));
    }
    for (const Colour colour : test::tileColours(destination)) {
        EXPECT_EQ(colour, palette[4]);
    }
    // The older transfer file is whole and untouched.
    EXPECT_EQ(test::readBytes(transferFilePath(platform)).size(), 246u);
}

TEST_F(Clipboard, ALoadWithoutATransferFileLeavesTheTileAlone)
{
    Tile destination;
    destination.build(8, 8, 0, 0, 1.0, 1, palette[4]);
    EXPECT_FALSE(loadFromScratch(context, destination, 16));
    for (const Colour colour : test::tileColours(destination)) {
        EXPECT_EQ(colour, palette[4]);
    }
    EXPECT_TRUE(platform.messageBoxes.empty());
}

} // namespace
} // namespace tess
