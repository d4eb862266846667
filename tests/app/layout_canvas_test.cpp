/*
 * Tests for the layout canvas, a second window owned by the main window that holds a grid of tile
 * slots. Each test seeds preferences or opens a file through the fixture, opens the canvas with
 * the toggle command, then drives it with button commands and clicks on its window. It checks slot
 * pictures, the selection, the file buffer and the main window's drawing. The helpers read and
 * paint slot pictures by palette index in row-major order, so pictures compare as plain vectors.
 */
#include "view_fixture.h"

#include "app/current_format.h"

namespace tess::test {
namespace {

using platform::Message;
namespace C = resources::Command;
namespace B = resources::MainControl;
namespace K = resources::CanvasControl;

class CanvasTest : public ViewTest {
  protected:
    // Sends the toggle command from the main window; each call flips the canvas between shown and
    // hidden.
    void toggle() { command(C::toggleCanvas, 1); }
    platform::WindowHandle canvasWindow() { return app.canvas.window; }
    platform::ScriptedPlatform::Window& canvasWin() { return *platform.window(canvasWindow()); }
    // Delivers a command message straight to the canvas window, as its buttons would.
    void button(int id) { platform.sendMessage(canvasWindow(), Message::command(id)); }
    void clickCanvas(int x, int y)
    {
        platform.sendMessage(canvasWindow(), Message::mouse(Message::Type::LButtonDown, x, y));
    }
    TileView& grid() { return app.canvas.grid; }
    Tile& slot(int r, int c) { return *grid().tileAt(r, c); }
    // Reads one pixel's palette index, the value that the painting helpers and comparisons use.
    int indexOf(const Tile& tile, int r, int c) { return tile.index(r, c); }
    // Paints a slot's tile with a pattern of `colours` entries, starting at `first`.
    void paintSlot(int r, int c, int first, int colours)
    {
        Tile& tile = slot(r, c);
        for (int i = 0; i < tile.rows(); ++i) {
            for (int j = 0; j < tile.columns(); ++j) {
                setPixelIndex(tile, i, j, (first + i + j) % colours);
            }
        }
    }
    // Collects the tile's indexes row by row, so two tiles of one shape compare equal exactly when
    // every pixel matches.
    std::vector<int> picture(const Tile& tile)
    {
        std::vector<int> indexes;
        for (int i = 0; i < tile.rows(); ++i) {
            for (int j = 0; j < tile.columns(); ++j) {
                indexes.push_back(indexOf(tile, i, j));
            }
        }
        return indexes;
    }
    bool allEntryZero(const Tile& tile)
    {
        const auto p = picture(tile);
        return std::all_of(p.begin(), p.end(), [](int i) { return i == 0; });
    }
};

TEST_F(CanvasTest, FirstOpeningStandsAgainstTheMainWindowAndReopensWhereItWasLeft)
{
    seedPreferences();
    start();
    toggle();
    ASSERT_TRUE(app.canvas.canvasShown);
    EXPECT_EQ(canvasWin().owner, window);
    EXPECT_EQ(canvasWin().title, "Layout Canvas");
    const Rect main = platform.windowRect(window);
    // The first opening puts the canvas's left edge on the main window's right edge, with their
    // tops level.
    EXPECT_EQ(canvasWin().rect.left, main.right);
    EXPECT_EQ(canvasWin().rect.top, main.top);
    EXPECT_EQ(grid().rows(), 10);
    EXPECT_EQ(grid().selected, (Selection{0, 0}));
    // Slot origins as the view's: 7, 30, 54, ...
    EXPECT_EQ(slot(0, 1).left, 30);
    EXPECT_EQ(slot(2, 0).top, 54);
    // With slot (0,0) selected, the pixel at (31, 8), one past slot (0,1)'s origin of 30, is
    // expected in the selection frame colour.
    EXPECT_EQ(canvasWin().surface.colourAt(31, 8), TileView::selectionFrameColour);

    // Moving the canvas and hiding it must keep the new place, so the next showing appears there
    // and not against the main window.
    platform.moveWindow(canvasWindow(), 700, 80);
    toggle();
    EXPECT_FALSE(app.canvas.canvasShown);
    toggle();
    EXPECT_EQ(canvasWin().rect.left, 700);
    EXPECT_EQ(canvasWin().rect.top, 80);

    // A later run reads the place from the preferences.
    toggle();
    // Hides the canvas first so the place being saved is the one it was left at.
    savePreferences(app, window);
    Application later(platform);
    loadPreferences(later, platform::noWindow);
    EXPECT_EQ(later.canvas.canvasRect.left, 700);
    EXPECT_EQ(later.canvas.canvasRect.top, 80);

    // Left at (0, 0) it counts as no place: it opens against the main window again.
    toggle();
    // A stored place of (0, 0) is not kept, so the next opening falls back to the main window's
    // right edge.
    platform.moveWindow(canvasWindow(), 0, 0);
    toggle();
    toggle();
    EXPECT_EQ(canvasWin().rect.left, main.right);
}

TEST_F(CanvasTest, ReopeningEmptiesItAndATileSizeChangeReshapesAShownCanvas)
{
    seedPreferences();
    start();
    toggle();
    paintSlot(2, 2, 1, 2);
    // With slot origins at 7, 30 and 54, the point (60, 60) falls in row 2 and column 2.
    clickCanvas(60, 60);
    EXPECT_EQ(grid().selected, (Selection{2, 2}));
    // Hiding and showing again must clear the painted slot and return the selection to (0, 0).
    toggle();
    toggle();
    EXPECT_TRUE(allEntryZero(slot(2, 2)));
    EXPECT_EQ(grid().selected, (Selection{0, 0}));

    // Choosing the second tile size (8x12 in the combo) while the canvas is shown rebuilds its
    // grid. The tiles are taller, so there are 6 rows of 12-row tiles instead of 10.
    platform.comboSetSelection(window, B::tileSizeCombo, 1);
    command(B::tileSizeCombo, platform::Notify::SelectionChange);
    ASSERT_TRUE(app.canvas.canvasShown);
    EXPECT_EQ(grid().rows(), 6);
    EXPECT_EQ(grid().columns(), 10);
    EXPECT_EQ(slot(0, 0).rows(), 12);
    EXPECT_EQ(slot(1, 0).top, 43);
    EXPECT_EQ(slot(5, 0).top, 189);

    // Going back to the first size restores the 10 by 10 grid of 8-row tiles, all blank.
    platform.comboSetSelection(window, B::tileSizeCombo, 0);
    command(B::tileSizeCombo, platform::Notify::SelectionChange);
    EXPECT_EQ(grid().rows(), 10);
    EXPECT_EQ(slot(9, 9).rows(), 8);
    EXPECT_TRUE(allEntryZero(slot(9, 9)));
}

TEST_F(CanvasTest, MovesSwapPicturesAndStopAtTheEdges)
{
    seedPreferences();
    start();
    // Format 1 has 4 colours, so patterns of 4 colours fit.
    chooseFormat(1);
    toggle();
    clickCanvas(100, 100); // slot (3, 3)
    ASSERT_EQ(grid().selected, (Selection{3, 3}));
    button(K::right);
    ASSERT_EQ(grid().selected, (Selection{3, 4}));
    // Distinct patterns in the two slots show whether an up or down move swaps them or only moves
    // the selection.
    paintSlot(3, 4, 1, 4);
    paintSlot(2, 4, 2, 4);
    const auto lower = picture(slot(3, 4));
    const auto upper = picture(slot(2, 4));
    button(K::up);
    EXPECT_EQ(grid().selected, (Selection{2, 4}));
    // Moving up takes the selected slot's picture along with the selection, and the slot left
    // behind gets the other picture.
    EXPECT_EQ(picture(slot(2, 4)), lower);
    EXPECT_EQ(picture(slot(3, 4)), upper);
    button(K::down);
    EXPECT_EQ(picture(slot(3, 4)), lower);
    EXPECT_EQ(picture(slot(2, 4)), upper);

    // At the edges nothing moves.
    for (int i = 0; i < 12; ++i) {
        button(K::right);
        button(K::down);
    }
    EXPECT_EQ(grid().selected, (Selection{9, 9}));
    const auto corner = picture(slot(9, 9));
    button(K::right);
    button(K::down);
    EXPECT_EQ(grid().selected, (Selection{9, 9}));
    EXPECT_EQ(picture(slot(9, 9)), corner);
}

TEST_F(CanvasTest, MovingAfterAFormatChangeRemapsBothPictures)
{
    seedPreferences();
    start();
    chooseFormat(3);
    toggle();
    // In the 16-colour format the stripes use indexes up to 15.
    paintSlot(0, 0, 2, 16);
    paintSlot(0, 1, 9, 16);
    // Switching to the 2-colour format and then moving right swaps slots (0,0) and (0,1). Both
    // pictures must end with indexes of 0 or 1 only.
    chooseFormat(0);
    button(K::right);
    for (const Tile* tile : {&slot(0, 0), &slot(0, 1)}) {
        for (int index : picture(*tile)) {
            ASSERT_LE(index, 1);
        }
    }
}

TEST_F(CanvasTest, FileButtonsNeedAFileAndInsertWritesTheViewTile)
{
    // Opens a 4096-byte file so the insert and extract commands have a file to work on.
    openWith(counting(4096));
    toggle();
    paintSlot(0, 0, 1, 2);
    const auto canvasPicture = picture(slot(0, 0));

    // Ctrl+Left: the canvas tile into the file at the selected view tile.
    click(100, 100);
    const Tile& viewTile = *view().selectedTile();
    // The insert command copies the selected slot's picture into the selected view tile and marks
    // the file modified.
    command(C::insertFromCanvas, 1);
    EXPECT_TRUE(app.document.fileModified);
    EXPECT_EQ(picture(viewTile), canvasPicture);
    // In 2 colours each row of 8 pixels packs into one byte, first pixel in the top bit. Row 0 of
    // paintSlot(0,0,1,2) is 1,0,1,0,1,0,1,0, which gives 0b10101010 at startOffset.
    for (int r = 0; r < 8; ++r) {
        std::uint8_t expected = 0;
        for (int c = 0; c < 8; ++c) {
            expected = static_cast<std::uint8_t>(expected << 1 | canvasPicture[r * 8 + c]);
        }
        EXPECT_EQ(app.document.rom[viewTile.startOffset + r], expected) << r;
    }
    // The main window must also redraw the view tile, so a cell shows the palette entry of the
    // canvas pixel now stored there.
    const CellBounds& shownCell = viewTile.cell(3, 3);
    EXPECT_EQ(surface().colourAt(shownCell.left + 1, shownCell.top + 1),
              entry(canvasPicture[3 * 8 + 3]));

    // Ctrl+Right: the selected view tile onto the selected slot.
    click(40, 10);
    clickCanvas(60, 10);
    command(C::extractToCanvas, 1);
    EXPECT_EQ(picture(slot(0, 2)), picture(*view().selectedTile()));

    // Without a file both buttons do nothing, even with bytes in the buffer and a view tile
    // selected.
    app.document.fileLoaded = false;
    // Blanks the slot first. If extract ran, it would bring back the view tile's nonzero picture.
    paintSlot(0, 2, 0, 1);
    button(K::extract);
    EXPECT_TRUE(allEntryZero(slot(0, 2)));
    paintSlot(0, 2, 1, 2);
    // Snapshots the whole buffer so that any write by insert would show up as a difference.
    const std::vector<std::uint8_t> before(app.document.rom.data(),
                                           app.document.rom.data() + app.document.rom.size());
    button(K::insert);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), app.document.rom.data()));
}

TEST_F(CanvasTest, EraseThenEditLeavesTheEditorBlankAndEnterReturnsTheFocus)
{
    seedPreferences();
    start();
    toggle();
    paintSlot(0, 0, 1, 2);
    // Marks an editor pixel so the edit button can be seen replacing the editor's contents.
    setEditorIndex(4, 4, 1);
    button(K::erase);
    EXPECT_TRUE(allEntryZero(slot(0, 0)));
    // Edit loads the selected slot, just erased, into the main window's editor, which leaves the
    // marked cell drawn in entry 0.
    button(K::edit);
    EXPECT_TRUE(allEntryZero(*app.main.editor));
    const CellBounds& cell = app.main.editor->cell(4, 4);
    EXPECT_EQ(surface().colourAt(cell.left + 2, cell.top + 2), entry(0));

    // The dialog's OK identifier, sent from Enter, must hand the keyboard back to the main window.
    button(resources::DialogControl::ok);
    EXPECT_EQ(win().focus, 0) << "the main window has the keyboard";
}

TEST_F(CanvasTest, CanvasCommandsWithTheCanvasHiddenDoNothingAndTheMenuFollowsIt)
{
    openWith(counting(4096));
    // With the canvas hidden, both canvas commands must leave the file unmodified.
    command(C::extractToCanvas, 1);
    command(C::insertFromCanvas, 1);
    EXPECT_FALSE(app.document.fileModified);
    // Opening the popup runs the menu update, which disables the canvas items while the canvas is
    // hidden.
    openPopup(resources::MenuIndex::offset);
    EXPECT_FALSE(enabled(C::extractToCanvas));
    toggle();
    openPopup(resources::MenuIndex::offset);
    EXPECT_TRUE(enabled(C::extractToCanvas));
    EXPECT_TRUE(enabled(C::insertFromCanvas));
    openPopup(resources::MenuIndex::view);
    // The item is looked up once and reread after the close, so the check mark must be updated in
    // place.
    const auto* item = platform.menus().findItem(platform.windowMenu(window), C::toggleCanvas);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->checked);

    // A close request to the canvas ends it like the toggle.
    platform.sendMessage(canvasWindow(), Message::of(Message::Type::Close));
    EXPECT_FALSE(app.canvas.canvasShown);
    openPopup(resources::MenuIndex::view);
    EXPECT_FALSE(item->checked);
}

} // namespace
} // namespace tess::test
