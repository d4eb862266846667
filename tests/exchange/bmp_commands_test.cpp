/*
 * Tests the editor's bitmap export and import commands against a scripted platform. Each test
 * first queues file-dialog answers (and, for some, filter choices) that stand in for the user,
 * then runs a command. It then checks the dialog requests that were recorded, the files on disk
 * and any message boxes shown. Export picks BMP or PNG by the ending of the final name, import
 * picks the reader by the file's first bytes, and every rejected import or failed export shows
 * exactly one error box and gives no result.
 */
#include "exchange/bmp_commands.h"
#include "exchange/exchange_test_support.h"
#include "exchange/png_image.h"
#include "exchange/tile_bmp.h"
#include "exchange/tile_png.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

using platform::MessageIcon;
using platform::FileDialogFlag::FileMustExist;
using platform::FileDialogFlag::HideReadOnly;
using platform::FileDialogFlag::OverwritePrompt;

// Joins a gtest fixture with the exchange fixture, which supplies the platform, context, home
// folder and palette used below; each test gets a fresh one. The picture's index is (r + 2c) mod
// 16; for example row 1, column 3 gives 7. Since r + 2c runs from 0 to 21, all 16 indices occur.
class BmpCommands : public ::testing::Test, protected test::ExchangeFixture {
  protected:
    // The editor's picture.
    const Picture picture = test::pictureOf(8, 8, [](auto r, auto c) { return (r + 2 * c) % 16; });
};

TEST(BmpExtension, TheLastFourCharactersDecide)
{
    // Only a ".bmp" ending, in any letter case, is kept. A ".bmp" inside a folder name, "BMP"
    // without its dot, ".bm" and ".txt" all get ".bmp" appended, and an empty name becomes just
    // the extension.
    const std::pair<std::string, std::string> cases[] = {
        {"tiles", "tiles.bmp"},
        {"tiles.BMP", "tiles.BMP"},
        {"tiles.bmp", "tiles.bmp"},
        {"tiles.bMp", "tiles.bMp"},
        {"tiles.txt", "tiles.txt.bmp"},
        {"tiles.bm", "tiles.bm.bmp"},
        {"/a/b.bmp/c", "/a/b.bmp/c.bmp"},
        {".BMP", ".BMP"},
        {"BMP", "BMP.bmp"},
        {"", ".bmp"},
    };
    for (const auto& [chosen, written] : cases) {
        EXPECT_EQ(withBmpExtension(chosen), written) << chosen;
    }
    // A name that already fills the 260-character buffer still gets its extension whole.
    const std::string long259(259, 'x');
    // 259 characters plus ".bmp" gives 263, so nothing is cut at 260.
    EXPECT_EQ(withBmpExtension(long259), long259 + ".bmp");
}

TEST_F(BmpCommands, ExportAsksWithTheSaveDialogAndWritesTheChosenName)
{
    // An answer with no extension. The expected 246-byte file is a 54-byte header plus 8 x 8
    // pixels x 3 bytes = 192.
    platform.fileDialogAnswers.push_back(home.file("tiles"));
    EXPECT_TRUE(exportCommand(context, picture, 16));
    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    const auto& call = platform.fileDialogs[0];
    EXPECT_TRUE(call.save);
    // Every command test expects owner 42, whichever dialog or box it checks.
    EXPECT_EQ(call.request.owner, 42);
    EXPECT_EQ(call.request.title, "Export Bitmap As");
    ASSERT_EQ(call.request.filters.size(), 2u);
    EXPECT_EQ(call.request.filters[0].description, "Bitmap Files (*.BMP)");
    EXPECT_EQ(call.request.filters[0].pattern, "*.BMP");
    EXPECT_EQ(call.request.filters[1].description, "PNG image (*.png)");
    EXPECT_EQ(call.request.filters[1].pattern, "*.png");
    EXPECT_EQ(call.request.filterIndex, 0); // the first, bitmaps
    EXPECT_EQ(call.request.flags, OverwritePrompt | HideReadOnly);
    EXPECT_EQ(call.request.maxPathLength, 260);
    // The dialog adds the extension itself, so its overwrite question sees "tiles.bmp".
    EXPECT_EQ(call.request.defaultExtension, "bmp");
    EXPECT_EQ(test::readBytes(home.file("tiles.bmp")).size(), 246u);
    EXPECT_TRUE(platform.messageBoxes.empty());

    // An upper-case ending counts as the extension, so no second ".bmp" is added.
    platform.fileDialogAnswers.push_back(home.file("tiles.BMP"));
    EXPECT_TRUE(exportCommand(context, picture, 16));
    EXPECT_TRUE(test::pathExists(home.file("tiles.BMP")));
    EXPECT_FALSE(test::pathExists(home.file("tiles.BMP.bmp")));
}

TEST_F(BmpCommands, ExportToANameOfTheFullBufferLengthKeepsTheWholeName)
{
    // The home path plus a slash, padded with 'n' to exactly 259 characters. That is the same
    // length the extension test uses, checked here through a real export.
    std::string chosen = home.path() + "/";
    chosen += std::string(259 - chosen.size(), 'n');
    ASSERT_EQ(chosen.size(), 259u);
    platform.fileDialogAnswers.push_back(chosen);
    EXPECT_TRUE(exportCommand(context, picture, 16));
    // The written name is 263 characters long, which shows the command does not clip it to the
    // dialog's 260-character limit.
    EXPECT_TRUE(test::pathExists(chosen + ".bmp"));
}

TEST_F(BmpCommands, CancelledDialogsDoNothing)
{
    // With no answer queued, the fake dialog is cancelled. Export returns false and import returns
    // nothing, yet both dialogs were opened.
    EXPECT_FALSE(exportCommand(context, picture, 16));
    EXPECT_FALSE(importCommand(context, 8, 8, 16).has_value());
    EXPECT_EQ(platform.fileDialogs.size(), 2u);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(BmpCommands, AnExportThatCannotBeWrittenIsReported)
{
    // The folder "missing" does not exist, so the write fails and a single error box is the only
    // result.
    platform.fileDialogAnswers.push_back(home.file("missing/tiles"));
    EXPECT_FALSE(exportCommand(context, picture, 16));
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].caption, "Export error:");
    EXPECT_EQ(platform.messageBoxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(platform.messageBoxes[0].owner, 42);
}

TEST_F(BmpCommands, ImportAsksWithTheOpenDialogAndGivesTheFilesPicture)
{
    const Picture source = test::pictureOf(8, 8, [](auto r, auto c) { return (3 * r + c) % 16; });
    // Writes a second picture, (3r + c) mod 16, with the fixture's palette. Reading it back at the
    // same 8 x 8 shape with 16 colours must give it back exactly.
    ASSERT_TRUE(exportBmp(source, palette, home.file("in.bmp")));

    platform.fileDialogAnswers.push_back(home.file("in.bmp"));
    EXPECT_EQ(importCommand(context, 8, 8, 16), source);
    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    const auto& call = platform.fileDialogs[0];
    EXPECT_FALSE(call.save);
    EXPECT_EQ(call.request.owner, 42);
    EXPECT_EQ(call.request.title, "Import Bitmap File");
    ASSERT_EQ(call.request.filters.size(), 2u);
    EXPECT_EQ(call.request.filters[0].description, "Bitmap Files (*.BMP)");
    EXPECT_EQ(call.request.filters[0].pattern, "*.BMP");
    EXPECT_EQ(call.request.filters[1].description, "PNG image (*.png)");
    EXPECT_EQ(call.request.filters[1].pattern, "*.png");
    EXPECT_EQ(call.request.filterIndex, 0); // the first, bitmaps
    EXPECT_EQ(call.request.flags, FileMustExist | HideReadOnly);
    EXPECT_TRUE(platform.messageBoxes.empty());

    // The shape and the colour count asked for: the file's bottom rows into 12, in 2 colours.
    platform.fileDialogAnswers.push_back(home.file("in.bmp"));
    // The expected picture comes from takenIn with the same rows, columns, palette and colour
    // count, so this checks that the command passes its arguments through unchanged.
    const std::optional<Picture> tall = importCommand(context, 12, 8, 2);
    ASSERT_TRUE(tall.has_value());
    EXPECT_EQ(*tall, takenIn(source, 12, 8, palette, 2));
}

// The type is the name's: a PNG when it ends in ".png", which a plain name gets while the PNG
// filter is chosen; a BMP otherwise, as ever.
TEST_F(BmpCommands, ExportWritesAPngOfTheFormatsColoursForAPngName)
{
    struct Case {
        const char* typed;
        int filter; // 0: the dialog's own choice; else counted from 1
        const char* written;
        bool png;
    };
    // Filter 2 is the PNG entry and filter 1 the bitmap entry, counted from 1. With 0, the dialog
    // keeps its default filter index 0, the bitmaps.
    const Case cases[] = {
        {"plain", 2, "plain.png", true},
        {"plain", 1, "plain.bmp", false},
        {"plain", 0, "plain.bmp", false},
        {"upper.PNG", 1, "upper.PNG", true},
        {"named.png", 2, "named.png", true},
        {"named.bmp", 2, "named.bmp", false},
        // A name with an extension of its own gets no filter's: it becomes a BMP, as before.
        {"tile.v2", 2, "tile.v2.bmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A choice is queued only when a filter is named, so that case 0 sees the dialog's own
        // default.
        if (c.filter > 0) {
            platform.fileDialogFilters.push_back(c.filter);
        }
        platform.fileDialogAnswers.push_back(home.file(c.typed));
        ASSERT_TRUE(exportCommand(context, picture, 16));
        const std::string written = home.file(c.written);
        ASSERT_TRUE(test::pathExists(written));
        // The file's type must match its ending, not the filter alone. For example, "named.bmp"
        // chosen under the PNG filter is still written as a BMP.
        EXPECT_EQ(isPngFile(written), c.png);
    }
    // Only the format's colours go into the palette: four for a 2-bit format.
    const Picture four = test::pictureOf(8, 8, [](auto r, auto c) { return (r + c) % 4; });
    platform.fileDialogAnswers.push_back(home.file("four.png"));
    ASSERT_TRUE(exportCommand(context, four, 4));
    std::string error;
    const auto image = readPngFile(home.file("four.png"), error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_TRUE(image->indexed);
    EXPECT_EQ(image->palette.size(), 4u);
    EXPECT_EQ(importPng(home.file("four.png"), 8, 8, 4, palette).picture, four);
    EXPECT_TRUE(platform.messageBoxes.empty());

    // A ".png" name in a folder that does not exist: the failure text names PNG, while the caption
    // is the same as for a bitmap.
    platform.fileDialogAnswers.push_back(home.file("missing/tile.png"));
    EXPECT_FALSE(exportCommand(context, picture, 16));
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text, "The PNG file could not be written.");
    EXPECT_EQ(platform.messageBoxes[0].caption, "Export error:");
}

// What a file is, its first bytes tell, not its name: a PNG named .bmp is still read as a PNG.
TEST_F(BmpCommands, ImportReadsAPngByItsSignatureKeepingItsIndices)
{
    // A PNG under a ".bmp" name: import must still give back the exact indices.
    ASSERT_TRUE(exportPng(picture, palette, 16, home.file("really_png.bmp")));
    platform.fileDialogAnswers.push_back(home.file("really_png.bmp"));
    EXPECT_EQ(importCommand(context, 8, 8, 16), picture);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(BmpCommands, APngThatIsNotTakenIsReportedAndGivesNothing)
{
    // Twelve rows by eight columns, where every pixel of row r has index r mod 16, so the rows
    // hold indices 0 to 11.
    const Picture tall = test::pictureOf(12, 8, [](auto r, auto) { return r % 16; });
    ASSERT_TRUE(exportPng(tall, palette, 16, home.file("tall.png")));
    struct Case {
        std::string path;
        std::int32_t rows;
        int colourCount;
        const char* text;
    };
    // Asking for 8 rows rejects the 8 x 12 picture by its size. Asking for 12 rows with 4 colours
    // fails at row 4, the first row whose index (4) reaches the colour count, at its first pixel x
    // 0. The third case is a fixture whose pixel data ends early.
    const Case cases[] = {
        {home.file("tall.png"), 8, 16, "The picture is 8 x 12 pixels; the tile is 8 x 8."},
        {home.file("tall.png"), 12, 4,
         "Pixel x 0, y 4 uses palette index 4, but the format has only 4 colours."},
        {test::exchangeFixture("png", "malformed/truncated_pixels.png"), 8, 16,
         "The PNG file is cut short."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so the one-box check counts only this case's message.
        platform.messageBoxes.clear();
        platform.fileDialogAnswers.push_back(c.path);
        EXPECT_FALSE(importCommand(context, c.rows, 8, c.colourCount).has_value());
        ASSERT_EQ(platform.messageBoxes.size(), 1u);
        EXPECT_EQ(platform.messageBoxes[0].text, c.text);
        EXPECT_EQ(platform.messageBoxes[0].caption, "Import error:");
        EXPECT_EQ(platform.messageBoxes[0].icon, MessageIcon::Error);
        EXPECT_EQ(platform.messageBoxes[0].owner, 42);
    }
}

// Used to paint the tile black without a word; now nothing comes back and the user is told.
TEST_F(BmpCommands, AFileThatIsNotTakenIsReportedAndGivesNothing)
{
    // An 8-bit file, a zero-width file and a name this test never creates: each one fails at a
    // different stage of reading.
    for (const std::string& chosen :
         {test::exchangeFixture("malformed", "depth_8.bmp"),
          test::exchangeFixture("malformed", "zero_width.bmp"), home.file("unreadable.bmp")}) {
        platform.messageBoxes.clear();
        platform.fileDialogAnswers.push_back(chosen);
        EXPECT_FALSE(importCommand(context, 8, 8, 16).has_value());
        ASSERT_EQ(platform.messageBoxes.size(), 1u) << chosen;
        const auto& box = platform.messageBoxes[0];
        EXPECT_EQ(box.caption, "Import error:");
        EXPECT_EQ(box.icon, MessageIcon::Error);
        EXPECT_EQ(box.owner, 42);
        EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(box.text.back(), '.');
    }
    // The 8-bit file wrote its header dump to the error log in the data folder.
    EXPECT_EQ(platform.errorLogPath(), platform.systemDir + "/errorlog.txt");
    // Of the three inputs, only the wrong-depth file writes the header dump, so the depth line
    // must come from depth_8.bmp.
    EXPECT_NE(test::readText(platform.errorLogPath()).find("Bits per pixel: 8"), std::string::npos);
}

} // namespace
} // namespace tess
