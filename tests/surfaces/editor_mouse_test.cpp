#include "platform/scripted/scripted_platform.h"
#include "surfaces/editor_mouse.h"
#include "surfaces/tile_editor.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

using platform::Message;
using Type = platform::Message::Type;

// The editor and the panel as the main window lays them out: editor at (349, 7), panel at
// (497, 7) with the two swatches of the 2-colour format.
class EditorMouseTest : public ::testing::Test {
  protected:
    EditorMouseTest()
    {
        fillDefaultPalette(palette);
        editor = buildTileEditor(8, 8, 349, 7, palette);
        panel = std::make_unique<PalettePanel>(497, 7, 15, 2, palette);
        painting.leftColour = palette[0];
        painting.rightColour = palette[1];
    }

    MouseRouting send(Type type, int x, int y)
    {
        return routeEditorMouse({editor.get(), panel.get(), painting, {platform, surface}},
                                Message::mouse(type, x, y));
    }

    Colour cellColour(int row, int column) const { return editor->cell(row, column).colour; }

    platform::ScriptedPlatform platform;
    platform::Surface surface{567, 405, platform::dialogBackground};
    Palette palette;
    std::unique_ptr<Tile> editor;
    std::unique_ptr<PalettePanel> panel;
    PaintingState painting;
};

TEST_F(EditorMouseTest, EditorHasFifteenPixelCellsOnASixteenPixelPitch)
{
    const int lefts[] = {349, 365, 381, 397, 413, 429, 445, 461};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(editor->cell(0, c).left, lefts[c]);
        EXPECT_EQ(editor->cell(c, 0).top, lefts[c] - 342);
        EXPECT_EQ(editor->cell(0, c).rect.width(), 15);
    }
    EXPECT_EQ(editor->right, 476);
    EXPECT_EQ(editor->bottom, 134);
    EXPECT_EQ(editor->fillColour, palette[0]);
    EXPECT_EQ(editor->cell(7, 7).colour, palette[0]);

    const auto tall = buildTileEditor(12, 8, 349, 7, palette);
    EXPECT_EQ(tall->cell(11, 0).top, 183);
    EXPECT_EQ(tall->bottom, 198);
}

TEST_F(EditorMouseTest, LeftPressPaintsTheCellAndDragPaintsEveryCellPassedIncludingTheGaps)
{
    painting.leftColour = palette[1];
    EXPECT_EQ(send(Type::LButtonDown, 350, 8), MouseRouting::Done);
    EXPECT_TRUE(painting.leftDragging);
    EXPECT_EQ(cellColour(0, 0), palette[1]);
    EXPECT_EQ(surface.colourAt(349, 7), palette[1]);
    EXPECT_EQ(surface.colourAt(363, 21), palette[1]);
    EXPECT_EQ(surface.colourAt(364, 7), platform::dialogBackground) << "the gap is not drawn";

    // The background pixel after a cell belongs to that cell.
    send(Type::MouseMove, 380, 40); // x 380 is the gap after column 1, y 40 inside row 2
    EXPECT_EQ(cellColour(2, 1), palette[1]);
    send(Type::MouseMove, 476, 134);
    EXPECT_EQ(cellColour(7, 7), palette[1]);
    send(Type::MouseMove, 300, 40); // beside the editor: nothing
    EXPECT_EQ(send(Type::LButtonUp, 300, 40), MouseRouting::Done);
    EXPECT_FALSE(painting.leftDragging);

    send(Type::MouseMove, 350, 60);
    EXPECT_EQ(cellColour(3, 0), palette[0]) << "no painting after the release";
}

TEST_F(EditorMouseTest, RightDragPaintsWithTheRightColourAndLeftDragTakesPrecedence)
{
    painting.rightColour = palette[1];
    EXPECT_EQ(send(Type::RButtonDown, 461, 120), MouseRouting::Done);
    EXPECT_TRUE(painting.rightDragging);
    EXPECT_EQ(cellColour(7, 7), palette[1]);
    send(Type::MouseMove, 445, 120);
    EXPECT_EQ(cellColour(7, 6), palette[1]);

    // Both drags on: moves paint with the left colour.
    painting.leftColour = palette[0];
    send(Type::LButtonDown, 461, 103);
    EXPECT_TRUE(painting.leftDragging);
    EXPECT_TRUE(painting.rightDragging);
    send(Type::MouseMove, 445, 120);
    EXPECT_EQ(cellColour(7, 6), palette[0]);
    send(Type::LButtonUp, 0, 0);
    send(Type::MouseMove, 429, 103);
    EXPECT_EQ(cellColour(6, 5), palette[1]) << "the right drag goes on alone";
    send(Type::RButtonUp, 0, 0);
    EXPECT_FALSE(painting.rightDragging);
}

TEST_F(EditorMouseTest, EveryReleaseEndsItsDragEvenOutsideTheWindow)
{
    painting.leftColour = palette[1];
    send(Type::LButtonDown, 349, 7);
    send(Type::RButtonDown, 349, 23);
    send(Type::LButtonUp, -40, 900);
    send(Type::RButtonUp, 2000, -3);
    EXPECT_FALSE(painting.leftDragging);
    EXPECT_FALSE(painting.rightDragging);
    send(Type::MouseMove, 397, 55);
    EXPECT_EQ(cellColour(3, 3), palette[0]);
}

TEST_F(EditorMouseTest, PressesBesideTheEditorPickSwatchColours)
{
    // Left on the second swatch (x 527..542).
    EXPECT_EQ(send(Type::LButtonDown, 530, 10), MouseRouting::OfferToView);
    EXPECT_EQ(painting.leftColour, palette[1]);
    EXPECT_EQ(surface.colourAt(500, 50), palette[1]) << "left-colour cell redrawn";
    EXPECT_FALSE(painting.leftDragging);

    // Right on the first swatch; a right press is never offered to the view.
    EXPECT_EQ(send(Type::RButtonDown, 497, 7), MouseRouting::Done);
    EXPECT_EQ(painting.rightColour, palette[0]);
    EXPECT_EQ(surface.colourAt(540, 85), palette[0]);
    EXPECT_FALSE(painting.rightDragging);
}

TEST_F(EditorMouseTest, ClicksOnTheColourCellsPickNothing)
{
    painting.leftColour = palette[1];
    painting.rightColour = palette[0];
    send(Type::LButtonDown, 500, 50); // the left-colour cell
    send(Type::LButtonDown, 535, 85); // the right-colour cell
    send(Type::RButtonDown, 500, 50);
    EXPECT_EQ(painting.leftColour, palette[1]);
    EXPECT_EQ(painting.rightColour, palette[0]);
}

TEST_F(EditorMouseTest, BackgroundClickRedrawsTheLeftCellWithItsColourAndIsOfferedToTheView)
{
    painting.leftColour = palette[1];
    surface.fillRect({497, 44, 527, 74}, 0x00123456); // something drew over the cell
    EXPECT_EQ(send(Type::LButtonDown, 100, 100), MouseRouting::OfferToView);
    EXPECT_EQ(painting.leftColour, palette[1]);
    EXPECT_EQ(surface.colourAt(500, 50), palette[1]);
}

TEST_F(EditorMouseTest, MissingEditorOrPanelIsLeftAlone)
{
    editor.reset();
    panel.reset();
    EXPECT_EQ(send(Type::LButtonDown, 350, 8), MouseRouting::OfferToView);
    EXPECT_FALSE(painting.leftDragging);
    EXPECT_EQ(painting.leftColour, palette[0]);
    send(Type::RButtonDown, 530, 10);
    EXPECT_EQ(painting.rightColour, palette[1]);
    send(Type::MouseMove, 350, 8);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(EditorMouseTest, DoubleClickPressNeitherPaintsNorPicks)
{
    painting.leftColour = palette[1];
    send(Type::LButtonDblClk, 350, 8);
    send(Type::LButtonDblClk, 497, 7);
    EXPECT_EQ(cellColour(0, 0), palette[0]);
    EXPECT_EQ(painting.leftColour, palette[1]);
    EXPECT_FALSE(painting.leftDragging);
}

} // namespace
} // namespace tess
