/*
 * Tests the undo history. Every editing action, whether on the file bytes, the tile editor or the
 * Layout Canvas, must add exactly one step. Undo and redo must restore that step entirely,
 * including what the windows show. The file's modified mark follows whether the bytes equal the
 * last save. A new action after an undo drops the redo steps. Open, revert and close start a new
 * history, while a format change keeps it. UndoTest prepares a state in which every tested action
 * changes something. State snapshots the bytes, the editor picture, every canvas picture and the
 * modified mark so that a whole state can be compared with ==.
 */
#include "app/canvas_commands.h"
#include "app/current_format.h"
#include "app/edit_step.h"
#include "app/view_commands.h"
#include "exchange/clipboard.h"
#include "exchange/scratch_files.h"
#include "exchange/tile_bmp.h"
#include "view_fixture.h"

#include <functional>

namespace tess::test {
namespace {

namespace B = resources::MainControl;
namespace C = resources::Command;
namespace K = resources::CanvasControl;

// A file open in 2 colours, the Layout Canvas shown, the editor holding a pattern and canvas slot
// (0, 1) another, so that every action below changes something.
class UndoTest : public ViewTest {
  protected:
    void SetUp() override
    {
        openWith(counting(8192));
        command(C::toggleCanvas, 1);
        ASSERT_TRUE(app.canvas.canvasShown);
        click(100, 100); // view tile (4, 4)
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                // The two patterns differ, so copying one over the other is always a change. For
                // example, at (0, 3) the editor gets 0, since 3 % 5 is not 0, while the canvas
                // gets 1, since 3 % 3 is 0.
                setEditorIndex(r, c, (r * 3 + c) % 5 == 0 ? 1 : 0);
                setPixelIndex(canvasSlot(0, 1), r, c, (r + c) % 3 == 0 ? 1 : 0);
            }
        }
        // Both windows are drawn from the pictures just set, so surface checks start from a
        // consistent screen.
        paint();
        redrawLayoutCanvas(app);
    }

    Tile& canvasSlot(int r, int c) { return *app.canvas.grid.tileAt(r, c); }
    // Sends the command straight to the canvas window, as a click on that button would.
    void canvasButton(int id) { platform.sendMessage(app.canvas.window, Message::command(id)); }
    // Canvas slot (0, 1) selected, by a click on it.
    void clickCanvas01()
    {
        const Tile& tile = canvasSlot(0, 1);
        // A button-down alone is enough to select; no button-up is sent.
        platform.sendMessage(app.canvas.window,
                             Message::mouse(Type::LButtonDown, tile.left + 5, tile.top + 5));
        ASSERT_EQ(app.canvas.grid.selected, (Selection{0, 1}));
    }
    void copySlot01ToClipboard()
    {
        ExchangeContext context{platform, app.palette, window};
        ASSERT_TRUE(
            copyToClipboard(context, canvasSlot(0, 1).picture(), currentFormat(app).colourCount));
    }
    void exportSlot01(const std::string& name)
    {
        const std::string file = dir.file(name);
        ASSERT_TRUE(exportBmp(canvasSlot(0, 1).picture(), app.palette, file));
        // Queues the file as the answer to the next file dialog, which the import command opens.
        platform.fileDialogAnswers.push_back(file);
    }
    // Ctrl+Z through the accelerator table; the key must be handled.
    void undo() { EXPECT_TRUE(platform.pressKey(window, 'Z', platform::KeyModifier::Control)); }
    // Ctrl+Y redoes.
    void redo() { EXPECT_TRUE(platform.pressKey(window, 'Y', platform::KeyModifier::Control)); }

    // Everything an action may change.
    struct State {
        std::vector<std::uint8_t> bytes;
        Picture editor;
        std::vector<Picture> canvas;
        bool modified = false;
        // Member-wise comparison, so two states are equal only if the bytes, both kinds of picture
        // and the mark all match.
        bool operator==(const State&) const = default;
    };
    State state()
    {
        State s;
        // Copies only fileSize bytes from the buffer.
        s.bytes.assign(app.document.rom.data(), app.document.rom.data() + fileSize(app.document));
        s.editor = app.main.editor->picture();
        // Kept in grid order, so a swap between two slots shows as a difference.
        for (const Tile* tile : app.canvas.grid.grid().cells()) {
            s.canvas.push_back(tile->picture());
        }
        s.modified = app.document.fileModified;
        return s;
    }
    // What the window shows of a picture: its tile's pixels in the palette's colours (the edge
    // cells aside, where a neighbour's selection frame may lie).
    void expectShown(const Tile& tile, const platform::Surface& surface)
    {
        // Rows and columns 0 and last are skipped; only inner cells are sampled, one pixel inside
        // each.
        for (int r = 1; r + 1 < tile.rows(); ++r) {
            for (int c = 1; c + 1 < tile.columns(); ++c) {
                const CellBounds& cell = tile.cell(r, c);
                ASSERT_EQ(surface.colourAt(cell.left + 1, cell.top + 1),
                          tile.colourAt(r, c, app.palette))
                    << r << "," << c;
            }
        }
    }
    void expectEverythingShown()
    {
        SCOPED_TRACE("editor");
        expectShown(*app.main.editor, surface());
        SCOPED_TRACE("view");
        expectShown(*view().selectedTile(), surface());
        // Canvas slots are drawn on the canvas window's own surface, not the main one.
        expectShown(canvasSlot(0, 0), platform.window(app.canvas.window)->surface);
        expectShown(canvasSlot(0, 1), platform.window(app.canvas.window)->surface);
    }
    void paintStroke()
    {
        // The stroke runs from row 2, column 1 to row 2, column 6 through intermediate moves; the
        // whole drag must form one step.
        const CellBounds a = app.main.editor->cell(2, 1);
        const CellBounds b = app.main.editor->cell(2, 6);
        app.main.painting.leftIndex = 1;
        mouse(Type::LButtonDown, a.left + 2, a.top + 2);
        mouse(Type::MouseMove, a.left + 20, a.top + 2);
        mouse(Type::MouseMove, b.left + 2, b.top + 2);
        mouse(Type::LButtonUp, b.left + 2, b.top + 2);
    }
};

TEST_F(UndoTest, EveryKindOfActionIsOneStepThatUndoesAndRedoesWhole)
{
    struct Case {
        const char* name;
        std::function<void()> prepare; // not part of the step
        std::function<void()> act;
        bool writesFile;
    };
    const auto none = [] {};
    // The cases run in order on shared state: each starts where the previous one left its action
    // done. prepare runs before the snapshot, so its changes are not part of the measured step.
    const Case cases[] = {
        {"insert", none, [this] { command(B::insert); }, true},
        {"insert from the canvas", [this] { clickCanvas01(); }, [this] { canvasButton(K::insert); },
         true},
        {"paint stroke", none, [this] { paintStroke(); }, false},
        {"flip", none, [this] { command(B::flip); }, false},
        {"shift left", none, [this] { command(C::shiftLeft, 1); }, false},
        {"cut", none, [this] { command(C::cut, 1); }, false},
        {"paste", [this] { copySlot01ToClipboard(); }, [this] { command(C::paste, 1); }, false},
        {"clear", none, [this] { command(C::clear, 1); }, false},
        {"import", [this] { exportSlot01("import.bmp"); }, [this] { command(C::importBmp, 1); },
         false},
        {"extract", [this] { click(10, 10); }, [this] { command(B::extract); }, false},
        {"extract to the canvas", none, [this] { canvasButton(K::extract); }, false},
        {"canvas tile into the editor",
         [this] {
             // The shift happens in prepare, so only loading the canvas tile into the editor forms
             // the measured step.
             clickCanvas01();
             command(C::shiftDown, 1);
         },
         [this] { canvasButton(K::edit); }, false},
        {"canvas swap", [this] { clickCanvas01(); }, [this] { canvasButton(K::left); }, false},
        {"canvas erase (the slot the swap moved to)", none, [this] { canvasButton(K::erase); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const State before = state();
        // Holds because every case that writes the file saves it at the end.
        ASSERT_FALSE(before.modified);
        const std::size_t steps = app.history.stepCount();
        c.act();
        const State after = state();
        ASSERT_NE(after, before) << "the action changed nothing";
        EXPECT_EQ(after.modified, c.writesFile);
        // Exactly one step per action, even for the stroke with its several mouse events.
        EXPECT_EQ(app.history.stepCount(), steps + 1) << "one step";

        undo();
        EXPECT_EQ(state(), before);
        // Undo must also redraw the editor, the selected view tile and both canvas slots.
        expectEverythingShown();
        redo();
        EXPECT_EQ(state(), after);
        expectEverythingShown();
        // A second undo/redo round shows the step can be repeated, not only applied once.
        undo();
        EXPECT_EQ(state(), before);
        redo(); // leaves the action done, for the next case to start from
        if (c.writesFile) {
            // Saving clears the mark so the next case starts unmodified.
            command(C::save, 1);
            ASSERT_FALSE(app.document.fileModified);
        }
    }
    // No action or undo may show a message.
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(UndoTest, UndoToTheSavedStateClearsTheMarkAndTheFileHoldsWhatTheHistorySays)
{
    const std::vector<std::uint8_t> opened = state().bytes;
    command(B::insert);
    const std::vector<std::uint8_t> inserted = state().bytes;
    ASSERT_NE(inserted, opened);
    command(C::save, 1);
    EXPECT_FALSE(app.document.fileModified);
    EXPECT_EQ(readBytes(path), inserted);

    // The buffer now holds the bytes from before the save, so the file counts as modified again.
    undo();
    EXPECT_TRUE(app.document.fileModified) << "the buffer differs from the disk again";
    EXPECT_EQ(state().bytes, opened);
    redo();
    EXPECT_FALSE(app.document.fileModified) << "back at the saved bytes";

    // An editor step does not mark the file; undoing past it to the saved bytes still clears.
    command(B::flip);
    EXPECT_FALSE(app.document.fileModified);
    // Undoing the flip and then the insert returns to the opened bytes, which differ from the
    // saved file. Redoing the insert reaches the saved bytes again and clears the mark.
    undo();
    undo();
    EXPECT_TRUE(app.document.fileModified);
    redo();
    EXPECT_FALSE(app.document.fileModified);
    // Exit asks nothing about a file equal to the disk.
    EXPECT_EQ(readBytes(path), state().bytes);
}

// A tile written by undo or redo is drawn alone; when it stands beside the selected tile it must
// not take away the strip of the frame that reaches into its place.
TEST_F(UndoTest, UndoAndRedoBesideTheSelectedTileLeaveItsFrameWhole)
{
    // The pixels around the selected tile, frame and a margin, as the window shows them.
    const auto aroundSelected = [this] {
        // Samples a rectangle reaching 6 pixels beyond the selected tile on every side, to cover
        // its frame.
        const Tile& tile = *view().selectedTile();
        std::vector<Colour> pixels;
        for (int y = tile.top - 6; y < tile.bottom + 6; ++y) {
            for (int x = tile.left - 6; x < tile.right + 6; ++x) {
                pixels.push_back(surface().colourAt(x, y));
            }
        }
        return pixels;
    };
    const Selection at = selected();
    // The fixture leaves (3, 3) selected.
    ASSERT_EQ(at, (Selection{3, 3}));
    setEditorIndex(0, 0, 1);
    // Makes a step whose undo and redo rewrite the bytes of tile (3, 3).
    command(B::insert);
    // Moves the selection over the nine slots around and including the written tile, so each
    // neighbour's frame meets the redrawn tile.
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            const Selection slot{at.row + dr, at.column + dc};
            SCOPED_TRACE(testing::Message() << slot.row << "," << slot.column);
            const Tile& tile = *view().tileAt(slot);
            click(tile.left + 5, tile.top + 5);
            ASSERT_EQ(selected(), slot);
            for (int way = 0; way < 2; ++way) {
                // Undo then redo, so each visit leaves the insert done for the next slot.
                way == 0 ? undo() : redo();
                const std::vector<Colour> drawn = aroundSelected();
                // The whole window painted afresh is what it must look like.
                platform.redrawWindow(window);
                const std::vector<Colour> painted = aroundSelected();
                ASSERT_EQ(drawn.size(), painted.size());
                // Counts the differing pixels so a failure reports one number instead of hundreds.
                int wrong = 0;
                for (std::size_t k = 0; k < drawn.size(); ++k) {
                    wrong += drawn[k] != painted[k] ? 1 : 0;
                }
                EXPECT_EQ(wrong, 0) << (way == 0 ? "undo" : "redo");
            }
            // The left edge of the frame of the tile right of the one written.
            if (dr == 0 && dc == 1) {
                // With the selection right of the written tile, its left frame strip lies one
                // pixel left of that tile's own left edge.
                EXPECT_EQ(surface().colourAt(tile.left - 1, tile.top + 5),
                          TileView::selectionFrameColour);
            }
        }
    }
}

TEST_F(UndoTest, ANewActionAfterUndoDropsTheRedoStepsAndTheMenuFollows)
{
    // Opening the pop-up updates the enabled state of its items before they are read.
    openPopup(resources::MenuIndex::edit);
    EXPECT_FALSE(enabled(C::undo));
    EXPECT_FALSE(enabled(C::redo));
    command(B::flip);
    command(B::mirror);
    undo();
    openPopup(resources::MenuIndex::edit);
    EXPECT_TRUE(enabled(C::undo));
    EXPECT_TRUE(enabled(C::redo));
    const Picture flippedOnly = app.main.editor->picture();
    // A new action after an undo drops the undone mirror from the redo list.
    command(C::clear, 1);
    openPopup(resources::MenuIndex::edit);
    EXPECT_FALSE(enabled(C::redo)) << "the mirror is gone";
    const Picture cleared = app.main.editor->picture();
    redo();
    EXPECT_EQ(app.main.editor->picture(), cleared) << "nothing to redo";
    undo();
    EXPECT_EQ(app.main.editor->picture(), flippedOnly);
    // Ctrl+Shift+Z redoes too.
    EXPECT_TRUE(platform.pressKey(window, 'Z',
                                  platform::KeyModifier::Control | platform::KeyModifier::Shift));
    // Ctrl+Shift+Z redoes the clear, which leaves the same picture as a fresh 8 by 8 one.
    EXPECT_EQ(app.main.editor->picture(), Picture(8, 8));
}

TEST_F(UndoTest, OpenRevertAndCloseStartANewHistoryAFormatChangeKeepsIt)
{
    command(B::insert);
    chooseFormat(1);
    EXPECT_TRUE(app.history.canUndo());
    // Back at format 0, the undo reaches the opened bytes again, so the mark clears.
    chooseFormat(0);
    undo();
    EXPECT_FALSE(app.document.fileModified);
    redo();
    // Ctrl+Shift+R is the revert key in the accelerator table; after it neither undo nor redo is
    // available.
    platform.pressKey(window, 'R', platform::KeyModifier::Control | platform::KeyModifier::Shift);
    EXPECT_FALSE(app.history.canUndo());
    EXPECT_FALSE(app.history.canRedo());
    command(B::insert);
    command(C::close, 1);
    EXPECT_FALSE(app.history.canUndo());
    EXPECT_FALSE(app.document.fileModified);
}

TEST_F(UndoTest, AKeyDuringAStrokeEndsItFirst)
{
    setEditorIndex(0, 0, 0);
    const Picture before = app.main.editor->picture();
    const CellBounds a = app.main.editor->cell(0, 0);
    app.main.painting.leftIndex = 1;
    mouse(Type::LButtonDown, a.left + 2, a.top + 2);
    Picture painted = before;
    painted.set(0, 0, 1);
    ASSERT_EQ(app.main.editor->picture(), painted);
    // The flip arrives while the left button is still down. The stroke must be closed as its own
    // step first, and the later button-up adds nothing.
    command(B::flip); // the button is still down
    mouse(Type::LButtonUp, a.left + 2, a.top + 2);
    undo();
    EXPECT_EQ(app.main.editor->picture(), painted) << "the flip was a step of its own";
    undo();
    EXPECT_EQ(app.main.editor->picture(), before);
}

// With a palette whose entries repeat a colour, Extract then Insert must still write back the
// very bytes it took, in every format and tile size: the picture holds indices, not colours.
TEST_F(UndoTest, ExtractThenInsertIsByteExactWithARepeatingPalette)
{
    for (std::int32_t i = 0; i < app.palette.size(); ++i) {
        // Alternates black and white, so many indices share one colour. Any round trip through
        // colours would pick a different index and change the bytes.
        app.palette[i] = (i % 2 == 0) ? 0x00000000 : 0x00FFFFFF;
    }
    const std::vector<std::uint8_t> opened = state().bytes;
    struct Case {
        int tileSize;
        int format;
    };
    // Tile size 0 is tried with formats 0 to 3, and tile size 1 with formats 0 and 1.
    for (const Case c : {Case{0, 0}, Case{0, 1}, Case{0, 2}, Case{0, 3}, Case{1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.tileSize) + "/" + std::to_string(c.format));
        platform.comboSetSelection(window, B::tileSizeCombo, c.tileSize);
        // Sets the combo's selection, then sends the change notification the control would send.
        command(B::tileSizeCombo, platform::Notify::SelectionChange);
        chooseFormat(c.format);
        // The colour count doubles with each format: format 0 gives 2, format 1 gives 4, and
        // format 3 gives 16.
        ASSERT_EQ(currentFormat(app).colourCount, 2 << c.format);
        for (const Selection slot : {Selection{0, 0}, Selection{3, 7}, Selection{5, 2}}) {
            // Selects the slot directly instead of clicking at pixel coordinates.
            app.main.view.select(slot, app.mainTarget(), statusLine(app), app.document);
            command(B::extract);
            command(B::insert);
            // Each extract/insert pair must leave the buffer equal to the opened bytes.
            ASSERT_EQ(state().bytes, opened);
        }
    }
}

} // namespace
} // namespace tess::test
