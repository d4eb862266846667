/*
 * Tests routeEditorMouse, which turns one mouse message into a MouseOutcome: whether to paint,
 * which editor cell, with which palette index, and whether the message is done or offered to the
 * view. While routing, it sets the PaintingState drag flags and chosen indices and redraws the
 * panel's colour cells. The fixture's route checks that routing leaves the editor picture
 * unchanged, then applies any paint itself through setIndexAndDraw. Each test sends a sequence of
 * presses, moves and releases and checks drag flags, cell indices and surface pixels. Fixture
 * state carries from one message to the next.
 */
#include "platform/scripted/scripted_platform.h"
#include "surfaces/editor_mouse.h"
#include "surfaces/tile_editor.h"

#include <gtest/gtest.h>

#include <vector>

namespace tess {
namespace {

using platform::Message;
using Routing = MouseOutcome::Routing;
using Type = platform::Message::Type;

// The editor and the panel as the main window lays them out: editor at (349, 7), panel at
// (497, 7) with the two swatches of the 2-colour format. The routing only says what to paint;
// the fixture paints it as the main window does, through the editor's one setter.
class EditorMouseTest : public ::testing::Test {
  protected:
    EditorMouseTest()
    {
        fillDefaultPalette(palette);
        editor = buildTileEditor(8, 8, 349, 7);
        // The colour count 2 gives the panel two swatches, at x 497 and x 527.
        panel = std::make_unique<PalettePanel>(497, 7, 15, 2, palette);
        painting.leftIndex = 0;
        // Index 0 for the left button and index 1 for the right button match the two swatches.
        painting.rightIndex = 1;
    }

    DrawTarget target() { return {platform, surface, palette}; }

    // Sends the message and applies the outcome's paint; returns the outcome.
    MouseOutcome route(Type type, int x, int y)
    {
        // The editor can be null, as in MissingEditorOrPanelIsLeftAlone, and then there is nothing
        // to compare.
        const Picture before = editor ? editor->picture() : Picture();
        const MouseOutcome outcome = routeEditorMouse(
            {editor.get(), panel.get(), painting, target()}, Message::mouse(type, x, y));
        if (editor) {
            EXPECT_EQ(editor->picture(), before) << "the routing itself paints nothing";
        }
        if (outcome.paint && editor) {
            // Painting happens only here, after the routing, so the tests see the effect that the
            // main window would produce.
            editor->setIndexAndDraw(target(), outcome.cell.row, outcome.cell.column, outcome.index);
        }
        return outcome;
    }

    Routing send(Type type, int x, int y) { return route(type, x, y).routing; }

    int cellIndex(int row, int column) const { return editor->index(row, column); }

    platform::ScriptedPlatform platform;
    // Every pixel starts as dialogBackground, so a pixel that was never drawn reads as that
    // colour.
    platform::Surface surface{567, 405, platform::dialogBackground};
    Palette palette;
    std::unique_ptr<Tile> editor;
    std::unique_ptr<PalettePanel> panel;
    PaintingState painting;
};

TEST_F(EditorMouseTest, EditorHasFifteenPixelCellsOnASixteenPixelPitch)
{
    // Columns are 16 pixels apart starting at 349: 349 + 16 * 7 = 461. Subtracting 342 gives the
    // row tops 7, 23, …, 119, which use the same pitch from y 7.
    const int lefts[] = {349, 365, 381, 397, 413, 429, 445, 461};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(editor->cell(0, c).left, lefts[c]);
        EXPECT_EQ(editor->cell(c, 0).top, lefts[c] - 342);
        EXPECT_EQ(editor->cell(0, c).rect.width(), 15);
    }
    // The last cell is 461..476 across and 119..134 down, counting each cell's trailing background
    // pixel: 461 + 15 = 476 and 119 + 15 = 134.
    EXPECT_EQ(editor->right, 476);
    EXPECT_EQ(editor->bottom, 134);
    EXPECT_EQ(editor->picture(), Picture(8, 8, 0));

    const auto tall = buildTileEditor(12, 8, 349, 7);
    // 7 + 16 * 11 = 183, and the bottom is 183 + 15 = 198.
    EXPECT_EQ(tall->cell(11, 0).top, 183);
    EXPECT_EQ(tall->bottom, 198);
    EXPECT_EQ(tall->picture(), Picture(12, 8, 0));
}

// What each message asks for: the cell and the index to paint, and where the message goes next.
TEST_F(EditorMouseTest, TheOutcomeNamesTheCellAndTheIndexToPaint)
{
    // Different indices for the two buttons show which button's index an outcome uses.
    painting.leftIndex = 3;
    painting.rightIndex = 7;
    struct Case {
        const char* name;
        Type type;
        int x, y;
        Routing routing;
        bool paint;
        Tile::CellPosition cell;
        int index;
    };
    // The cases run in order on one fixture. The drag and release cases depend on the presses
    // before them. For example, y 40 falls in row 2 (rows start at 39), and (476, 134) is the
    // trailing corner of cell (7, 7).
    const Case cases[] = {
        {"left press on a cell", Type::LButtonDown, 350, 8, Routing::Done, true, {0, 0}, 3},
        {"left drag over the gap after a cell",
         Type::MouseMove,
         380,
         40,
         Routing::Done,
         true,
         {2, 1},
         3},
        {"left drag beside the editor", Type::MouseMove, 300, 40, Routing::Done, false, {}, 0},
        {"left release", Type::LButtonUp, 300, 40, Routing::Done, false, {}, 0},
        {"move with no drag", Type::MouseMove, 350, 8, Routing::Done, false, {}, 0},
        {"right press on the last cell",
         Type::RButtonDown,
         476,
         134,
         Routing::Done,
         true,
         {7, 7},
         7},
        {"right drag", Type::MouseMove, 445, 120, Routing::Done, true, {7, 6}, 7},
        {"right release", Type::RButtonUp, 0, 0, Routing::Done, false, {}, 0},
        {"left press beside the editor",
         Type::LButtonDown,
         100,
         100,
         Routing::OfferToView,
         false,
         {},
         0},
        {"right press beside the editor", Type::RButtonDown, 100, 100, Routing::Done, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MouseOutcome outcome = route(c.type, c.x, c.y);
        EXPECT_EQ(outcome.routing, c.routing);
        EXPECT_EQ(outcome.paint, c.paint);
        if (c.paint) {
            EXPECT_EQ(outcome.cell, c.cell);
            EXPECT_EQ(outcome.index, c.index);
        }
    }
}

TEST_F(EditorMouseTest, LeftPressPaintsTheCellAndDragPaintsEveryCellPassedIncludingTheGaps)
{
    painting.leftIndex = 1;
    EXPECT_EQ(send(Type::LButtonDown, 350, 8), Routing::Done);
    EXPECT_TRUE(painting.leftDragging);
    EXPECT_EQ(cellIndex(0, 0), 1);
    // Cell (0, 0) is drawn over x 349..363 and y 7..21; x 364 is its trailing gap pixel.
    EXPECT_EQ(surface.colourAt(349, 7), palette[1]);
    EXPECT_EQ(surface.colourAt(363, 21), palette[1]);
    EXPECT_EQ(surface.colourAt(364, 7), platform::dialogBackground) << "the gap is not drawn";

    // The background pixel after a cell belongs to that cell.
    send(Type::MouseMove, 380, 40); // x 380 is the gap after column 1, y 40 inside row 2
    EXPECT_EQ(cellIndex(2, 1), 1);
    send(Type::MouseMove, 476, 134);
    EXPECT_EQ(cellIndex(7, 7), 1);
    send(Type::MouseMove, 300, 40); // beside the editor: nothing
    EXPECT_EQ(send(Type::LButtonUp, 300, 40), Routing::Done);
    EXPECT_FALSE(painting.leftDragging);

    // y 60 is in row 3 (55..70), so the cell would have been painted if the left drag were still
    // on.
    send(Type::MouseMove, 350, 60);
    EXPECT_EQ(cellIndex(3, 0), 0) << "no painting after the release";
}

TEST_F(EditorMouseTest, RightDragPaintsWithTheRightIndexAndLeftDragTakesPrecedence)
{
    painting.rightIndex = 1;
    // (461, 120) is column 7, row 7 (119..134).
    EXPECT_EQ(send(Type::RButtonDown, 461, 120), Routing::Done);
    EXPECT_TRUE(painting.rightDragging);
    EXPECT_EQ(cellIndex(7, 7), 1);
    send(Type::MouseMove, 445, 120);
    EXPECT_EQ(cellIndex(7, 6), 1);

    // Both drags on: moves paint with the left index.
    painting.leftIndex = 0;
    // (461, 103) is cell (6, 7); this press paints it with left index 0 and starts the left drag
    // while the right drag is still on.
    send(Type::LButtonDown, 461, 103);
    EXPECT_TRUE(painting.leftDragging);
    EXPECT_TRUE(painting.rightDragging);
    send(Type::MouseMove, 445, 120);
    EXPECT_EQ(cellIndex(7, 6), 0);
    send(Type::LButtonUp, 0, 0);
    // (429, 103) is cell (6, 5). After the left release, the right index 1 paints again.
    send(Type::MouseMove, 429, 103);
    EXPECT_EQ(cellIndex(6, 5), 1) << "the right drag goes on alone";
    send(Type::RButtonUp, 0, 0);
    EXPECT_FALSE(painting.rightDragging);
}

TEST_F(EditorMouseTest, EveryReleaseEndsItsDragEvenOutsideTheWindow)
{
    painting.leftIndex = 1;
    send(Type::LButtonDown, 349, 7);
    send(Type::RButtonDown, 349, 23);
    // These release points are far outside the surface, yet each release still clears its button's
    // drag flag.
    send(Type::LButtonUp, -40, 900);
    send(Type::RButtonUp, 2000, -3);
    EXPECT_FALSE(painting.leftDragging);
    EXPECT_FALSE(painting.rightDragging);
    send(Type::MouseMove, 397, 55);
    // (397, 55) is cell (3, 3), which stays 0 because no drag is left.
    EXPECT_EQ(cellIndex(3, 3), 0);
}

TEST_F(EditorMouseTest, PressesBesideTheEditorPickSwatchIndices)
{
    // Left on the second swatch (x 527..542).
    EXPECT_EQ(send(Type::LButtonDown, 530, 10), Routing::OfferToView);
    EXPECT_EQ(painting.leftIndex, 1);
    // (500, 50) lies in the left-colour cell below the swatches, which the pick redraws in the
    // newly chosen colour.
    EXPECT_EQ(surface.colourAt(500, 50), palette[1]) << "left-colour cell redrawn";
    EXPECT_FALSE(painting.leftDragging);

    // Right on the first swatch; a right press is never offered to the view.
    EXPECT_EQ(send(Type::RButtonDown, 497, 7), Routing::Done);
    EXPECT_EQ(painting.rightIndex, 0);
    EXPECT_EQ(surface.colourAt(540, 85), palette[0]);
    EXPECT_FALSE(painting.rightDragging);
}

// A swatch whose colour is pure black is picked like any other.
TEST_F(EditorMouseTest, ABlackSwatchCanBePicked)
{
    palette[0] = 0x00000000;
    // The panel is rebuilt so that its swatches carry the changed entry 0.
    panel = std::make_unique<PalettePanel>(497, 7, 15, 2, palette);
    painting.leftIndex = 1;
    painting.rightIndex = 1;
    send(Type::LButtonDown, 497, 7);
    // (512, 22) is the first swatch's bottom-right corner, its last inclusive point.
    send(Type::RButtonDown, 512, 22);
    EXPECT_EQ(painting.leftIndex, 0);
    EXPECT_EQ(painting.rightIndex, 0);
    EXPECT_EQ(surface.colourAt(500, 50), 0x00000000u);
    send(Type::LButtonDown, 350, 8);
    // Painting cell (0, 0) with index 0 now draws the black entry.
    EXPECT_EQ(surface.colourAt(350, 8), 0x00000000u);
}

TEST_F(EditorMouseTest, ClicksOnTheColourCellsPickNothing)
{
    painting.leftIndex = 1;
    painting.rightIndex = 0;
    // (500, 50) and (535, 85) lie in the colour cells below the swatches, which the swatch hit
    // test never matches.
    send(Type::LButtonDown, 500, 50); // the left-colour cell
    send(Type::LButtonDown, 535, 85); // the right-colour cell
    send(Type::RButtonDown, 500, 50);
    EXPECT_EQ(painting.leftIndex, 1);
    EXPECT_EQ(painting.rightIndex, 0);
}

TEST_F(EditorMouseTest, BackgroundClickRedrawsTheLeftCellWithItsColourAndIsOfferedToTheView)
{
    painting.leftIndex = 1;
    // The rectangle covers the left-colour cell, so the later check shows the press repainted it
    // from painting.leftIndex.
    surface.fillRect({497, 44, 527, 74}, 0x00123456); // something drew over the cell
    EXPECT_EQ(send(Type::LButtonDown, 100, 100), Routing::OfferToView);
    EXPECT_EQ(painting.leftIndex, 1);
    EXPECT_EQ(surface.colourAt(500, 50), palette[1]);
}

TEST_F(EditorMouseTest, MissingEditorOrPanelIsLeftAlone)
{
    editor.reset();
    panel.reset();
    const MouseOutcome press = route(Type::LButtonDown, 350, 8);
    EXPECT_EQ(press.routing, Routing::OfferToView);
    EXPECT_FALSE(press.paint);
    EXPECT_FALSE(painting.leftDragging);
    EXPECT_EQ(painting.leftIndex, 0);
    // (530, 10) would be the second swatch, but with no panel the right index stays 1.
    EXPECT_FALSE(route(Type::RButtonDown, 530, 10).paint);
    EXPECT_EQ(painting.rightIndex, 1);
    EXPECT_FALSE(route(Type::MouseMove, 350, 8).paint);
    // A missing editor or panel is not reported to the user through a message box.
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(EditorMouseTest, DoubleClickPressNeitherPaintsNorPicks)
{
    painting.leftIndex = 1;
    // The left double-click lands on cell (0, 0) and later on the first swatch, but neither
    // paints, picks nor starts a drag.
    EXPECT_FALSE(route(Type::LButtonDblClk, 350, 8).paint);
    send(Type::LButtonDblClk, 497, 7);
    EXPECT_EQ(cellIndex(0, 0), 0);
    EXPECT_EQ(painting.leftIndex, 1);
    EXPECT_FALSE(painting.leftDragging);
}

} // namespace
} // namespace tess
