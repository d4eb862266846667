/*
 * Tests for the main window: its fixed layout at start, the contents of the tile-size and format
 * combos, and the order in which editor, palette panel and view are painted. They also cover the
 * command-line file, the restored window place and size, the dialog-procedure answers, and the
 * rebuilding of editor and panel. The exit path saves the window placement, frees the editor,
 * panel and drawing surface, and asks before discarding unsaved changes. Tests drive the app
 * through the fixture's command, mouse and paint helpers on a scripted platform, then read back
 * its state, stored settings and message boxes.
 */
#include "app_fixture.h"

#include "app/current_format.h"
#include "app/file_commands.h"
#include "support/test_support.h"

#include <algorithm>

namespace tess::test {
namespace {

namespace C = resources::Command;
namespace B = resources::MainControl;

using MainWindowTest = AppTest;

TEST_F(MainWindowTest, StartsWithTheFixedLayoutAndBothCombosFilled)
{
    seedPreferences();
    start();
    const MainWindowState& m = app.main;
    // The client area matches the fixed 567 by 405 template that later size checks build on.
    EXPECT_EQ(m.clientRect, (Rect{0, 0, 567, 405}));
    EXPECT_EQ(m.viewLeft, 7);
    EXPECT_EQ(m.viewTop, 7);
    EXPECT_EQ(m.editorLeft, 349);
    EXPECT_EQ(m.editorTop, 7);
    EXPECT_EQ(m.paletteLeft, 497);
    EXPECT_EQ(m.paletteTop, 7);
    EXPECT_EQ(app.document.baseOffset, 512);
    EXPECT_EQ(m.view.selected, (Selection{-1, -1}));
    EXPECT_EQ(m.view.previous, (Selection{-1, -1}));
    EXPECT_EQ(m.mainDc, &surface());

    EXPECT_EQ(platform.comboItems(window, B::tileSizeCombo),
              (std::vector<std::string>{"8x8", "8x12"}));
    EXPECT_EQ(platform.comboItems(window, B::formatCombo),
              (std::vector<std::string>{"  2 colors, 1 bit", "  4 colors, 2 bit",
                                        "  8 colors, 3 bit", " 16 colors, 4 bit", "  4 colors, NES",
                                        " 16 colors, Master System", " 16 colors, Mega Drive",
                                        " 16 colors, GBA", "256 colors, SNES",
                                        "256 colors, GBA, Mode 7"}));
    EXPECT_EQ(platform.comboSelection(window, B::tileSizeCombo), 0);
    EXPECT_EQ(platform.comboSelection(window, B::formatCombo), 0);
    // The combo's items name the formats of 2, 4, 8 and 16 colours, in that order.
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(offeredFormat(m.tileSizeIndex, i), nullptr) << i;
        EXPECT_EQ(offeredFormat(m.tileSizeIndex, i)->colourCount, 2 << i);
    }
    // Then the other consoles' formats, in the table's order.
    for (int i = 4; i < 10; ++i) {
        EXPECT_EQ(offeredFormat(m.tileSizeIndex, i), &pixelFormats[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(offeredFormat(m.tileSizeIndex, 10), nullptr);
    EXPECT_EQ(m.format, offeredFormat(0, 0));
    EXPECT_EQ(tileShapeFor(0), (TileDimensions{8, 8}));
    // The second tile size is 12 rows by 8 columns, which matches the 12-row editor built later.
    EXPECT_EQ(tileShapeFor(1), (TileDimensions{12, 8}));

    EXPECT_EQ(win().title, "Tessarine");
    EXPECT_EQ(win().iconId, 105);
    EXPECT_NE(platform.windowMenu(window), platform::noMenu);
    EXPECT_EQ(platform.controlText(window, B::status), "Offset:\t\tBytes:");
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(MainWindowTest, EditorAndTwoSwatchesAppearOnTheSurfaceWhenPainted)
{
    seedPreferences();
    start();
    ASSERT_NE(app.main.editor, nullptr);
    EXPECT_EQ(app.main.editor->rows(), 8);
    EXPECT_EQ(app.main.editor->columns(), 8);
    ASSERT_NE(app.main.palettePanel, nullptr);
    EXPECT_EQ(app.main.palettePanel->swatches().size(), 2);

    paint();
    const platform::Surface& s = surface();
    // The asserted points fit a 16-pixel cell pitch with a 1-pixel gap. The first cell spans 349
    // to 363 and the second starts at 365. The eighth spans 461 to 475, and 476 and 134 are
    // background past the last column and row.
    for (int x : {349, 363, 365, 461, 475}) {
        EXPECT_EQ(s.colourAt(x, 7), entry(0)) << x;
        EXPECT_EQ(s.colourAt(x, 133), entry(0)) << x;
    }
    EXPECT_EQ(s.colourAt(364, 7), platform::dialogBackground);
    EXPECT_EQ(s.colourAt(476, 7), platform::dialogBackground);
    EXPECT_EQ(s.colourAt(349, 134), platform::dialogBackground);
    EXPECT_EQ(s.colourAt(497, 7), entry(0));  // first swatch
    EXPECT_EQ(s.colourAt(527, 7), entry(1));  // second swatch
    EXPECT_EQ(s.colourAt(520, 65), entry(0)); // left-colour cell over the shared quarter
    EXPECT_EQ(s.colourAt(540, 85), entry(1)); // right-colour cell
}

TEST_F(MainWindowTest, PaintingDrawsEditorThenPanelThenTheViewOnlyWithAFile)
{
    seedPreferences();
    start();
    // Set bits in 2 colours: every view pixel is entry 1.
    fillViewWithSetBits();

    // The right colour was set last, so it covers the shared quarter until the next full draw.
    app.main.palettePanel->showRightIndex(app.mainTarget(), 1);
    paint();
    // The full paint draws the right colour and then the left one, so the left colour's entry 0
    // covers the shared quarter again.
    EXPECT_EQ(surface().colourAt(520, 65), entry(0));
    EXPECT_EQ(surface().colourAt(7, 7), platform::dialogBackground) << "no file: no view";

    // Setting the flag directly, with no real file, is enough to make the paint draw the view.
    app.document.fileLoaded = true;
    paint();
    EXPECT_EQ(surface().colourAt(7, 7), entry(1));
    EXPECT_EQ(surface().colourAt(28, 28), entry(1));
}

TEST_F(MainWindowTest, CommandLineFileIsNamedInTheTitleAndListedFirst)
{
    seedPreferences();
    TempDir dir;
    const std::string path = dir.file("game rom.sfc");
    writeBytes(path, std::vector<std::uint8_t>(2048, 0x5A));
    // The path holds a space, so it is passed in quotes for the command-line parsing to keep it
    // whole.
    start("\"" + path + "\"");
    EXPECT_TRUE(app.document.fileLoaded);
    EXPECT_FALSE(app.document.fileModified);
    EXPECT_EQ(app.document.currentFileName.str(), path);
    EXPECT_EQ(fileSize(app.document), 2048);
    EXPECT_EQ(win().title, "[" + path + "] - Tessarine");
    EXPECT_EQ(app.preferences.recentFileCount, 1);
    EXPECT_EQ(app.preferences.recentFiles[0], path);
    EXPECT_EQ(storedKey()["MRU_File1"].text, path) << "saved at once";
    EXPECT_EQ(storedKey()["iMRU_count"].number, 1u);
}

TEST_F(MainWindowTest, RestoresTheStoredPlaceAndASizeClampedBetweenTheTemplateAndTheScreen)
{
    // The stored width and height go in, and the expected shown size comes out.
    struct Case {
        std::uint32_t width, height;
        int shownWidth, shownHeight;
    };
    // Larger than the screen's work area: clamped onto it; smaller than the template: the
    // template's size; the first start after sizes were remembered: the template's own.
    const Case cases[] = {
        {3000, 2000, 1920, 1040},
        {400, 300, 567 + 16, 405 + 50},
        {583, 455, 583, 455},
        {800, 600, 800, 600},
    };
    for (const Case& c : cases) {
        // A fresh platform per case keeps each case's stored settings from leaking into the next.
        platform::ScriptedPlatform fresh;
        Application program(fresh);
        fresh.settings[preferencesKeyPath(0)]["iWindowX"] = {true, "", 120};
        fresh.settings[preferencesKeyPath(0)]["iWindowY"] = {true, "", 45};
        fresh.settings[preferencesKeyPath(0)]["iWindowWidth"] = {true, "", c.width};
        fresh.settings[preferencesKeyPath(0)]["iWindowHeight"] = {true, "", c.height};
        // The main window is created straight from the stored values, without the fixture's start
        // helper.
        const platform::WindowHandle shown = createMainWindow(program);
        const Rect rect = fresh.windowRect(shown);
        EXPECT_EQ(rect.left, 120) << c.width;
        EXPECT_EQ(rect.top, 45) << c.width;
        EXPECT_EQ(rect.width(), c.shownWidth) << c.width;
        EXPECT_EQ(rect.height(), c.shownHeight) << c.width;
        // The preferences keep the stored width even when the shown one was clamped, so 3000 stays
        // 3000.
        EXPECT_EQ(program.preferences.windowWidth, static_cast<std::int32_t>(c.width));
        // The view fills what the window has.
        EXPECT_EQ(program.main.viewRoomWidth, 238 + c.shownWidth - 583) << c.width;
    }
}

TEST_F(MainWindowTest, MissingFormatSelectionKeepsTheLastValidOne)
{
    seedPreferences();
    start();
    chooseFormat(2);
    EXPECT_EQ(currentFormat(app).colourCount, 8);
    // The user typed into the combo: it reports no selection and an edit change.
    platform.comboSetSelection(window, B::formatCombo, -1);
    command(B::formatCombo, platform::Notify::EditChange);
    ASSERT_EQ(platform.comboSelection(window, B::formatCombo), -1);
    EXPECT_EQ(currentFormat(app).colourCount, 8);
    EXPECT_EQ(app.main.format, offeredFormat(0, 2));
    EXPECT_EQ(app.main.palettePanel->swatches().size(), 8);
    chooseFormat(3);
    EXPECT_EQ(currentFormat(app).colourCount, 16);
    EXPECT_EQ(app.main.palettePanel->swatches().size(), 16);
}

TEST_F(MainWindowTest, ProcedureAnswersAsADialogProcedure)
{
    seedPreferences();
    start();
    struct Case {
        Message message;
        std::intptr_t answer;
    };
    // A popup-opening message names the image menu both by handle and by index.
    Message popupOpening = Message::of(Type::InitMenuPopup);
    popupOpening.menu = popup(resources::MenuIndex::image);
    popupOpening.index = resources::MenuIndex::image;
    const Case cases[] = {
        {Message::of(Type::Paint), 0},
        {Message::command(C::flip), 0},
        {Message::vscroll(platform::ScrollCode::PageDown, B::scrollBar), 1},
        {popupOpening, 1},
        {Message::mouse(Type::MouseMove, 10, 10), 0},
        {Message::mouse(Type::LButtonDown, 10, 10), 0},
        {Message::mouse(Type::LButtonUp, 10, 10), 0},
        {Message::mouse(Type::RButtonDown, 10, 10), 0},
        {Message::mouse(Type::RButtonUp, 10, 10), 0},
        {Message::mouse(Type::LButtonDblClk, 10, 10), 0},
    };
    for (const auto& c : cases) {
        // The type is printed on failure to tell which case gave the wrong answer.
        EXPECT_EQ(send(c.message), c.answer) << static_cast<int>(c.message.type);
    }
}

TEST_F(MainWindowTest, RebuildingGivesABlankEditorOfTheTileSizeAndAPanelOfTheFormat)
{
    seedPreferences();
    start();
    // Marks an editor pixel so the rebuilt editor can be seen to start blank.
    setEditorIndex(0, 0, 1);
    app.main.tileSizeIndex = 1;
    platform.comboSetSelection(window, B::formatCombo, 1);
    // Records the format from the combo first, so the rebuilt panel gets its swatch count of 4.
    recordFormatChoice(app);
    rebuildEditorAndPanel(app);
    ASSERT_NE(app.main.editor, nullptr);
    EXPECT_EQ(app.main.editor->rows(), 12);
    EXPECT_EQ(app.main.editor->columns(), 8);
    // 12 rows at a 16-pixel pitch from 7, less the trailing 1-pixel gap, end at 7 + 192 - 1 = 198.
    EXPECT_EQ(app.main.editor->bottom, 198);
    EXPECT_EQ(editorColour(0, 0), entry(0));
    EXPECT_EQ(app.main.editor->left, 349);
    ASSERT_NE(app.main.palettePanel, nullptr);
    EXPECT_EQ(app.main.palettePanel->swatches().size(), 4);
    EXPECT_EQ(app.main.palettePanel->swatches()[0].left, 497);
}

// --- closing and Exit ---

class ExitTest : public AppTest {
  protected:
    // Each exit test starts with a running app whose window is minimised at -32000. The saved
    // placement must therefore come from the normal rectangle and not from the current one.
    void SetUp() override
    {
        seedPreferences();
        start();
        win().normal = {40, 30, 640, 530}; // restored placement while minimised elsewhere
        win().rect = {-32000, -32000, -31840, -31970};
    }

    // An exit that goes ahead posts quit code 0, frees the editor, panel and surface, and stores
    // the normal placement: 640 - 40 = 600 wide and 530 - 30 = 500 high.
    void expectWentAhead()
    {
        EXPECT_EQ(platform.quitCode(), 0);
        EXPECT_EQ(app.main.editor, nullptr);
        EXPECT_EQ(app.main.palettePanel, nullptr);
        EXPECT_EQ(app.main.mainDc, nullptr);
        EXPECT_TRUE(surface().released());
        EXPECT_EQ(storedKey()["iWindowX"].number, 40u);
        EXPECT_EQ(storedKey()["iWindowY"].number, 30u);
        EXPECT_EQ(storedKey()["iWindowWidth"].number, 600u);
        EXPECT_EQ(storedKey()["iWindowHeight"].number, 500u);
    }
};

TEST_F(ExitTest, ExitWithoutChangesAsksNothing)
{
    command(C::exit);
    EXPECT_TRUE(platform.messageBoxes.empty());
    expectWentAhead();
}

TEST_F(ExitTest, IdentifierOneRunsTheSameExit)
{
    command(C::exitButton);
    EXPECT_TRUE(platform.messageBoxes.empty());
    expectWentAhead();
}

TEST_F(ExitTest, CloseBoxExitsAndAnswersTrue)
{
    EXPECT_EQ(send(Message::of(Type::Close)), 1);
    expectWentAhead();
}

TEST_F(ExitTest, ChangesAskAndNoKeepsEverything)
{
    fillViewWithSetBits();
    const Tile* tile = app.main.view.tileAt(0, 0);
    app.document.fileLoaded = true;
    app.document.fileModified = true;
    // A marker in the stored key shows whether a declined exit still saved the placement.
    storedKey()["iWindowX"].number = 7;

    // Tries the menu Exit, the button identifier and the close box in turn, each against unsaved
    // changes.
    for (int way = 0; way < 3; ++way) {
        // No clicked the first time; then Enter, whose default button keeps the work.
        if (way == 0) {
            platform.messageBoxAnswers.push_back(platform::DialogResult::No);
            command(C::exit);
        } else if (way == 1) {
            command(C::exitButton, 1);
        } else {
            EXPECT_EQ(send(Message::of(Type::Close)), 1);
        }
        // Each attempt adds exactly one question box.
        ASSERT_EQ(platform.messageBoxes.size(), static_cast<std::size_t>(way + 1));
        const auto& box = platform.messageBoxes.back();
        EXPECT_EQ(box.text, "You have not saved your changes! Discard them and exit anyway?");
        EXPECT_EQ(box.caption, "Notice:");
        EXPECT_EQ(box.buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(box.icon, platform::MessageIcon::Question);
        EXPECT_EQ(box.defaultButton, platform::MessageDefault::Second);
        EXPECT_EQ(box.owner, window);
    }
    EXPECT_FALSE(platform.quitCode().has_value());
    EXPECT_NE(app.main.editor, nullptr);
    EXPECT_NE(app.main.palettePanel, nullptr);
    EXPECT_EQ(app.main.view.tileAt(0, 0), tile);
    EXPECT_EQ(storedKey()["iWindowX"].number, 7u) << "nothing saved";
    EXPECT_TRUE(app.document.fileModified);

    // The window still draws normally.
    mouse(Type::LButtonDown, 350, 8);
    EXPECT_EQ(surface().colourAt(350, 8), entry(0));
    app.main.painting.leftIndex = 1;
    mouse(Type::LButtonDown, 366, 8);
    EXPECT_EQ(surface().colourAt(366, 8), entry(1));
    // A full paint still draws the view's entry-1 pixels, so the view tiles survived.
    paint();
    EXPECT_EQ(surface().colourAt(8, 8), entry(1));
    // Every box shown was the same notice, so no other prompt appeared.
    EXPECT_TRUE(std::all_of(platform.messageBoxes.begin(), platform.messageBoxes.end(),
                            [](const auto& b) { return b.caption == "Notice:"; }));
}

TEST_F(ExitTest, ChangesAndYesExitAndDeleteTheViewTiles)
{
    fillViewWithSetBits();
    app.document.fileLoaded = true;
    app.document.fileModified = true;
    platform.messageBoxAnswers.push_back(platform::DialogResult::Yes);
    command(C::exit);
    expectWentAhead();
    // Accepting the discard also deletes the view's tiles.
    EXPECT_EQ(app.main.view.tileAt(0, 0), nullptr);
}

TEST_F(ExitTest, CloseBoxClosesAShownCanvasFirstEvenWhenTheExitIsDeclined)
{
    const platform::DialogTemplate* canvas = resources::dialogTemplate(resources::canvasDialogId);
    // A bare canvas dialog with a do-nothing procedure stands in for a shown canvas, so only the
    // main window's close handling acts on it.
    app.canvas.window = platform.createDialog(
        *canvas, window, [](platform::WindowHandle, const Message&) { return 0; }, 0);
    app.canvas.canvasShown = true;
    platform.moveWindow(app.canvas.window, 700, 80);
    app.document.fileModified = true;
    platform.messageBoxAnswers.push_back(platform::DialogResult::No);

    // The canvas is closed and its place stored before the question, so declining the exit leaves
    // the canvas gone but remembered at (700, 80).
    send(Message::of(Type::Close));
    EXPECT_FALSE(app.canvas.canvasShown);
    EXPECT_FALSE(platform.isWindow(app.canvas.window));
    EXPECT_EQ(app.canvas.canvasRect.left, 700);
    EXPECT_EQ(app.canvas.canvasRect.top, 80);
    EXPECT_FALSE(platform.quitCode().has_value());
    EXPECT_NE(app.main.mainDc, nullptr);
}

TEST_F(ExitTest, ExitLeavesAShownCanvasToGoWithTheMainWindow)
{
    const platform::DialogTemplate* canvas = resources::dialogTemplate(resources::canvasDialogId);
    const platform::WindowHandle canvasWindow = platform.createDialog(
        *canvas, window, [](platform::WindowHandle, const Message&) { return 0; }, 0);
    app.canvas.window = canvasWindow;
    app.canvas.canvasShown = true;
    // The Exit command leaves the canvas alone, and destroying the owner then takes the canvas
    // down with it.
    command(C::exit);
    EXPECT_TRUE(app.canvas.canvasShown);
    EXPECT_TRUE(platform.isWindow(canvasWindow));
    platform.destroyWindow(window);
    EXPECT_FALSE(platform.isWindow(canvasWindow));
}

} // namespace
} // namespace tess::test
