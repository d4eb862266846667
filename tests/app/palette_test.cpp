// The palette as the user meets it: loading palette files, the Palette window's rows and picks,
// colours read from the open file, saving, and the palette each file was last seen in.

#include "app/palette_commands.h"
#include "exchange/scratch_files.h"
#include "exchange/tile_bmp.h"
#include "tiles/palette_files.h"
#include "view_fixture.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tess::test {
namespace {

namespace C = resources::Command;
namespace D = resources::DialogControl;
using platform::DialogResult;

// A CGRAM dump of 256 colours, all different: entry i is red i % 32, green i / 32, blue 31 - i %
// 32 (as 15-bit channels).
std::vector<std::uint8_t> cgramDump()
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i) {
        const int word = i % 32 | (i / 32) << 5 | (31 - i % 32) << 10;
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return bytes;
}

Colour cgramEntry(int i)
{
    return colourFromBgr555(
        static_cast<std::uint16_t>(i % 32 | (i / 32) << 5 | (31 - i % 32) << 10));
}

std::vector<std::uint8_t> textBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

class PaletteTest : public ViewTest {
  protected:
    void SetUp() override
    {
        // Every tile byte 0xF0: in 2 colours the left half of each row is entry 1, the right
        // half entry 0.
        std::vector<std::uint8_t> bytes(512 + 4096, 0xF0);
        openWith(bytes);
        ASSERT_TRUE(app.document.fileLoaded);
    }

    // Loads a palette file through the File menu's command, its bytes written first.
    void load(const std::vector<std::uint8_t>& bytes, const std::string& name = "colours.pal")
    {
        const std::string file = dir.file(name);
        writeBytes(file, bytes);
        platform.fileDialogAnswers.push_back(file);
        command(C::loadPalette);
    }

    platform::WindowHandle paletteWindow() const { return app.palettes.window; }
    void openPaletteWindow()
    {
        if (!app.palettes.windowShown) {
            ASSERT_TRUE(platform.pressKey(window, 0x76 /* F7 */, platform::KeyModifier::None));
        }
        ASSERT_TRUE(app.palettes.windowShown);
    }
    // A press on entry `entry` of the Palette window with either button.
    void pick(int entry, bool left = true)
    {
        openPaletteWindow();
        platform.sendMessage(paletteWindow(),
                             Message::mouse(left ? Type::LButtonDown : Type::RButtonDown,
                                            8 + entry % 16 * 16 + 8, 8 + entry / 16 * 16 + 8));
    }
    // What the view shows in the middle of pixel (r, c) of tile (0, 0).
    Colour viewColour(int r, int c)
    {
        const CellBounds& cell = view().tileAt(0, 0)->cell(r, c);
        return surface().colourAt(cell.left + 1, cell.top + 1);
    }
    // A left-button paint of editor pixel (r, c), press and release.
    void paintEditor(int r, int c)
    {
        const CellBounds& cell = app.main.editor->cell(r, c);
        mouse(Type::LButtonDown, cell.left + 2, cell.top + 2);
        mouse(Type::LButtonUp, cell.left + 2, cell.top + 2);
    }
    std::vector<std::uint8_t> fileBytes() const
    {
        const RomBuffer& rom = app.document.rom;
        return {rom.data(), rom.data() + rom.size()};
    }
    // The preferences remember `source` as the open file's palette, as a hand-edited or damaged
    // preferences file would.
    void rememberSource(const std::string& source)
    {
        auto& key = storedKey();
        key["iPaletteCount"] = {true, "", 1};
        key["PaletteFile1"] = {false, fullPathOf(path), 0};
        key["PaletteSource1"] = {false, source, 0};
        key["iPaletteRow1"] = {true, "", 0};
        key["iPaletteQuarter1"] = {true, "", 0};
    }
    // Ends the program and starts a new one on the same preferences with the file, as a user
    // who opens it again another day.
    void reopen()
    {
        platform.destroyWindow(window);
        app.~Application();
        new (&app) Application(platform);
        answerHeader();
        start(path);
    }
};

TEST_F(PaletteTest, EachKindLoadsIntoTheEntriesAndRecoloursTheViewButNotTheFile)
{
    struct Case {
        const char* name;
        const char* fileName;
        std::vector<std::uint8_t> bytes;
        std::vector<Colour> first; // entries 0, 1, ...
        const char* status;
    };
    const Case cases[] = {
        {"JASC",
         "a.pal",
         textBytes("JASC-PAL\r\n0100\r\n2\r\n0 0 0\r\n10 200 30\r\n"),
         {rgb(0, 0, 0), rgb(10, 200, 30)},
         "JASC palette, 2 colours"},
        {"GIMP",
         "b.gpl",
         textBytes("GIMP Palette\nName: x\n#\n1 2 3 first\n200 100 50 second\n"),
         {rgb(1, 2, 3), rgb(200, 100, 50)},
         "GIMP palette, 2 colours"},
        {"CGRAM",
         "c.bin",
         cgramDump(),
         {cgramEntry(0), cgramEntry(1)},
         "SNES CGRAM dump, 256 colours"},
    };
    const std::vector<std::uint8_t> before = fileBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messageBoxes.clear();
        load(c.bytes, c.fileName);
        EXPECT_TRUE(platform.messageBoxes.empty());
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(app.palettes.entries[static_cast<int>(i)], c.first[i]) << i;
            EXPECT_EQ(app.palette[static_cast<int>(i)], c.first[i]) << i;
        }
        // Entries the file lacks keep the default colours.
        EXPECT_EQ(app.palettes.entries[255],
                  c.bytes.size() == 512 ? cgramEntry(255) : defaultPaletteColour(255));
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(viewColour(0, 0), c.first[1]); // the left half is entry 1
        EXPECT_EQ(viewColour(0, 7), c.first[0]);
        EXPECT_EQ(app.main.palettePanel->swatches()[1].colour, c.first[1]);
    }
    EXPECT_EQ(fileBytes(), before);
    EXPECT_FALSE(app.document.fileModified);
}

// The filter offers every extension the readers take; a GIMP palette of more than 256 colours
// loads its first 256 and the status line says how many were left out.
TEST_F(PaletteTest, TheFilterListsEveryKindAndALongGimpPaletteLoadsItsFirst256)
{
    std::string named = "GIMP Palette\nName: Named Colors\n#\n";
    for (int i = 0; i < 448; ++i) {
        named += std::to_string(i % 256) + " " + std::to_string(i / 256) + " 9\tcolour\n";
    }
    load(textBytes(named), "Named_Colors.gpl");
    ASSERT_FALSE(platform.fileDialogs.empty());
    const auto& filters = platform.fileDialogs.back().request.filters;
    ASSERT_FALSE(filters.empty());
    EXPECT_EQ(filters[0].description, "Palettes (*.pal;*.gpl;*.act;*.bin;*.cgr;*.cgram)");
    EXPECT_EQ(filters[0].pattern, "*.pal;*.gpl;*.act;*.bin;*.cgr;*.cgram");
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_EQ(status(), "GIMP palette, 256 colours; 192 more left out (a palette has at most 256)");
    EXPECT_EQ(app.palettes.entries[255], rgb(255, 0, 9));
    EXPECT_EQ(app.palettes.source.fileKind, PaletteKind::Gimp);
    // It opens again in the same colours, with no note.
    reopen();
    EXPECT_EQ(app.palettes.entries[255], rgb(255, 0, 9));
    EXPECT_EQ(status().rfind("Offset", 0), 0u) << status();
}

#ifndef _WIN32
// Ctrl+L on what cannot be read as a palette file says why.
TEST_F(PaletteTest, APaletteFileThatCannotBeReadIsRefusedWithTheReason)
{
    const std::string fifo = dir.file("pipe.pal");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = dir.file("large.pal");
    writeBytes(large, std::vector<std::uint8_t>((1 << 20) + 1, ' '));
    struct Case {
        std::string path;
        const char* text;
    };
    const char* notPlain =
        "The palette file could not be read: it is a folder, a device or a pipe, not a plain file.";
    const Case cases[] = {
        {fifo, notPlain},
        {"/dev/null", notPlain},
        {dir.path(), notPlain},
        {large,
         "The palette file could not be read: it is larger than 1 MiB, too large for a palette."},
        {"/proc/self/maps", "The palette file could not be read: it could not be read whole (it "
                            "changed while it was read, or it holds more than its size says)."},
        {dir.file("missing.pal"), "The palette file could not be read: there is no such file."},
    };
    const Palette before = app.palettes.entries;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform.messageBoxes.clear();
        platform.fileDialogAnswers.push_back(c.path);
        ASSERT_TRUE(platform.pressKey(window, 'L', platform::KeyModifier::Control));
        ASSERT_EQ(platform.messageBoxes.size(), 1u);
        EXPECT_EQ(platform.messageBoxes[0].text, c.text);
        EXPECT_EQ(platform.messageBoxes[0].caption, "Palette error:");
        EXPECT_EQ(app.palettes.entries[0], before[0]);
    }
}
#else
TESS_SKIPPED_ON_WINDOWS_F(PaletteTest, APaletteFileThatCannotBeReadIsRefusedWithTheReason,
                          "Windows has no FIFOs, /dev/null or /proc")
#endif

TEST_F(PaletteTest, ASizeOfTwoKindsAsksWhichAndCancelChangesNothing)
{
    // 96 bytes: 32 RGB colours or 48 CGRAM words.
    std::vector<std::uint8_t> bytes(96);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 5);
    }
    const Palette before = app.palettes.entries;

    platform.messageBoxAnswers.push_back(DialogResult::Cancel);
    load(bytes);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_NE(platform.messageBoxes[0].text.find("96 bytes"), std::string::npos);
    EXPECT_EQ(app.palettes.entries[1], before[1]);

    platform.messageBoxAnswers.push_back(DialogResult::No); // CGRAM
    load(bytes);
    EXPECT_EQ(status(), "SNES CGRAM dump, 48 colours");
    EXPECT_EQ(app.palettes.entries[1], colourFromBgr555(static_cast<std::uint16_t>(10 | 15 << 8)));

    platform.messageBoxAnswers.push_back(DialogResult::Yes); // RGB
    load(bytes);
    EXPECT_EQ(status(), "raw RGB palette, 32 colours");
    EXPECT_EQ(app.palettes.entries[1], rgb(15, 20, 25));
}

TEST_F(PaletteTest, AFileThatIsNoPaletteIsRefusedWithAMessageAndChangesNothing)
{
    load(textBytes("JASC-PAL\r\n0100\r\n2\r\n0 0 0\r\n10 200 30\r\n"));
    const Palette before = app.palettes.entries;
    const std::string statusBefore = status();
    for (const auto& bytes : {textBytes("JASC-PAL\r\n0100\r\n3\r\n0 0 0\r\n"),
                              std::vector<std::uint8_t>(7, 1), std::vector<std::uint8_t>()}) {
        platform.messageBoxes.clear();
        load(bytes, "bad.pal");
        ASSERT_EQ(platform.messageBoxes.size(), 1u);
        EXPECT_EQ(platform.messageBoxes[0].caption, "Palette error:");
        EXPECT_EQ(platform.messageBoxes[0].icon, platform::MessageIcon::Error);
        EXPECT_EQ(app.palettes.entries[1], before[1]);
        EXPECT_EQ(app.palettes.source.path, fullPathOf(dir.file("colours.pal")));
    }
    EXPECT_EQ(status(), statusBefore);
}

TEST_F(PaletteTest, PickingAnEntryChoosesItsRowAndTheButtonsColour)
{
    load(cgramDump(), "all.bin");
    struct Case {
        const char* name;
        int format; // combo index
        int entry;
        bool left;
        PaletteChoice choice; // afterwards
        int index;            // the button's painting index afterwards
        int firstShown;       // the entry index 0 draws with
    };
    const Case cases[] = {
        // 2 colours: groups of 4 within the row; entry 37 is index 1 of group 1 of row 2.
        {"2 colours", 0, 37, true, {2, 1}, 1, 36},
        // 4 colours, right button: entry 3 of group 3 of row 5.
        {"4 colours", 1, 5 * 16 + 15, false, {5, 3}, 3, 5 * 16 + 12},
        // 16 colours: the whole row.
        {"16 colours", 3, 3 * 16 + 9, true, {3, 0}, 9, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseFormat(c.format);
        pick(c.entry, c.left);
        EXPECT_EQ(app.palettes.choice.row, c.choice.row);
        EXPECT_EQ(app.palettes.choice.quarter, c.choice.quarter);
        EXPECT_EQ(c.left ? app.main.painting.leftIndex : app.main.painting.rightIndex, c.index);
        EXPECT_EQ(app.palette[0], cgramEntry(c.firstShown));
        EXPECT_EQ(app.main.palettePanel->swatches()[0].colour, cgramEntry(c.firstShown));
        const PixelCell& cell = c.left ? app.main.palettePanel->leftColourCell()
                                       : app.main.palettePanel->rightColourCell();
        EXPECT_EQ(cell.colour, cgramEntry(c.entry));
    }
}

TEST_F(PaletteTest, A256ColourFormatsPanelShowsThePickedRowAndPaintsWithWholeIndices)
{
    load(cgramDump(), "all.bin");
    const auto formats = platform.comboItems(window, resources::MainControl::formatCombo);
    const auto snes8 = std::find(formats.begin(), formats.end(), std::string("256 colors, SNES"));
    ASSERT_NE(snes8, formats.end());
    chooseFormat(static_cast<int>(snes8 - formats.begin()));
    pick(4 * 16 + 3);
    EXPECT_EQ(app.main.painting.leftIndex, 67);
    ASSERT_EQ(app.main.palettePanel->swatches().size(), 16);
    EXPECT_EQ(app.main.palettePanel->swatches()[0].colour, cgramEntry(64));
    const PixelCell& swatch = app.main.palettePanel->swatches()[5];
    mouse(Type::RButtonDown, swatch.left + 1, swatch.top + 1);
    EXPECT_EQ(app.main.painting.rightIndex, 69);
}

TEST_F(PaletteTest, APickedColourPaintsAndInsertWritesItsIndex)
{
    load(cgramDump(), "all.bin");
    chooseFormat(3); // 16 colours: a tile of 32 bytes
    pick(2 * 16 + 9);
    ASSERT_EQ(app.main.painting.leftIndex, 9);
    command(C::extract);
    paintEditor(0, 0);
    EXPECT_EQ(app.main.editor->index(0, 0), 9);
    EXPECT_EQ(editorColour(0, 0), cgramEntry(2 * 16 + 9));
    command(C::insert);
    // Pixel (0, 0) is bit 7 of the four plane bytes of row 0 (at 0, 1, 16, 17): 9 = planes 0, 3.
    const std::vector<std::uint8_t> bytes = fileBytes();
    EXPECT_EQ(bytes[512] & 0x80, 0x80);
    EXPECT_EQ(bytes[513] & 0x80, 0x00);
    EXPECT_EQ(bytes[512 + 16] & 0x80, 0x00);
    EXPECT_EQ(bytes[512 + 17] & 0x80, 0x80);
}

TEST_F(PaletteTest, EditingAColourUsesTheColourDialogAndKeeps15BitColoursAt15Bits)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* fileName;
        Colour chosen;
        Colour kept;
    };
    const Case cases[] = {
        {"24-bit palette", textBytes("JASC-PAL\r\n0100\r\n2\r\n0 0 0\r\n1 2 3\r\n"), "a.pal",
         rgb(13, 77, 250), rgb(13, 77, 250)},
        {"15-bit palette", cgramDump(), "c.bin", rgb(13, 77, 250),
         colourFromBgr555(bgr555Of(rgb(13, 77, 250)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.file, c.fileName);
        openPaletteWindow();
        const Colour before = app.palettes.entries[1];
        // Cancelled: nothing changes.
        platform.sendMessage(paletteWindow(), Message::mouse(Type::LButtonDblClk, 8 + 16 + 8, 12));
        ASSERT_FALSE(platform.colourDialogs.empty());
        EXPECT_EQ(platform.colourDialogs.back(), before);
        EXPECT_EQ(app.palettes.entries[1], before);
        // Enter edits the picked entry (the one double-clicked).
        platform.colourAnswers.push_back(c.chosen);
        platform.sendMessage(paletteWindow(), Message::command(D::ok));
        EXPECT_EQ(app.palettes.entries[1], c.kept);
        EXPECT_EQ(viewColour(0, 0), c.kept);
    }
    EXPECT_FALSE(app.document.fileModified);
}

TEST_F(PaletteTest, ColoursFromTheOpenFileGoIntoTheChosenRow)
{
    // Four BGR555 words at file offset 0x300: red, green, blue, white.
    std::vector<std::uint8_t> bytes = fileBytes();
    const std::uint16_t words[] = {0x001F, 0x03E0, 0x7C00, 0x7FFF};
    for (int i = 0; i < 4; ++i) {
        bytes[0x300 + 2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        bytes[0x300 + 2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    writeBytes(path, bytes);
    reopen();
    pick(16); // row 1
    const auto answer = [this](std::string offset, std::string count) {
        platform.modalScripts.push_back(
            [offset, count](platform::ScriptedPlatform& p, platform::WindowHandle dialog) {
                p.setControlText(dialog, D::edit, offset);
                p.setControlText(dialog, D::count, count);
                p.sendMessage(dialog, Message::command(D::ok));
            });
        command(C::paletteFromFile);
    };
    answer("x300", "4");
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_EQ(app.palettes.entries[16], rgb(255, 0, 0));
    EXPECT_EQ(app.palettes.entries[17], rgb(0, 255, 0));
    EXPECT_EQ(app.palettes.entries[18], rgb(0, 0, 255));
    EXPECT_EQ(app.palettes.entries[19], rgb(255, 255, 255));
    EXPECT_EQ(app.palettes.entries[20], defaultPaletteColour(20));
    EXPECT_EQ(app.palette[0], rgb(255, 0, 0)); // row 1 is shown
    EXPECT_EQ(status(), "4 colours read at offset 768 into entries 16-19");

    struct Refusal {
        const char* offset;
        const char* count;
        const char* text;
    };
    const Refusal refusals[] = {
        {"zz", "4", "Offset is not recognized."},
        {"x300", "0", "The number of colours must be 1 to 256."},
        {"x300", "257", "The number of colours must be 1 to 256."},
        {"x300", "241", "From row 1 on there is room for 240 colours."},
        {"x11FE", "2", "Only 1 colour lie between the offset and the end of the file."},
    };
    const Palette kept = app.palettes.entries;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.offset + std::string(" ") + r.count);
        platform.messageBoxes.clear();
        answer(r.offset, r.count);
        ASSERT_EQ(platform.messageBoxes.size(), 1u);
        EXPECT_EQ(platform.messageBoxes[0].text, r.text);
        EXPECT_EQ(app.palettes.entries[16], kept[16]);
    }
}

TEST_F(PaletteTest, SavedPalettesReadBackAsTheSameColours)
{
    load(cgramDump(), "all.bin");
    struct Case {
        const char* name;
        PaletteKind kind;
    };
    const Case cases[] = {
        {"out.pal", PaletteKind::Jasc},
        {"out.gpl", PaletteKind::Gimp},
        {"out.bin", PaletteKind::Cgram},
        {"noext.pal", PaletteKind::Jasc}, // the dialog added the default extension
        {"out.cgr", PaletteKind::Cgram},
        {"out.CGRAM", PaletteKind::Cgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.fileDialogAnswers.push_back(dir.file(c.name));
        command(C::savePalette);
        const std::vector<std::uint8_t> bytes = readBytes(dir.file(c.name));
        ASSERT_EQ(paletteKindsOf(bytes).front(), c.kind);
        const PaletteRead read = readPalette(bytes, c.kind);
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_EQ(read.colours.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(read.colours[static_cast<std::size_t>(i)], cgramEntry(i)) << i;
        }
    }
}

TEST_F(PaletteTest, AFileOpensAgainInThePaletteAndRowItWasLastSeenIn)
{
    load(cgramDump(), "all.bin");
    pick(3 * 16 + 4); // 2 colours: group 1 of row 3
    reopen();
    EXPECT_EQ(app.palettes.entries[200], cgramEntry(200));
    EXPECT_EQ(app.palettes.choice.row, 3);
    EXPECT_EQ(app.palettes.choice.quarter, 1);
    EXPECT_EQ(app.palette[0], cgramEntry(52));
    EXPECT_TRUE(platform.messageBoxes.empty());

    // Another file has no palette of its own: it shows the default colours.
    const std::string other = dir.file("other.bin");
    writeBytes(other, std::vector<std::uint8_t>(2048, 0x0F));
    answerHeader();
    platform.fileDialogAnswers.push_back(other);
    command(C::open);
    EXPECT_EQ(app.palettes.entries[200], defaultPaletteColour(200));
    EXPECT_EQ(app.palettes.choice.row, 0);

    // The palette file is gone: the default colours, a note in the status line, no box.
    std::remove(dir.file("all.bin").c_str());
    reopen();
    EXPECT_EQ(app.palettes.entries[200], defaultPaletteColour(200));
    EXPECT_NE(status().find("is gone"), std::string::npos) << status();
    EXPECT_TRUE(platform.messageBoxes.empty());
}

// A remembered palette file that is there but cannot be used is not called gone, and the note
// stays in the status line when the window paints (as it does when it first shows) until the
// user selects a tile.
TEST_F(PaletteTest, ARememberedPaletteFileThatCannotBeUsedIsSaidSoAndTheNoteStays)
{
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make; // puts something at the path
        const char* note;
    };
    const std::vector<std::uint8_t> jasc = textBytes("JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n");
    const Case cases[] = {
        {"gone", [](const std::string&) {}, "is gone: default colours."},
        {"a folder", [](const std::string& at) { std::filesystem::create_directory(at); },
         "cannot be used (it is a folder, a device or a pipe, not a plain file): default "
         "colours."},
        {"larger than 1 MiB",
         [](const std::string& at) { writeBytes(at, std::vector<std::uint8_t>((1 << 20) + 1)); },
         "cannot be used (it is larger than 1 MiB, too large for a palette): default colours."},
        {"damaged", [](const std::string& at) { writeBytes(at, textBytes("JASC-PAL\r\n")); },
         "cannot be read: default colours."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string at = dir.file("remembered.pal");
        load(jasc, "remembered.pal");
        ASSERT_EQ(app.palettes.entries[0], rgb(1, 2, 3));
        std::filesystem::remove(at);
        c.make(at);
        reopen();
        EXPECT_EQ(app.palettes.entries[0], defaultPaletteColour(0));
        const std::string note = "The palette file " + fullPathOf(at) + " " + c.note;
        EXPECT_EQ(status(), note);
        paint();
        EXPECT_EQ(status(), note) << "a paint is no change by the user";
        EXPECT_TRUE(platform.messageBoxes.empty());
        click(view().tileAt(0, 1)->left + 1, view().tileAt(0, 1)->top + 1);
        EXPECT_EQ(status().rfind("Offset", 0), 0u) << status();
        std::filesystem::remove_all(at);
    }
}

// A remembered source that names no palette, or bytes beyond the file, whatever its numbers (a
// hand-edited or damaged preferences file): the file opens in the default colours with a note,
// and nothing outside the file is read.
TEST_F(PaletteTest, AHostileRememberedSourceOpensInTheDefaultColoursWithANote)
{
    struct Case {
        const char* source;
        const char* note;
    };
    const char* outside = "The palette's offset lies outside the file: default colours.";
    const Case cases[] = {
        {"rom:9223372036854775807:1:0", outside},
        {"rom:9223372036854775806:16:0", outside},
        {"rom:4608:1:0", outside}, // the file's size: no colour left
        {"rom:4607:1:0", outside}, // half a colour
        {"rom:4600:16:0", outside},
        {"rom:100:9223372032559808528:4294967296",
         "The remembered palette \"rom:100:9223372032559808528:4294967296\" names no palette: "
         "default colours."},
        {"rom:0:16:9223372036854775807",
         "The remembered palette \"rom:0:16:9223372036854775807\" names no palette: default "
         "colours."},
        {"rom:0:1:-9223372036854775808",
         "The remembered palette \"rom:0:1:-9223372036854775808\" names no palette: default "
         "colours."},
        {"rom:0:257:0",
         "The remembered palette \"rom:0:257:0\" names no palette: default colours."},
        {"rom:99999999999999999999:1:0",
         "The remembered palette \"rom:99999999999999999999:1:0\" names no palette: default "
         "colours."},
#ifdef _WIN32
        // Windows takes no control characters in a name: the name is refused, not missing.
        {"file:cgram:\x01\x1b[2J",
         "The palette file \x01\x1b[2J cannot be used (Invalid argument): default colours."},
#else
        {"file:cgram:\x01\x1b[2J", "The palette file \x01\x1b[2J is gone: default colours."},
#endif
        {"bogus\ttext", "The remembered palette \"bogus?text\" names no palette: default colours."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        rememberSource(c.source);
        reopen();
        EXPECT_EQ(app.palettes.entries[0], defaultPaletteColour(0));
        EXPECT_EQ(app.palettes.entries[255], defaultPaletteColour(255));
        EXPECT_EQ(app.palettes.source.kind, PaletteSource::Kind::Default);
        EXPECT_EQ(status(), c.note);
        EXPECT_TRUE(platform.messageBoxes.empty());
    }
    // The last colour of the file is read; the entry stays until another palette replaces it.
    rememberSource("rom:4606:1:255");
    reopen();
    EXPECT_EQ(app.palettes.entries[255], colourFromBgr555(0xF0F0));
    rememberSource("bogus");
    reopen();
    ASSERT_EQ(app.palettes.remembered.size(), 1u);
    EXPECT_EQ(app.palettes.remembered[0].damaged, "bogus");
    EXPECT_EQ(storedKey()["PaletteSource1"].text, "bogus");
    pick(16);
    EXPECT_EQ(storedKey()["PaletteSource1"].text, "");
    EXPECT_EQ(storedKey()["iPaletteRow1"].number, 1u);
}

TEST_F(PaletteTest, RememberedSourcesSurviveTheirTextAndDamagedOnesNameNone)
{
    PaletteSource rom;
    rom.kind = PaletteSource::Kind::Rom;
    rom.offset = 123456;
    rom.count = 16;
    rom.firstEntry = 32;
    PaletteSource file;
    file.kind = PaletteSource::Kind::File;
    file.fileKind = PaletteKind::Gimp;
    file.path = "/a:b/c.gpl"; // a colon in the path
    for (const PaletteSource& s : {rom, file}) {
        const std::optional<PaletteSource> back = sourceFromText(sourceText(s));
        ASSERT_TRUE(back.has_value()) << sourceText(s);
        EXPECT_EQ(sourceText(*back), sourceText(s));
    }
    for (const char* bad :
         {"", "rom:1:2", "rom:-1:16:0", "rom:0:16:250", "file:xyz:/a", "file:gpl:", "net:1",
          "rom:100:9223372032559808528:4294967296", "rom:0:9223372036854775807:1",
          "rom:0:1:9223372036854775807", "rom:0:0:0", "rom:+1:1:0"}) {
        EXPECT_FALSE(sourceFromText(bad).has_value()) << bad;
    }
}

TEST_F(PaletteTest, RepeatedColoursKeepTheirIndicesThroughInsertAndTheClipboard)
{
    // Entries 1 and 2 share a colour: only the indices tell them apart.
    load(textBytes("JASC-PAL\r\n0100\r\n4\r\n0 0 0\r\n90 90 90\r\n90 90 90\r\n255 255 255\r\n"));
    chooseFormat(1); // 4 colours
    Picture pattern(8, 8);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            pattern.set(r, c, static_cast<std::uint8_t>((r + c) % 4));
        }
    }
    app.main.editor->setPicture(pattern);
    command(C::insert);
    command(C::clear);
    command(C::extract);
    EXPECT_EQ(app.main.editor->picture(), pattern) << "Insert, then Extract";

    command(C::copy);
    command(C::clear);
    command(C::paste);
    EXPECT_EQ(app.main.editor->picture(), pattern) << "Copy, then Paste";

    // A clipboard file changed since the copy (by a paint program, say) is what Paste takes.
    Picture edited = pattern;
    edited.set(0, 0, 3);
    ASSERT_TRUE(exportBmp(edited, app.palette, clipboardFilePath(platform)));
    command(C::paste);
    EXPECT_EQ(app.main.editor->index(0, 0), 3);
    EXPECT_EQ(app.main.editor->index(0, 1), 1); // by colour now: entry 1 for the shared colour
    EXPECT_EQ(app.main.editor->index(0, 2), 1);
}

TEST_F(PaletteTest, ThePaletteWindowFramesTheEntriesOfTheFormatChosenNow)
{
    pick(2 * 16 + 5); // 2 colours: entries 36 and 37 of row 2
    platform::Surface& shown = platform.surface(paletteWindow());
    // The frame runs along the top edge of an entry's box, one pixel above its swatch.
    const auto framed = [&](int entry) {
        return shown.colourAt(8 + entry % 16 * 16 + 8, 8 + entry / 16 * 16) == 0;
    };
    EXPECT_TRUE(framed(36));
    EXPECT_TRUE(framed(37));
    EXPECT_FALSE(framed(38));
    chooseFormat(3); // 16 colours: the whole of row 2
    EXPECT_TRUE(framed(32));
    EXPECT_TRUE(framed(47));
    EXPECT_FALSE(framed(48));
}

TEST_F(PaletteTest, ThePaletteWindowTogglesWithF7AndEscapeAndKeepsItsPlace)
{
    openPaletteWindow();
    const platform::WindowHandle shown = paletteWindow();
    EXPECT_EQ(platform.window(shown)->dialog->id, resources::paletteDialogId);
    EXPECT_EQ(platform.controlText(shown, resources::PaletteControl::status).rfind("Entry 0 ", 0),
              0u);
    platform.moveWindow(shown, 300, 200);
    platform.sendMessage(shown, Message::command(D::cancel));
    EXPECT_FALSE(app.palettes.windowShown);
    EXPECT_FALSE(platform.isWindow(shown));
    openPaletteWindow();
    EXPECT_EQ(platform.windowRect(paletteWindow()).left, 300);
    EXPECT_TRUE(platform.pressKey(window, 0x76, platform::KeyModifier::None));
    EXPECT_FALSE(app.palettes.windowShown);
}

} // namespace
} // namespace tess::test
