#include "exchange/clipboard.h"
#include "exchange/exchange_test_support.h"
#include "exchange/png_image.h"
#include "exchange/png_test_support.h"
#include "exchange/scratch_files.h"
#include "exchange/tile_png.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <span>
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
    ASSERT_TRUE(copyToClipboard(context, picture, 16));
    EXPECT_EQ(platform.clipboard, clipboardFilePath(platform));
    EXPECT_EQ(platform.cursors, (std::vector<Cursor>{Cursor::Wait, Cursor::Arrow}));
    EXPECT_EQ(test::readBytes(clipboardFilePath(platform)).size(), 246u);
    EXPECT_TRUE(pasteAvailable(platform));

    EXPECT_EQ(pasteFromClipboard(context, 8, 8, 16).picture, picture);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

// Other programs paste the picture; it is an indexed PNG of the format's colours, as Export
// writes it.
TEST_F(Clipboard, CopyPutsTheTileBesideThePathAsAnIndexedPng)
{
    const Picture four = test::pictureOf(8, 12, [](auto r, auto c) { return (r * c) % 4; });
    ASSERT_TRUE(copyToClipboard(context, four, 4));
    EXPECT_EQ(platform.clipboard, clipboardFilePath(platform));
    ASSERT_TRUE(platform.clipboardImage.has_value());
    EXPECT_EQ(platform.clipboardImage, encodeTilePng(four, palette, 4));
    std::string error;
    const auto image = readPngBytes(*platform.clipboardImage, error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_TRUE(image->indexed);
    EXPECT_EQ(image->width, 12);
    EXPECT_EQ(image->height, 8);
    EXPECT_EQ(image->palette.size(), 4u);
    EXPECT_EQ(image->indices, std::vector<std::uint8_t>(four.data(), four.data() + 96));
}

// A picture from another program: by colour into the format, when no path of ours is there.
TEST_F(Clipboard, PasteTakesAnotherProgramsPictureByColour)
{
    // Colours near entries 5 and 9, as a paint program might hold them.
    const test::PngLayout rgb{
        8, 8, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, {}, [](std::uint32_t x, std::uint32_t) {
            return x < 4 ? std::vector<unsigned>{250, 2, 3} : std::vector<unsigned>{250, 250, 10};
        }};
    const Picture expected = test::pictureOf(8, 8, [](auto, auto c) { return c < 4 ? 5 : 9; });
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>("a caption beside it")}) {
        platform.clipboard = text;
        platform.clipboardImage = test::pngOf(rgb);
        EXPECT_TRUE(pasteAvailable(platform));
        EXPECT_EQ(pasteFromClipboard(context, 8, 8, 16).picture, expected);
    }
    // An indexed picture too goes by its colours, not by indices that mean nothing here.
    test::PngLayout indexed = rgb;
    indexed.colourType = PNG_COLOR_TYPE_PALETTE;
    indexed.palette = {{250, 250, 10}, {250, 2, 3}};
    indexed.samples = [](std::uint32_t x, std::uint32_t) {
        return std::vector<unsigned>{x < 4 ? 1u : 0u};
    };
    platform.clipboardImage = test::pngOf(indexed);
    EXPECT_EQ(pasteFromClipboard(context, 8, 8, 16).picture, expected);
    EXPECT_TRUE(platform.messageBoxes.empty());
    // No scratch folder was needed for it.
    EXPECT_FALSE(test::pathExists(platform.systemDir));
}

// Colours the format lacks take the nearest entry, and the paste counts those pixels for the
// status line; exact colours and our own copies count none.
TEST_F(Clipboard, PasteCountsThePixelsMappedToTheNearestColour)
{
    const Colour five = entryColour(palette, 5);
    struct Case {
        int exactColumns; // columns 0 .. exactColumns - 1 hold entry 5's own colour
        std::int32_t mapped;
        const char* note;
    };
    const Case cases[] = {
        {8, 0, ""},
        {5, 24, "Paste: 24 pixels mapped to the nearest colours"},
        {0, 64, "Paste: 64 pixels mapped to the nearest colours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exactColumns);
        const test::PngLayout rgb{8,
                                  8,
                                  PNG_COLOR_TYPE_RGB,
                                  8,
                                  false,
                                  {},
                                  {},
                                  {},
                                  {},
                                  [&](std::uint32_t x, std::uint32_t) {
                                      const unsigned red = redOf(five);
                                      // One step off in red is still nearest to entry 5, but not
                                      // its colour.
                                      return std::vector<unsigned>{
                                          static_cast<int>(x) < c.exactColumns ? red
                                          : red > 0                            ? red - 1
                                                                               : 1,
                                          greenOf(five), blueOf(five)};
                                  }};
        platform.clipboard.reset();
        platform.clipboardImage = test::pngOf(rgb);
        const Pasted pasted = pasteFromClipboard(context, 8, 8, 16);
        EXPECT_EQ(pasted.picture, Picture(8, 8, 5));
        EXPECT_EQ(pasted.mappedPixels, c.mapped);
        EXPECT_EQ(mappedPixelsNote(pasted.mappedPixels), c.note);
    }
    EXPECT_EQ(mappedPixelsNote(1), "Paste: 1 pixel mapped to the nearest colours");

    ASSERT_TRUE(copyToClipboard(context, picture, 16));
    EXPECT_EQ(pasteFromClipboard(context, 8, 8, 16).mappedPixels, 0);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

// Our own copy comes back exact in any format through the clipboard file, even when another
// instance's picture (of the same path) is offered beside it.
TEST_F(Clipboard, APathOfOursWinsOverThePictureBesideIt)
{
    ASSERT_TRUE(copyToClipboard(context, picture, 16));
    platform.clipboardImage = encodeTilePng(Picture(8, 8, 3), palette, 16);
    EXPECT_EQ(pasteFromClipboard(context, 8, 8, 16).picture, picture);
}

TEST_F(Clipboard, APictureThatIsNotTakenIsReportedAndGivesNothing)
{
    const Picture tall(12, 8, 1);
    struct Case {
        std::vector<std::uint8_t> image;
        const char* text;
    };
    const Case cases[] = {
        {*encodeTilePng(tall, palette, 16), "The picture is 8 x 12 pixels; the tile is 8 x 8."},
        {{'G', 'I', 'F', '8', '9', 'a'}, "The picture is not a PNG image."},
        {test::readBytes(test::exchangeFixture("png", "malformed/translucent_palette.png")),
         "Pixel x 5, y 0 is #FF0000 with alpha 128; a tile's pixels are opaque, so the picture "
         "is not taken."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform.messageBoxes.clear();
        platform.clipboard.reset();
        platform.clipboardImage = c.image;
        EXPECT_FALSE(pasteFromClipboard(context, 8, 8, 16).picture.has_value());
        EXPECT_EQ(onlyBox().text, c.text);
        EXPECT_EQ(onlyBox().caption, "Paste error:");
        EXPECT_EQ(onlyBox().owner, 42);
    }

    // The desktop says it has a picture but cannot give it.
    struct Unreadable : platform::ScriptedPlatform {
        bool clipboardHasImage() override { return true; }
        std::optional<std::vector<std::uint8_t>> clipboardImagePng() override
        {
            return std::nullopt;
        }
    } unreadable;
    unreadable.systemDir = platform.systemDir;
    ExchangeContext other{unreadable, palette, 42};
    EXPECT_FALSE(pasteFromClipboard(other, 8, 8, 16).picture.has_value());
    ASSERT_EQ(unreadable.messageBoxes.size(), 1u);
    EXPECT_EQ(unreadable.messageBoxes[0].text, "The picture on the clipboard could not be read.");
}

TEST_F(Clipboard, PasteInTwoColoursOfACopyInSixteenKeepsOnlyTheFirstTwoEntries)
{
    ASSERT_TRUE(copyToClipboard(context, picture, 16));
    const std::optional<Picture> pasted = pasteFromClipboard(context, 8, 8, 2).picture;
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
    ASSERT_TRUE(copyToClipboard(context, picture, 16));
    EXPECT_EQ(
        pasteFromClipboard(context, 12, 8, 16).picture,
        test::pictureOf(12, 8, [&](auto r, auto c) { return r < 4 ? 0 : picture.at(r - 4, c); }));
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
        // A picture beside any text, or alone, can always be pasted.
        platform.clipboardImage = std::vector<std::uint8_t>{1};
        EXPECT_TRUE(pasteAvailable(platform)) << c.text.value_or("(no text)");
        platform.clipboardImage.reset();
    }
}

TEST_F(Clipboard, OtherTextOnTheClipboardGraysTheMenuItemButThePasteButtonStillWorks)
{
    ASSERT_TRUE(copyToClipboard(context, picture, 16));
    // Another program's text takes our whole offer away, the picture with it.
    platform.clipboard = "text from another program";
    platform.clipboardImage.reset();
    EXPECT_FALSE(pasteAvailable(platform));
    EXPECT_EQ(pasteFromClipboard(context, 8, 8, 16).picture, picture);
}

TEST_F(Clipboard, ACopyInOneInstanceIsPastedInAnother)
{
    ASSERT_TRUE(copyToClipboard(context, picture, 16));
    platform::ScriptedPlatform other;
    other.systemDir = platform.systemDir;
    other.clipboard = platform.clipboard; // the desktop clipboard is shared
    EXPECT_TRUE(pasteAvailable(other));
    ExchangeContext otherContext{other, palette, 7};
    EXPECT_EQ(pasteFromClipboard(otherContext, 8, 8, 16).picture, picture);
}

// A clipboard that does not take the text is not a lack of memory: each failure says what it is.
TEST_F(Clipboard, AFailedClipboardIsReportedTruthfullyAfterTheCursorIsRestored)
{
    // The desktop's own copy of the text runs out of memory.
    struct OutOfMemoryClipboard : platform::ScriptedPlatform {
        bool setClipboardTextAndImage(platform::WindowHandle, std::string_view,
                                      std::span<const std::uint8_t>) override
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
        EXPECT_FALSE(copyToClipboard(failing, picture, 16));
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
    EXPECT_FALSE(pasteFromClipboard(context, 8, 8, 16).picture.has_value());
    const auto box = onlyBox();
    EXPECT_EQ(box.caption, "Paste error:");
    EXPECT_EQ(box.text, "Nothing has been copied yet.");
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.owner, 42);
}

TEST_F(Clipboard, ADamagedClipboardFileIsReportedAndGivesNothing)
{
    ASSERT_TRUE(copyToClipboard(context, picture, 16));
    test::writeBytes(clipboardFilePath(platform), {'B', 'M', 0});
    EXPECT_FALSE(pasteFromClipboard(context, 8, 8, 16).picture.has_value());
    EXPECT_EQ(onlyBox().caption, "Paste error:");
    EXPECT_EQ(onlyBox().text, "The file is too short to be a bitmap.");
}

TEST_F(Clipboard, TheScratchFolderIsCreatedForThisUserOnly)
{
    ASSERT_FALSE(test::pathExists(platform.systemDir));
    ASSERT_TRUE(copyToClipboard(context, picture, 16));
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
        EXPECT_FALSE(copyToClipboard(context, picture, 16));
        EXPECT_EQ(onlyBox().caption, "Copy error:");
        EXPECT_FALSE(platform.clipboard.has_value());
        EXPECT_FALSE(test::pathExists(elsewhere + "/Clipboard.BMP"));

        platform.messageBoxes.clear();
        EXPECT_FALSE(pasteFromClipboard(context, 8, 8, 16).picture.has_value());
        EXPECT_EQ(onlyBox().caption, "Paste error:");
    }
}

} // namespace
} // namespace tess
