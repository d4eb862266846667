// The round trip an artist makes: a tile exported as an indexed PNG, changed in a paint program,
// imported and inserted back; and pictures on the clipboard for and from other programs.

#include "app/current_format.h"
#include "exchange/png_image.h"
#include "exchange/tile_png.h"
#include "view_fixture.h"

#include <string>
#include <vector>

namespace tess::test {
namespace {

namespace B = resources::MainControl;
namespace C = resources::Command;

// A file open in the SNES 2-bit format (4 colours, 16 bytes a tile), tile (4, 4) in the editor.
class PngExchangeTest : public ViewTest {
  protected:
    void SetUp() override
    {
        openWith(counting(8192));
        chooseFormat(1);
        ASSERT_EQ(currentFormat(app).colourCount, 4);
        click(100, 100);
        command(B::extract);
        platform.messageBoxes.clear();
    }

    std::vector<std::uint8_t> fileBytes() const
    {
        return {app.document.rom.data(), app.document.rom.data() + fileSize(app.document)};
    }
    const Picture& editorPicture() const { return app.main.editor->picture(); }

    // Exports through the dialog with the PNG filter chosen and a plain name typed.
    std::string exportAsPng(const std::string& name)
    {
        platform.fileDialogFilters.push_back(2);
        platform.fileDialogAnswers.push_back(dir.file(name));
        command(C::exportBmp);
        return dir.file(name + ".png");
    }

    void importFile(const std::string& picture)
    {
        platform.fileDialogAnswers.push_back(picture);
        command(B::importBmp);
    }
};

// A paint program's change to one pixel: the file's own palette kept, index at x, y replaced.
void changePixel(const std::string& path, std::int32_t x, std::int32_t y, std::uint8_t index)
{
    std::string error;
    std::optional<PngImage> image = readPngFile(path, error);
    ASSERT_TRUE(image.has_value()) << error;
    ASSERT_TRUE(image->indexed);
    image->indices[image->at(x, y)] = index;
    std::vector<Colour> colours;
    for (const Rgba entry : image->palette) {
        colours.push_back(entry & 0x00FFFFFFu);
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(writeIndexedPng(
        image->width, image->height, colours,
        [&](std::int32_t row) { return image->indices.data() + image->at(0, row); },
        [&](const std::uint8_t* data, std::size_t length) {
            bytes.insert(bytes.end(), data, data + length);
            return true;
        },
        error))
        << error;
    writeBytes(path, bytes);
}

TEST_F(PngExchangeTest, ExportedChangedImportedAndInsertedChangesExactlyThatPixelsBits)
{
    const std::string png = exportAsPng("tile");
    std::string error;
    const auto exported = readPngFile(png, error);
    ASSERT_TRUE(exported.has_value()) << error;
    EXPECT_EQ(exported->width, 8);
    EXPECT_EQ(exported->height, 8);
    EXPECT_EQ(exported->palette.size(), 4u); // the format's colours, no more
    EXPECT_EQ(exported->indices,
              std::vector<std::uint8_t>(editorPicture().data(), editorPicture().data() + 64));

    // Pixel x 3, y 5 gets another of the four colours.
    const Picture before = editorPicture();
    const std::uint8_t changed = static_cast<std::uint8_t>((before.at(5, 3) + 1) % 4);
    changePixel(png, 3, 5, changed);
    command(C::clear);
    importFile(png);
    Picture expected = before;
    expected.set(5, 3, changed);
    EXPECT_EQ(editorPicture(), expected);
    EXPECT_TRUE(platform.messageBoxes.empty());

    // Insert: the tile's row 5 is bytes 10 (plane 0) and 11 (plane 1); x 3 is bit 4 of each.
    const std::vector<std::uint8_t> opened = fileBytes();
    const std::int32_t tile = view().selectedTile()->startOffset;
    command(B::insert);
    std::vector<std::uint8_t> wanted = opened;
    const auto setBit = [](std::uint8_t& byte, bool on) {
        byte = static_cast<std::uint8_t>(on ? byte | 0x10 : byte & ~0x10);
    };
    setBit(wanted[static_cast<std::size_t>(tile + 10)], (changed & 1) != 0);
    setBit(wanted[static_cast<std::size_t>(tile + 11)], (changed & 2) != 0);
    EXPECT_NE(wanted, opened);
    EXPECT_EQ(fileBytes(), wanted);
}

TEST_F(PngExchangeTest, TallTilesGoOutTallAndAPictureOfAnotherSizeChangesNothing)
{
    platform.comboSetSelection(window, B::tileSizeCombo, 1); // 8x12
    command(B::tileSizeCombo, platform::Notify::SelectionChange);
    command(B::extract);
    ASSERT_EQ(app.main.editor->rows(), 12);
    const std::string tall = exportAsPng("tall");
    std::string error;
    const auto image = readPngFile(tall, error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->height, 12);

    // Back to 8x8: the 12-row picture is refused, and neither the editor nor the history moves.
    platform.comboSetSelection(window, B::tileSizeCombo, 0);
    command(B::tileSizeCombo, platform::Notify::SelectionChange);
    command(B::extract);
    const Picture shown = editorPicture();
    const bool couldUndo = app.history.canUndo();
    const auto steps = app.history.stepCount();
    importFile(tall);
    EXPECT_EQ(editorPicture(), shown);
    EXPECT_EQ(app.history.canUndo(), couldUndo);
    EXPECT_EQ(app.history.stepCount(), steps);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text, "The picture is 8 x 12 pixels; the tile is 8 x 8.");
    EXPECT_EQ(platform.messageBoxes[0].caption, "Import error:");
}

// A .png file that holds no PNG is refused in PNG's words; a .bmp one keeps the bitmap's.
TEST_F(PngExchangeTest, AFileThatIsNoPictureIsRefusedInTheWordsOfItsName)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* text;
    };
    const char* notPng = "The file is not a PNG image: it does not start with the PNG signature.";
    const Case cases[] = {
        {"empty.png", {}, notPng},
        {"garbage.PNG", std::vector<std::uint8_t>(100, 0x5A), notPng},
        {"empty.bmp", {}, "The file is too short to be a bitmap."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messageBoxes.clear();
        const Picture shown = editorPicture();
        writeBytes(dir.file(c.name), c.bytes);
        importFile(dir.file(c.name));
        ASSERT_EQ(platform.messageBoxes.size(), 1u);
        EXPECT_EQ(platform.messageBoxes[0].text, c.text);
        EXPECT_EQ(platform.messageBoxes[0].caption, "Import error:");
        EXPECT_EQ(editorPicture(), shown);
    }
}

TEST_F(PngExchangeTest, CopyOffersTheTileToOtherProgramsAndPasteTakesTheirs)
{
    command(B::copy);
    ASSERT_TRUE(platform.clipboardImage.has_value());
    std::string error;
    const auto offered = readPngBytes(*platform.clipboardImage, error);
    ASSERT_TRUE(offered.has_value()) << error;
    EXPECT_TRUE(offered->indexed);
    EXPECT_EQ(offered->palette.size(), 4u);
    EXPECT_EQ(offered->indices,
              std::vector<std::uint8_t>(editorPicture().data(), editorPicture().data() + 64));

    // Another program's picture (of other colours in another order) replaces the offer.
    Palette others;
    for (const int entry : {3, 0, 2, 1}) {
        others.append(app.palette[entry]);
    }
    Picture theirs(8, 8);
    for (std::int32_t r = 0; r < 8; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            theirs.set(r, c, static_cast<std::uint8_t>((r + c) % 4));
        }
    }
    const Picture copied = editorPicture();
    platform.clipboard.reset();
    platform.clipboardImage = encodeTilePng(theirs, others, 4);
    openPopup(resources::MenuIndex::edit);
    EXPECT_TRUE(enabled(C::paste));
    EXPECT_TRUE(platform.pressKey(window, 'V', platform::KeyModifier::Control));
    // Their colours are ours in another order: the picture comes in by colour.
    const std::uint8_t ours[4] = {3, 0, 2, 1};
    for (std::int32_t r = 0; r < 8; ++r) {
        for (std::int32_t c = 0; c < 8; ++c) {
            ASSERT_EQ(editorPicture().at(r, c), ours[theirs.at(r, c)]) << r << "," << c;
        }
    }
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_EQ(status().rfind("Offset ", 0), 0u) << "every colour was ours: no note";
    // One step of the history, as every paste.
    EXPECT_TRUE(platform.pressKey(window, 'Z', platform::KeyModifier::Control));
    EXPECT_EQ(editorPicture(), copied);
}

// Colours of another program's picture that the format lacks take the nearest; the status line
// says how many pixels did.
TEST_F(PngExchangeTest, PasteOfColoursOutsideThePaletteSaysHowManyPixelsWereMapped)
{
    // Entries 0 to 3, the last one a shade off.
    Palette theirs;
    for (int entry = 0; entry < 3; ++entry) {
        theirs.append(app.palette[entry]);
    }
    theirs.append(app.palette[3] ^ 0x000001);
    Picture picture(8, 8, 1);
    for (std::int32_t c = 0; c < 7; ++c) {
        picture.set(2, c, 3); // seven pixels of the off shade
    }
    picture.set(5, 5, 2);
    platform.clipboard.reset();
    platform.clipboardImage = encodeTilePng(picture, theirs, 4);
    EXPECT_TRUE(platform.pressKey(window, 'V', platform::KeyModifier::Control));
    EXPECT_EQ(editorPicture(), picture) << "the off shade is nearest to entry 3";
    EXPECT_EQ(status(), "Paste: 7 pixels mapped to the nearest colours");
    EXPECT_TRUE(platform.messageBoxes.empty());
}

} // namespace
} // namespace tess::test
