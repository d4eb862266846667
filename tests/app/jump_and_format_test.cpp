/*
 * Drives the main window through the scripted platform to check the Jump to dialog, the offset
 * mode dialog, the format and tile size combos, and a set of faults seen on the desktop. JumpTest
 * queues a modal script that records the dialog's first text, types new text and presses OK, and
 * only then sends the goto command. The script has to be queued before the command, because the
 * dialog takes it from the queue when it opens. FormatTest adds tile size selection and TrialTest
 * adds key presses that pump posted messages. Most tests open a generated file with openWith and
 * compare selected offsets, scroll positions, status text and stored bytes against worked numbers.
 */
#include "view_fixture.h"

#include "app/current_format.h"
#include "app/header_dialog.h"
#include "app/view_commands.h"
#include "document/offset_text.h"
#include "tiles/codec.h"

#include <filesystem>

namespace tess::test {
namespace {

using platform::Message;
namespace C = resources::Command;
namespace B = resources::MainControl;
namespace D = resources::DialogControl;

// Base fixture for the jump tests. Its helpers are also used by FormatTest and TrialTest, which
// derive from it.
class JumpTest : public ViewTest {
  protected:
    // Types `text` into the next "Jump to" dialog and presses OK; records what it showed first.
    void typeJump(const std::string& text)
    {
        // The lambda captures text by value because the script runs later, inside the command,
        // after typeJump has returned.
        platform.modalScripts.push_back(
            [this, text](platform::ScriptedPlatform& p, platform::WindowHandle d) {
                // The text is captured before it is overwritten, so tests can check which text the
                // dialog kept from the previous jump.
                shownText = p.controlText(d, D::edit);
                p.setControlText(d, D::edit, text);
                p.sendMessage(d, Message::command(D::ok));
            });
    }
    // Queues the typed text and then presses the Go to button. That button opens the dialog, which
    // consumes the queued script.
    void jump(const std::string& text)
    {
        typeJump(text);
        command(B::gotoButton);
    }
    std::string lastBox()
    {
        // Returns an empty string when no box was shown, so comparing against an expected message
        // fails cleanly instead of reading past the end.
        return platform.messageBoxes.empty() ? std::string() : platform.messageBoxes.back().text;
    }
    // Dereferences the selected tile without a check. Call it only when a tile is selected; cases
    // that land on an empty slot test selectedTile() against nullptr instead.
    std::int32_t selectedOffset() { return view().selectedTile()->startOffset; }

    // Holds the text the last Jump dialog showed before the script replaced it.
    std::string shownText;
};

TEST_F(JumpTest, TypedTargetsInEveryModeLandOnTheirTileOrAreRefused)
{
    struct Case {
        const char* text;
        OffsetMode mode;
        // -2 means the jump lands on an empty slot at the file's end.
        std::int32_t selectedAfter; // -1: refused
        const char* box;
    };
    // A view starting at 512 with tile (3, 3) selected (offset 512 + 33 * 8 = 776).
    const Case cases[] = {
        {"x200", OffsetMode::StandardHex, 512, nullptr},
        {"200", OffsetMode::StandardHex, 776, nullptr}, // before the base: selection stays
        {"X200", OffsetMode::StandardHex, -1, "Offset is not recognized."},
        {"0x1F", OffsetMode::StandardHex, 776, nullptr}, // reads as 0: before the base
        {"+x20", OffsetMode::StandardHex, 808, nullptr},
        {"-16", OffsetMode::StandardHex, 760, nullptr},
        {"+x20", OffsetMode::LoRom, 808, nullptr},
        {"-16", OffsetMode::HiRom, 760, nullptr},
        {"x8000", OffsetMode::LoRom, 512, nullptr},
        {"x7E00", OffsetMode::LoRom, 776, nullptr}, // offset 0
        {"x7DFF", OffsetMode::LoRom, -1, "Invalid offset."},
        {"xC00000", OffsetMode::HiRom, 512, nullptr},
        {"8192", OffsetMode::StandardHex, -2, nullptr}, // the file's end: an empty slot
        {"8193", OffsetMode::StandardHex, -1, "Invalid offset."},
        {"+", OffsetMode::StandardHex, -1, "Offset is not recognized."},
        {"-", OffsetMode::LoRom, -1, "Offset is not recognized."},
        {"x100000000", OffsetMode::StandardHex, -1, "Offset is not recognized."},
        {"99999999999", OffsetMode::StandardHex, -1, "Invalid offset."},
        {"x7FFFFFFF", OffsetMode::LoRom, -1, "Invalid offset."},
        {"-2147483648", OffsetMode::HiRom, -1, "Invalid offset."},
    };
    // The 8192-byte file is opened once. Every case then resets the view start and selection
    // itself.
    openWith(counting(8192));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Keeps the case's mode, then switches to plain hex so that "512" is read as decimal
        // offset 512 in every case. The mode is restored afterwards, before the case's own text is
        // typed.
        app.document.offsetMode = c.mode;
        const OffsetMode mode = app.document.offsetMode;
        app.document.offsetMode = OffsetMode::StandardHex;
        jump("512");
        app.document.offsetMode = mode;
        // Point (100, 100) selects tile (3, 3) of the view that starts at 512, which is offset
        // 776. The ASSERT below checks this before each case.
        click(100, 100);
        ASSERT_EQ(selectedOffset(), 776);
        // Boxes are counted per case, so only a box from this jump is checked.
        const std::size_t boxes = platform.messageBoxes.size();
        jump(c.text);
        if (c.box != nullptr) {
            ASSERT_EQ(platform.messageBoxes.size(), boxes + 1);
            EXPECT_EQ(lastBox(), c.box);
            EXPECT_EQ(platform.messageBoxes.back().caption, "Go to error:");
            EXPECT_EQ(selectedOffset(), 776) << "nothing moved";
            continue;
        }
        EXPECT_EQ(platform.messageBoxes.size(), boxes);
        // Offset 8192 is the file's end. The view scrolls so that the target's slot shows, but
        // that slot holds no tile.
        if (c.selectedAfter == -2) {
            EXPECT_EQ(view().selectedTile(), nullptr);
            // Counted from the target itself, then clipped to the scroll bar's range.
            EXPECT_EQ(scrollPositionFor(8192, 8, view().shape(), app.document), 7);
            // The position is the scroll bar's maximum, not the raw position of 7 from
            // scrollPositionFor.
            EXPECT_EQ(scrollPos(), win().controls[B::scrollBar].scrollMax);
            continue;
        }
        EXPECT_EQ(selectedOffset(), c.selectedAfter);
    }
}

TEST_F(JumpTest, ALaterTargetEndsThePageAndTheStatusShowsTheModesAddress)
{
    openWith(counting(8192));
    // Offset 4096 is put in the page's last slot. With 15 rows of 10 that is slot 149, so the view
    // starts 149 eight-byte tiles earlier.
    jump("x1000"); // 4096: the last slot of its page
    EXPECT_EQ(selected(), (Selection{14, 9}));
    EXPECT_EQ(selectedOffset(), 4096);
    EXPECT_EQ(viewStart(), 4096 - 149 * 8);
    EXPECT_EQ(status(), "Offset 4096=0x1000 Bytes 8");

    app.document.offsetMode = OffsetMode::HiRom;
    // In HiRom mode 0xC00200 less 0xC00000 is 0x200, and the 512-byte header gives offset 1024.
    // The status then shows the address in the mode's own form.
    jump("xC00200"); // offset 1024
    EXPECT_EQ(status(), "Offset 1024=0xc00200 Bytes 8");
    app.document.offsetMode = OffsetMode::LoRom;
    // In LoRom mode 0x8000 less 0x8000 plus the 512 header gives 512.
    jump("x8000");
    EXPECT_EQ(status(), "Offset 512=0x8000 Bytes 8");
}

TEST_F(JumpTest, SnesModesTakeBankAndAddressBesideEveryTextTheyTookBefore)
{
    struct Case {
        const char* text;
        OffsetMode mode;
        std::int64_t target; // -1: refused with `box`
        const char* box;
    };
    // 0x20200 bytes: the 512 header plus 0x20000 bytes of data. That is four LoRom banks of 0x8000
    // bytes, or two HiRom banks of 0x10000.
    constexpr std::int64_t size = 0x20200; // 128 KiB of cartridge behind the 512-byte header
    const Case cases[] = {
        {"$00:8000", OffsetMode::LoRom, 512, nullptr},
        {"00:8000", OffsetMode::LoRom, 512, nullptr},
        {"$01:8000", OffsetMode::LoRom, 512 + 0x8000, nullptr},
        {"81:9234", OffsetMode::LoRom, 512 + 0x9234, nullptr},
        {" $03:ffff ", OffsetMode::LoRom, 512 + 0x1FFFF, nullptr},
        {"$04:8000", OffsetMode::LoRom, size, nullptr}, // the file's very end
        {"$04:8001", OffsetMode::LoRom, -1, "Invalid offset."},
        {"$01:7FFF", OffsetMode::LoRom, -1, "Invalid offset."},
        {"$7E:8000", OffsetMode::LoRom, -1, "Invalid offset."},
        {"$C0:0000", OffsetMode::HiRom, 512, nullptr},
        {"C1:8000", OffsetMode::HiRom, 512 + 0x18000, nullptr},
        {"$41:0010", OffsetMode::HiRom, 512 + 0x10010, nullptr},
        {"$01:8000", OffsetMode::HiRom, 512 + 0x18000, nullptr},
        {"$C2:0000", OffsetMode::HiRom, size, nullptr},
        {"$C2:0001", OffsetMode::HiRom, -1, "Invalid offset."},
        {"$00:1234", OffsetMode::HiRom, -1, "Invalid offset."},
        // Malformed: read as before, which finds no number or one far below the ROM.
        {"$C0:", OffsetMode::HiRom, -1, "Offset is not recognized."},
        {"$G0:8000", OffsetMode::LoRom, -1, "Offset is not recognized."},
        {"$100:8000", OffsetMode::LoRom, -1, "Offset is not recognized."},
        {"80:10000", OffsetMode::LoRom, -1, "Invalid offset."},
        // What the dialog took before keeps its meaning.
        {"x8000", OffsetMode::LoRom, 512, nullptr},
        {"x18000", OffsetMode::LoRom, 512 + 0x10000, nullptr}, // no banks in a plain number
        {"xC10000", OffsetMode::HiRom, 512 + 0x10000, nullptr},
        {"x8000:12", OffsetMode::LoRom, 512, nullptr},
        {"40000:1", OffsetMode::LoRom, 40000 + 512 - 0x8000, nullptr},
        {"+01:8000", OffsetMode::LoRom, 776 + 1, nullptr}, // relative: a number, no bank
        {"+$01:8000", OffsetMode::HiRom, -1, "Offset is not recognized."},
        // In plain offsets there are no banks.
        {"$00:8000", OffsetMode::StandardHex, -1, "Offset is not recognized."},
        {"01:8000", OffsetMode::StandardHex, 1, nullptr},
    };
    openWith(counting(size));
    click(100, 100);
    ASSERT_EQ(selectedOffset(), 776);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        app.document.offsetMode = c.mode;
        const char* error = nullptr;
        // typedOffsetTarget is called directly so each case is checked without moving the view. On
        // refusal it leaves the target empty and points error at the message text.
        const std::optional<std::int64_t> target = typedOffsetTarget(app, c.text, error);
        if (c.box != nullptr) {
            EXPECT_FALSE(target.has_value());
            EXPECT_STREQ(error, c.box);
        } else {
            EXPECT_EQ(target, std::optional<std::int64_t>(c.target));
        }
    }

    // Through the dialog, to the tile that holds the byte.
    app.document.offsetMode = OffsetMode::LoRom;
    // LoRom bank 2 at 0x8008 is 2 * 0x8000 + 8 + 512 = 66056. The status shows the file position
    // 0x18008 because LoRom's status form is the CPU address only for plain offsets in view.
    jump("$02:8008");
    EXPECT_EQ(selectedOffset(), 512 + 0x10008);
    EXPECT_EQ(status(), "Offset 66056=0x18008 Bytes 8");
    app.document.offsetMode = OffsetMode::HiRom;
    jump("$C1:0010");
    EXPECT_EQ(selectedOffset(), 512 + 0x10010);
    const std::size_t boxes = platform.messageBoxes.size();
    // Bank 7F is outside the HiRom data, so the jump is refused and the selection stays where the
    // previous jump put it.
    jump("$7F:0000");
    ASSERT_EQ(platform.messageBoxes.size(), boxes + 1);
    EXPECT_EQ(lastBox(), "Invalid offset.");
    EXPECT_EQ(platform.messageBoxes.back().caption, "Go to error:");
    EXPECT_EQ(selectedOffset(), 512 + 0x10010) << "nothing moved";
}

TEST_F(JumpTest, TheDialogShowsTheLastTextAndAnEmptyOkDoesNothing)
{
    openWith(counting(8192));
    jump("x400");
    // The first dialog shows an empty text, since nothing was typed before.
    EXPECT_EQ(shownText, "");
    EXPECT_EQ(selectedOffset(), 1024);
    // An empty text neither moves the view nor shows a box, but it replaces the remembered text.
    // The next dialog then shows "" instead of "x400".
    jump("");
    EXPECT_EQ(shownText, "x400");
    EXPECT_EQ(selectedOffset(), 1024) << "an empty text ends like Cancel";
    EXPECT_TRUE(platform.messageBoxes.empty());
    jump("+8");
    EXPECT_EQ(shownText, "") << "the empty text was kept";
}

TEST_F(JumpTest, ADialogWithoutItsTextBufferEndsAsIfCancelled)
{
    openWith(counting(8192));
    click(100, 100);
    // A limit of -1 makes the platform refuse the edit field's buffer. The dialog then reports it
    // and ends as Cancel would.
    platform.newTextLimit = -1; // no buffer can be had for such a field
    jump("x400");
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(lastBox(), "Could not allocate Goto buffer.");
    EXPECT_EQ(platform.messageBoxes[0].caption, "Go to error:");
    EXPECT_EQ(selectedOffset(), 776) << "nothing was read, nothing moved";

    // The header length dialog has the same buffer failure. It returns 0 with its own caption.
    EXPECT_EQ(runHeaderLengthDialog(app), 0);
    EXPECT_EQ(lastBox(), "Could not allocate Header buffer.");
    EXPECT_EQ(platform.messageBoxes.back().caption, "Header selection to error:");
}

TEST_F(JumpTest, WithoutAFileGotoSaysSoAndARelativeJumpInAnEmptyViewCountsFromTheBase)
{
    seedPreferences();
    start();
    // Without a file, Go to only shows a notice and never opens the dialog.
    command(B::gotoButton);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text, "No File is loaded.");
    EXPECT_EQ(platform.messageBoxes[0].caption, "Notice:");
    EXPECT_EQ(platform.messageBoxes[0].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(platform.modalDialogsShown.empty());
}

TEST_F(JumpTest, ARelativeJumpInAnEmptyViewCountsFromTheBase)
{
    const std::string custom = "1000";
    // With the base at 1000, the 1004-byte file holds 4 bytes past the base, which is less than
    // one 8-byte tile. The view therefore has no selected tile.
    openWith(counting(1004), &custom); // fewer bytes than a tile past the base
    ASSERT_EQ(view().selectedTile(), nullptr);
    // A relative jump with no selected tile counts from the base. 1000 + 4 is the file's end and
    // is accepted, while 1000 + 5 lies past it and is refused.
    jump("+4");
    EXPECT_TRUE(platform.messageBoxes.empty());
    jump("+5");
    EXPECT_EQ(lastBox(), "Invalid offset.");
}

TEST_F(ViewTest, TheOffsetModeDialogSetsTheModeAndHeaderAndRewritesTheStatus)
{
    openWith(counting(8192));
    struct Case {
        int radio;
        const char* header;
        OffsetMode mode;
        std::int32_t size;
        const char* status;
    };
    // The LoRom status for offset 512 depends on the header size: with 512 it is 0x8000, while
    // "abc" reads as header 0 and gives 512 + 0x8000 = 0x8200. In plain hex the header size is
    // stored but the status shows the offset itself.
    const Case cases[] = {
        {D::second, "512", OffsetMode::LoRom, 512, "Offset 512=0x8000 Bytes 8"},
        {D::hiRom, "0", OffsetMode::HiRom, 0, "Offset 512=0xc00200 Bytes 8"},
        {D::second, "abc", OffsetMode::LoRom, 0, "Offset 512=0x8200 Bytes 8"},
        {D::first, "-16", OffsetMode::StandardHex, -16, "Offset 512=0x200 Bytes 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        platform.modalScripts.push_back(
            [&c](platform::ScriptedPlatform& p, platform::WindowHandle d) {
                // Exactly one of the three radio buttons is checked, as a user's click would leave
                // them.
                for (int id : {D::first, D::second, D::hiRom}) {
                    p.checkButton(d, id, id == c.radio);
                }
                p.setControlText(d, D::edit, c.header);
                p.sendMessage(d, Message::command(D::ok));
            });
        command(C::offsetMode);
        EXPECT_EQ(app.document.offsetMode, c.mode);
        EXPECT_EQ(app.document.snesHeaderSize, c.size);
        EXPECT_EQ(status(), c.status);
    }
    // Cancel changes nothing; the dialog shows the current choice.
    bool hiRomShown = false;
    std::string headerShown;
    app.document.offsetMode = OffsetMode::HiRom;
    platform.modalScripts.push_back([&](platform::ScriptedPlatform& p, platform::WindowHandle d) {
        hiRomShown = p.isButtonChecked(d, D::hiRom);
        headerShown = p.controlText(d, D::edit);
        // The choice is changed and then cancelled, to show that Cancel discards what was changed.
        p.checkButton(d, D::first, true);
        p.sendMessage(d, Message::command(D::cancel));
    });
    command(C::offsetMode);
    EXPECT_TRUE(hiRomShown);
    // The header text still shows the value stored by the last case.
    EXPECT_EQ(headerShown, "-16");
    EXPECT_EQ(app.document.offsetMode, OffsetMode::HiRom);
}

// --- formats and tile sizes ---

class FormatTest : public JumpTest {
  protected:
    void chooseTileSize(int index)
    {
        // Changing the combo's selection alone does nothing. The app reacts only to the
        // SelectionChange notification sent next.
        platform.comboSetSelection(window, B::tileSizeCombo, index);
        command(B::tileSizeCombo, platform::Notify::SelectionChange);
    }
    // Reads the colour index of one editor cell at row r and column c.
    int editorIndex(int r, int c) { return app.main.editor->index(r, c); }
};

TEST_F(FormatTest, SixteenColoursToTwoAndBackKeepOnlyEntriesZeroAndOne)
{
    seedPreferences();
    start();
    // Format 3 is the 16-colour layout, format 0 the 2-colour one.
    chooseFormat(3);
    for (int c = 0; c < 8; ++c) {
        // Fills two editor rows with indices 0 to 15, so the round trip through 2 colours can be
        // seen dropping all but 0 and 1.
        setEditorIndex(0, c, c);
        setEditorIndex(1, c, c + 8);
    }
    chooseFormat(0);
    EXPECT_EQ(app.main.palettePanel->swatches().size(), 2);
    chooseFormat(3);
    EXPECT_EQ(app.main.palettePanel->swatches().size(), 16);
    EXPECT_EQ(editorIndex(0, 0), 0);
    EXPECT_EQ(editorIndex(0, 1), 1);
    for (int c = 0; c < 8; ++c) {
        EXPECT_LE(editorIndex(0, c), 1) << c;
        EXPECT_LE(editorIndex(1, c), 1) << c;
    }
    // The mouse colours are reset to entries 0 and 1 as well.
    EXPECT_EQ(app.main.painting.leftIndex, 0);
    EXPECT_EQ(app.main.painting.rightIndex, 1);
    EXPECT_FALSE(app.document.fileLoaded);
}

TEST_F(FormatTest, AFormatChangeKeepsTheSelectedTilesOffsetInView)
{
    openWith(counting(65536));
    // Decimal 5000 lies inside an 8-byte tile. After the switch to 32-byte tiles the selection
    // must be the tile whose range covers that same byte.
    jump("5000");
    const std::int32_t offset = view().selectedTile()->startOffset;
    chooseFormat(3); // 32 bytes a tile now
    const Tile* tile = view().selectedTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_LE(tile->startOffset, offset);
    EXPECT_GT(tile->endOffset, offset);
    EXPECT_EQ(tile->endOffset - tile->startOffset, 32);
    EXPECT_EQ(view().previous, (Selection{0, 0}));
    EXPECT_EQ(win().controls[B::scrollBar].scrollMax,
              scrollRangeMax(32, view().shape(), app.document));
    // The tile is decoded in 16 colours.
    Tile fresh;
    // A fresh tile is decoded independently in 16 colours at the same offset. The test compares
    // its picture with the one the view shows.
    fresh.build(8, 8, 0, 0, 1.04, 3);
    ASSERT_TRUE(decodeTile(fresh, tile->startOffset, *formatFor(16), app.document));
    EXPECT_EQ(fresh.picture(), tile->picture());
}

TEST_F(FormatTest, ATileSizeChangeResetsTheFormatAndSelectsTheFirstTile)
{
    openWith(counting(65536));
    chooseFormat(1);
    click(100, 100);
    // Row 7, the last row of the 8x8 editor, is marked. After the switch to 8x12 the same pixel
    // should appear at row 11, because the picture is anchored at the bottom.
    setEditorIndex(7, 0, 1);
    chooseTileSize(1);
    EXPECT_EQ(app.main.tileSizeIndex, 1);
    EXPECT_EQ(platform.comboItems(window, B::formatCombo),
              (std::vector<std::string>{"  2 colors, 1 bit", "  4 colors, 2 bit"}));
    EXPECT_EQ(platform.comboSelection(window, B::formatCombo), 0);
    EXPECT_EQ(currentFormat(app).colourCount, 2);
    EXPECT_EQ(view().rows(), 10);
    EXPECT_DOUBLE_EQ(view().cellSpacing(), 1.0);
    EXPECT_EQ(app.canvas.canvasRows, 6);
    EXPECT_EQ(selected(), (Selection{0, 0}));
    // An 8x12 tile in 2 colours is 96 bits, 12 bytes.
    EXPECT_EQ(view().tileAt(0, 0)->endOffset - view().tileAt(0, 0)->startOffset, 12);
    EXPECT_EQ(view().tileAt(1, 0)->top, 43);
    EXPECT_EQ(app.main.editor->rows(), 12);
    // The old picture comes back anchored at the bottom-left: its last row is the new last row.
    EXPECT_EQ(editorIndex(11, 0), 1);
    EXPECT_EQ(
        status(), "Offset " + std::to_string(view().tileAt(0, 0)->startOffset) + "=0x" + [this] {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%x", view().tileAt(0, 0)->startOffset);
            return std::string(hex);
        }() + " Bytes 12");

    chooseTileSize(0);
    // Back at 8x8 the full format list is offered again.
    EXPECT_EQ(platform.comboItems(window, B::formatCombo).size(), pixelFormats.size());
    EXPECT_EQ(view().rows(), 15);
    EXPECT_EQ(app.canvas.canvasRows, 10);
    EXPECT_EQ(app.main.editor->rows(), 8);
}

// From any of the other consoles' formats, 8x12 tiles go back to 2 colours, the only formats
// of that size being the 1- and 2-bit SNES ones; back at 8x8 all ten are offered again.
TEST_F(FormatTest, ATileSizeChangeFromAConsoleFormatGoesBackToTwoColours)
{
    openWith(counting(65536));
    // Starts at index 4, past the four formats that have an 8x12 form. Each console format is
    // chosen, then 8x12, then 8x8 again.
    for (int k = 4; k < static_cast<int>(pixelFormats.size()); ++k) {
        SCOPED_TRACE(pixelFormats[static_cast<std::size_t>(k)].name);
        chooseFormat(k);
        // Compares addresses, so the check is that the exact table entry is current, not just one
        // with the same colour count.
        ASSERT_EQ(&currentFormat(app), &pixelFormats[static_cast<std::size_t>(k)]);
        chooseTileSize(1);
        EXPECT_EQ(&currentFormat(app), &pixelFormats[0]);
        EXPECT_EQ(platform.comboItems(window, B::formatCombo).size(), 2u);
        EXPECT_EQ(app.main.palettePanel->swatches().size(), 2);
        EXPECT_EQ(view().tileAt(0, 0)->endOffset - view().tileAt(0, 0)->startOffset, 12);
        chooseTileSize(0);
        EXPECT_EQ(platform.comboItems(window, B::formatCombo).size(), pixelFormats.size());
    }
}

TEST_F(FormatTest, WithoutAFileATileSizeChangeReshapesOnlyTheEditorAndTheEmptyGrid)
{
    seedPreferences();
    start();
    // Without a file there is nothing to decode. The grid only reshapes to 10 empty rows and no
    // error box appears.
    chooseTileSize(1);
    EXPECT_EQ(app.main.editor->rows(), 12);
    EXPECT_EQ(view().rows(), 10);
    EXPECT_EQ(view().tileAt(0, 0), nullptr);
    EXPECT_EQ(app.main.palettePanel->swatches().size(), 2);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(FormatTest, AFormatChangeWithAnEmptySelectedSlotStartsAtTheBase)
{
    const std::string custom = "1000";
    // The 10 bytes past base 1000 hold one 8-byte tile but no 32-byte tile. The 16-colour view is
    // empty and scrolled to 0, and returning to 2 colours shows the tile at 1000 again.
    openWith(counting(1010), &custom);
    chooseFormat(3);
    EXPECT_EQ(view().tileAt(0, 0), nullptr);
    EXPECT_EQ(scrollPos(), 0);
    chooseFormat(0);
    ASSERT_NE(view().tileAt(0, 0), nullptr);
    EXPECT_EQ(view().tileAt(0, 0)->startOffset, 1000);
}

TEST_F(FormatTest, TypingIntoTheFormatComboKeepsTheChosenFormatForPasteAndImport)
{
    seedPreferences();
    start();
    chooseFormat(3);
    // Selection -1 with EditChange is what typing into the combo's edit field produces. The format
    // used for paste and import must stay at 16 colours.
    platform.comboSetSelection(window, B::formatCombo, -1);
    command(B::formatCombo, platform::Notify::EditChange);
    EXPECT_EQ(currentFormat(app).colourCount, 16);
    // A stray selection without its notification changes nothing either.
    platform.comboSetSelection(window, B::formatCombo, 0);
    EXPECT_EQ(currentFormat(app).colourCount, 16);
}

} // namespace
} // namespace tess::test

namespace tess::test {
namespace {

// Faults a user met on the desktop, each pinned where the program's logic lives.
class TrialTest : public JumpTest {
  protected:
    // Posted messages are pumped after the key, so any work the key handler posts is done before
    // the test checks the view.
    void pressKey(int key, unsigned modifiers = platform::KeyModifier::None)
    {
        EXPECT_TRUE(platform.pressKey(window, key, modifiers));
        platform.pumpPosted();
    }
};

TEST_F(TrialTest, TheSelectionFrameIsPartOfTheWindowsPaint)
{
    openWith(counting(4096));
    // The window manager asks for a repaint: the erase and the paint must bring the frame back.
    platform.redrawWindow(window);
    EXPECT_EQ(surface().colourAt(31, 8), TileView::selectionFrameColour);
    click(100, 100);
    platform.redrawWindow(window);
    const Tile& tile = *view().selectedTile();
    EXPECT_EQ(surface().colourAt(tile.left - 1, tile.top + 5), TileView::selectionFrameColour);
}

TEST_F(TrialTest, ArrowKeysMoveAfterAJumpToTheFilesEnd)
{
    struct Case {
        const char* target;
        int key;
    };
    const Case cases[] = {
        {"4100", platform::VirtualKey::Up},     // the very end
        {"4099", platform::VirtualKey::Left},   // the last byte
        {"4097", platform::VirtualKey::Up},     // inside the last, incomplete tile
        {"4100", platform::VirtualKey::PageUp}, // paging worked before; it still does
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The file is reopened for each case so that every key press starts from a fresh jump.
        openWith(counting(4096 + 4));
        jump(c.target);
        ASSERT_EQ(view().selectedTile(), nullptr) << "the jump lands on an empty slot";
        pressKey(c.key);
        EXPECT_NE(view().selectedTile(), nullptr);
    }
}

TEST_F(TrialTest, AFormatChangeLandingOnAnEmptySlotScrollsByItsOffset)
{
    // Offset last holds a complete 8-byte tile. In 32-byte tiles the same bytes fall in a tile
    // that runs past the file's end, so the view ends up on an empty slot.
    openWith(counting(512 + 8 * 6000 + 20)); // the last 32-byte tile is incomplete
    const std::int32_t last = 512 + 8 * 6000 + 8;
    jump(std::to_string(last));
    ASSERT_EQ(selectedOffset(), last);
    chooseFormat(3);
    ASSERT_EQ(view().selectedTile(), nullptr);
    const std::int32_t expected = scrollPositionFor(last, 32, view().shape(), app.document);
    EXPECT_GT(expected, 0);
    // The scroll position is the target's own position, clipped to the scroll bar's maximum.
    EXPECT_EQ(scrollPos(), std::min(expected, win().controls[B::scrollBar].scrollMax));
}

TEST_F(TrialTest, OpeningAndRevertingResetTheMouseColoursWithTheSquares)
{
    openWith(counting(4096));
    chooseFormat(3);
    // Entry 9 exists only in the 16-colour palette. Both mouse buttons take it before the revert.
    const PixelCell& swatch = app.main.palettePanel->swatches()[9];
    mouse(Type::LButtonDown, swatch.left + 2, swatch.top + 2);
    mouse(Type::RButtonDown, swatch.left + 2, swatch.top + 2);
    ASSERT_EQ(app.main.painting.leftIndex, 9);
    command(C::revert, 1);
    EXPECT_EQ(app.main.painting.leftIndex, 0);
    EXPECT_EQ(app.main.painting.rightIndex, 1);
    // What the squares show is what the mouse paints.
    const PixelCell& left = app.main.palettePanel->leftColourCell();
    // The left colour square is redrawn with entry 0, matching the reset index.
    EXPECT_EQ(surface().colourAt(left.left + 1, left.top + 1), entry(0));
}

TEST_F(TrialTest, RevertOfAnUnreadableFileShowsOneBoxAndKeepsTheEdits)
{
    openWith(counting(4096));
    command(B::insert);
    ASSERT_TRUE(app.document.fileModified);
    // A directory replaces the file at the same path, so the path exists but cannot be read as a
    // file.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path); // there, but no file to read
    command(C::revert, 1);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].caption, "Revert error:");
    // The edits survive a failed revert, and only one error box is shown.
    EXPECT_TRUE(app.document.fileModified);
    // The directory is removed so the fixture's own cleanup finds the path as it expects.
    std::filesystem::remove(path);
}

TEST_F(TrialTest, RevertKeepsACustomHeader)
{
    // Hex 64 is 100, the custom base offset, which revert must keep rather than reset.
    const std::string custom = "x64";
    openWith(counting(4096), &custom);
    ASSERT_EQ(app.document.baseOffset, 100);
    command(B::insert);
    command(C::revert, 1);
    EXPECT_EQ(app.document.baseOffset, 100);
    EXPECT_EQ(view().tileAt(0, 0)->startOffset, 100);
}

// A wrong format at Insert would silently corrupt the file: paint one pixel in 16 colours and in
// 8x12 tiles, and only the bits of that pixel change.
// Extract, one painted pixel, Insert and Save change exactly that pixel's bits in the file, in
// every layout the combo offers beyond 2 colours at 8x8.
TEST_F(TrialTest, ExtractPaintInsertIsByteExactInEveryFormat)
{
    struct Change {
        int byte;
        // The mask is the pixel's bits in that byte and value is what they become. Bits outside
        // the mask must not change.
        std::uint8_t mask;  // the pixel's bits in that byte
        std::uint8_t value; // what they become
    };
    struct Case {
        const char* name;
        int tileSize;
        int format;
        int row;
        int column;
        int index;
        std::vector<Change> changes;
    };
    const Case cases[] = {
        // Planes 0/1 interleaved, then 2/3 at 16: index 9 is planes 0 and 3.
        {"16 colours",
         0,
         3,
         0,
         0,
         9,
         {{0, 0x80, 0x80}, {1, 0x80, 0}, {16, 0x80, 0}, {17, 0x80, 0x80}}},
        // 8x12 in 4 colours: plane 0 bytes 0-11, plane 1 bytes 12-23; index 2 is plane 1.
        {"8x12, 4 colours", 1, 1, 11, 7, 2, {{11, 0x01, 0}, {23, 0x01, 0x01}}},
        // NES: plane 0 of row 2 at byte 2, plane 1 at 10; index 2 is plane 1.
        {"NES", 0, 4, 2, 3, 2, {{2, 0x10, 0}, {10, 0x10, 0x10}}},
        // Master System: row 1 at byte 4, planes 0-3; index 9 is planes 0 and 3.
        {"Master System",
         0,
         5,
         1,
         6,
         9,
         {{4, 0x02, 0x02}, {5, 0x02, 0}, {6, 0x02, 0}, {7, 0x02, 0x02}}},
        // Mega Drive: row 3 at byte 12, column 5 is the low nibble of byte 14.
        {"Mega Drive", 0, 6, 3, 5, 12, {{14, 0x0F, 0x0C}}},
        // GBA: the same pixel is the high nibble.
        {"GBA 16 colours", 0, 7, 3, 5, 12, {{14, 0xF0, 0xC0}}},
        // SNES 256 colours, painted with entry 13 of the panel's 16 (planes 0, 2, 3): row 4's
        // pairs at 8, 24, 40, 56; planes 4-7 cleared.
        {"SNES 256 colours",
         0,
         8,
         4,
         2,
         13,
         {{8, 0x20, 0x20},
          {9, 0x20, 0},
          {24, 0x20, 0x20},
          {25, 0x20, 0x20},
          {40, 0x20, 0},
          {41, 0x20, 0},
          {56, 0x20, 0},
          {57, 0x20, 0}}},
        // A byte a pixel: row 5, column 1 is byte 41.
        {"8-bit linear", 0, 9, 5, 1, 14, {{41, 0xFF, 0x0E}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = counting(8192);
        openWith(bytes);
        platform.comboSetSelection(window, B::tileSizeCombo, c.tileSize);
        command(B::tileSizeCombo, platform::Notify::SelectionChange);
        chooseFormat(c.format);
        // offeredFormat maps the combo's index at this tile size to a table entry. At 8x12 index 1
        // is the 4-colour format.
        ASSERT_EQ(&currentFormat(app), offeredFormat(c.tileSize, c.format));
        click(100, 100);
        const std::int32_t at = view().selectedTile()->startOffset;
        // The selected tile's byte length must match bytesPerTile for this tile size. The status
        // line must end with the same count.
        EXPECT_EQ(view().selectedTile()->endOffset - at,
                  currentFormat(app).bytesPerTile(c.tileSize));
        const std::string bytesText =
            " Bytes " + std::to_string(currentFormat(app).bytesPerTile(c.tileSize));
        EXPECT_EQ(status().substr(status().size() - bytesText.size()), bytesText);
        command(B::extract);
        const PixelCell& swatch = app.main.palettePanel->swatches()[c.index];
        mouse(Type::LButtonDown, swatch.left + 2, swatch.top + 2);
        const CellBounds cell = app.main.editor->cell(c.row, c.column);
        // Choosing the swatch with the left button and then pressing and releasing over one editor
        // cell paints exactly that pixel.
        mouse(Type::LButtonDown, cell.left + 2, cell.top + 2);
        mouse(Type::LButtonUp, cell.left + 2, cell.top + 2);
        command(B::insert);

        std::vector<std::uint8_t> expected = bytes;
        for (const Change& change : c.changes) {
            std::uint8_t& b = expected[static_cast<std::size_t>(at + change.byte)];
            // Expected bytes: clear the mask, then set value. For 8-bit linear, row 5 and column 1
            // is byte 5 * 8 + 1 = 41, and index 14 becomes 0x0E.
            b = static_cast<std::uint8_t>((b & ~change.mask) | change.value);
        }
        // Compares the first expected.size() bytes of the document's data with the expected image,
        // before anything is saved.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), app.document.rom.data()));
        command(C::save, 1);
        // Saving must write the same bytes to disk, so the change survives beyond memory.
        EXPECT_EQ(readBytes(path), expected);
    }
}

} // namespace
} // namespace tess::test
