/*
 * Checks how command identifiers route to actions and which actions need a file, then drives the
 * editor's commands through the messages a started program's window receives. The routing tests
 * call commandAction and actionNeedsFile directly, with no window. EditorCommandTest seeds
 * preferences, starts the program and paints once before each test. Each editor test paints a
 * known pattern of palette indices into the editor and sends button, menu or key commands. It then
 * checks both the editor's indices and the colours the scripted surface shows, so a transform that
 * forgets to redraw fails as surely as a wrong transform.
 */
#include "app_fixture.h"

#include "app/commands.h"
#include "exchange/scratch_files.h"
#include "support/test_support.h"

#include <functional>
#include <vector>

namespace tess::test {
namespace {

namespace C = resources::Command;
namespace B = resources::MainControl;
using A = CommandAction;

// Every identifier is tried with three notification codes, so the routing of these identifiers
// must not depend on the code. The bare numbers must map exactly as listed, and every entry
// expecting A::None must route to no action at all.
TEST(CommandRouting, EveryIdentifierReachesItsAction)
{
    struct Case {
        int id;
        A action;
    };
    const Case cases[] = {
        {C::open, A::Open},
        {B::open, A::Open},
        {C::revert, A::Revert},
        {C::close, A::Close},
        {C::save, A::Save},
        {C::saveAs, A::SaveAs},
        {B::saveAs, A::SaveAs}, // the "Save" button asks for a name
        {C::importBmp, A::ImportBmp},
        {B::importBmp, A::ImportBmp},
        {C::exportBmp, A::ExportBmp},
        {B::exportBmp, A::ExportBmp},
        {40039, A::OpenRecent},
        {40047, A::OpenRecent},
        {C::exit, A::Exit},
        {1, A::Exit},
        {C::cut, A::Cut},
        {B::cut, A::Cut},
        {C::copy, A::Copy},
        {B::copy, A::Copy},
        {C::paste, A::Paste},
        {B::paste, A::Paste},
        {C::clear, A::Clear},
        {B::clear, A::Clear},
        {C::extract, A::Extract},
        {B::extract, A::Extract},
        {C::insert, A::Insert},
        {B::insert, A::Insert},
        {C::extractToCanvas, A::ExtractToCanvas},
        {C::insertFromCanvas, A::InsertFromCanvas},
        {C::jump, A::Jump},
        {B::gotoButton, A::Jump},
        {C::flip, A::Flip},
        {B::flip, A::Flip},
        {C::mirror, A::Mirror},
        {B::mirror, A::Mirror},
        {C::shiftUp, A::ShiftUp},
        {B::up, A::ShiftUp},
        {C::shiftDown, A::ShiftDown},
        {B::down, A::ShiftDown},
        {C::shiftRight, A::ShiftRight},
        {B::right, A::ShiftRight},
        {C::shiftLeft, A::ShiftLeft},
        {B::left, A::ShiftLeft},
        {C::offsetMode, A::OffsetMode},
        {C::toggleCanvas, A::ToggleCanvas},
        {C::cursorLeft, A::CursorLeft},
        {40034, A::CursorLeft},
        {C::cursorRight, A::CursorRight},
        {40033, A::CursorRight},
        {C::cursorUp, A::CursorUp},
        {40035, A::CursorUp},
        {C::cursorDown, A::CursorDown},
        {40036, A::CursorDown},
        {C::pageUp, A::PageUp},
        {57664, A::PageUp},
        {C::pageDown, A::PageDown},
        {40037, A::PageDown},
        {C::help, A::Help},
        {C::about, A::About},
        // Identifiers that do nothing.
        {2, A::None},
        {B::scrollBar, A::None},
        {B::status, A::None},
        {40038, A::None},
        {40048, A::None},
        {0, A::None},
    };
    for (const auto& c : cases) {
        // Menus send 0, accelerators 1; buttons ignore the code too.
        for (int notification : {0, 1, 5}) {
            // The identifier and code are streamed into the failure message, so a failing case
            // names itself among the many.
            EXPECT_EQ(commandAction(c.id, notification), c.action)
                << c.id << " notification " << notification;
        }
    }
}

// A combo routes to its action only with code 1. Every other code tried, including 0, which the
// menus send, gives None.
TEST(CommandRouting, CombosActOnlyOnASelectionChange)
{
    EXPECT_EQ(commandAction(B::formatCombo, 1), A::ChangePixelFormat);
    EXPECT_EQ(commandAction(B::tileSizeCombo, 1), A::ChangeTileSize);
    for (int notification : {0, 2, 3, 5, 9}) {
        EXPECT_EQ(commandAction(B::formatCombo, notification), A::None) << notification;
        EXPECT_EQ(commandAction(B::tileSizeCombo, notification), A::None) << notification;
    }
}

// Actions that touch the buffer, the view's cursor or the file itself are gated on a loaded file.
// Those in the second list must run without one, so the editor, clipboard and dialogs stay usable
// before any file is opened.
TEST(CommandRouting, OnlyTheViewAndFileCommandsNeedAFile)
{
    const A needFile[] = {A::Extract,    A::Insert,      A::CursorUp, A::CursorDown,
                          A::CursorLeft, A::CursorRight, A::PageUp,   A::PageDown,
                          A::Revert,     A::Close,       A::Save};
    for (A a : needFile) {
        EXPECT_TRUE(actionNeedsFile(a)) << static_cast<int>(a);
    }
    const A withoutFile[] = {A::Open,
                             A::OpenRecent,
                             A::SaveAs,
                             A::ImportBmp,
                             A::ExportBmp,
                             A::Exit,
                             A::Cut,
                             A::Copy,
                             A::Paste,
                             A::Clear,
                             A::Flip,
                             A::Mirror,
                             A::ShiftUp,
                             A::Jump,
                             A::OffsetMode,
                             A::ToggleCanvas,
                             A::Help,
                             A::About,
                             A::ChangePixelFormat};
    for (A a : withoutFile) {
        EXPECT_FALSE(actionNeedsFile(a)) << static_cast<int>(a);
    }
}

// --- the editor's commands, through the messages the window gets ---

class EditorCommandTest : public AppTest {
  protected:
    // Seeding first keeps start() from treating this as a first run. The paint draws the window
    // once, so later surface checks compare against a drawn editor.
    void SetUp() override
    {
        seedPreferences();
        start();
        paint();
    }

    Tile& editor() { return *app.main.editor; }

    // Row r of the editor holds entry (r + c) % 4 in column c: no two neighbours alike.
    void paintPattern()
    {
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                // Row 0 holds 0,1,2,3,0,1,2,3 and row 1 starts at 1, so every horizontal and
                // vertical move of a pixel changes the index found at a cell.
                setPixelIndex(editor(), r, c, (r + c) % 4);
            }
        }
    }
    int indexAt(int r, int c) { return editor().index(r, c); }
    // What the surface shows in the middle of cell (r, c).
    Colour shown(int r, int c)
    {
        const CellBounds& cell = editor().cell(r, c);
        // Samples the pixel 7 to the right of and 7 below the cell's top-left corner, away from
        // its edge.
        return surface().colourAt(cell.left + 7, cell.top + 7);
    }
    void expectDrawn()
    {
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                // ASSERT returns from this helper at the first wrong cell, so one missed redraw
                // gives one failure, not 64.
                ASSERT_EQ(shown(r, c), editor().colourAt(r, c, app.palette)) << r << "," << c;
            }
        }
    }
};

// Every transform is run from each identifier it has, and the pattern is repainted before each
// run, so each run starts from the same indices.
TEST_F(EditorCommandTest, TransformsRunFromButtonsMenusAndKeysAndRedrawTheEditor)
{
    struct Case {
        const char* name;
        std::vector<int> ids;
        std::function<int(int, int)> expectedIndex; // of cell (r, c) after the transform
    };
    // The row or column a shift brings in takes palette entry 0.
    const int fill = 0;
    // Expected index after each transform, traced from the pattern. A flip puts row 7 into row 0,
    // so cell (0,0) gets (7 + 0) % 4 = 3. Shift up gives row r what row r + 1 held and fills row
    // 7.
    const Case cases[] = {
        {"flip", {B::flip, C::flip}, [](int r, int c) { return (7 - r + c) % 4; }},
        {"mirror", {B::mirror, C::mirror}, [](int r, int c) { return (r + 7 - c) % 4; }},
        {"shift up",
         {B::up, C::shiftUp},
         [](int r, int c) { return r == 7 ? fill : (r + 1 + c) % 4; }},
        {"shift down",
         {B::down, C::shiftDown},
         [](int r, int c) { return r == 0 ? fill : (r - 1 + c) % 4; }},
        {"shift left",
         {B::left, C::shiftLeft},
         [](int r, int c) { return c == 7 ? fill : (r + c + 1) % 4; }},
        {"shift right",
         {B::right, C::shiftRight},
         [](int r, int c) { return c == 0 ? fill : (r + c - 1) % 4; }},
        {"clear", {B::clear, C::clear}, [](int, int) { return 0; }},
    };
    for (const auto& c : cases) {
        for (int id : c.ids) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(id));
            paintPattern();
            paint();
            // Some identifiers go with code 0 and the rest with 1. The routing test shows neither
            // code changes what these identifiers do.
            command(id, id == B::flip || id == B::clear ? 0 : 1);
            for (int r = 0; r < 8; ++r) {
                for (int col = 0; col < 8; ++col) {
                    ASSERT_EQ(indexAt(r, col), c.expectedIndex(r, col)) << r << "," << col;
                }
            }
            expectDrawn();
        }
    }
    // Transforms touch only the editor. They must not mark the file as modified or raise any
    // message box.
    EXPECT_FALSE(app.document.fileModified);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

// Keys reach the commands through the accelerator table that start() installs.
TEST_F(EditorCommandTest, KeysOfTheImageMenuTransformTheEditor)
{
    paintPattern();
    namespace K = platform::KeyModifier;
    EXPECT_TRUE(platform.pressKey(window, 'F', K::Control));
    // After Ctrl+F, cell (0,0) holds what row 7 held in column 0: 7 % 4 = 3.
    EXPECT_EQ(indexAt(0, 0), 7 % 4);
    EXPECT_TRUE(platform.pressKey(window, platform::VirtualKey::Delete, K::None));
    // Delete clears the editor, so every cell, sampled here at two of them, becomes entry 0.
    EXPECT_EQ(indexAt(0, 0), 0);
    EXPECT_EQ(indexAt(7, 1), 0);
    expectDrawn();
}

// Copy writes the editor to the clipboard file and puts that file's path on the platform
// clipboard.
TEST_F(EditorCommandTest, CopyCutAndPasteGoThroughTheClipboardFile)
{
    paintPattern();
    command(B::copy);
    ASSERT_TRUE(platform.clipboard.has_value());
    EXPECT_EQ(*platform.clipboard, clipboardFilePath(platform));
    EXPECT_TRUE(pathExists(clipboardFilePath(platform)));

    // Cut leaves the editor all entry 0 and redraws it.
    command(C::cut, 1);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            ASSERT_EQ(indexAt(r, c), 0);
        }
    }
    expectDrawn();

    // Pasted in the 4-colour format the pattern comes back whole.
    chooseFormat(1);
    // The pattern's cells (0,3) and (5,6) both hold 3, since (0 + 3) % 4 and (5 + 6) % 4 are 3.
    command(B::paste);
    EXPECT_EQ(indexAt(0, 3), 3);
    EXPECT_EQ(indexAt(5, 6), 3);
    expectDrawn();

    // In the 2-colour format every pixel is reduced to entry 0 or 1.
    command(C::clear);
    // Switches to the 2-colour format before pasting, so the pasted indices above 1 have to be
    // reduced.
    chooseFormat(0);
    command(C::paste);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            // No pixel may keep an index above 1 in this format.
            ASSERT_LE(indexAt(r, c), 1);
        }
    }
    // Cell (0,1) held 1 in the pattern and keeps it.
    EXPECT_EQ(indexAt(0, 1), 1);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(EditorCommandTest, ExportAndImportUseTheFileDialogs)
{
    TempDir dir;
    paintPattern();
    // The queued answer is what the next file dialog returns. Exporting to "tile" is expected to
    // write "tile.bmp".
    platform.fileDialogAnswers.push_back(dir.file("tile"));
    command(B::exportBmp);
    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    EXPECT_TRUE(platform.fileDialogs[0].save);
    EXPECT_EQ(platform.fileDialogs[0].request.owner, window);
    EXPECT_EQ(readBytes(dir.file("tile.bmp")).size(), 246u);

    command(C::clear);
    chooseFormat(1);
    platform.fileDialogAnswers.push_back(dir.file("tile.bmp"));
    command(C::importBmp);
    ASSERT_EQ(platform.fileDialogs.size(), 2u);
    EXPECT_FALSE(platform.fileDialogs[1].save);
    // Imported back in the 4-colour format, the pattern returns: (2,3) is 5 % 4 = 1 and (7,0) is 7
    // % 4 = 3.
    EXPECT_EQ(indexAt(2, 3), 1);
    EXPECT_EQ(indexAt(7, 0), 3);
    expectDrawn();

    // Cancelled dialogs change nothing.
    command(C::exportBmp);
    command(B::importBmp);
    EXPECT_EQ(indexAt(7, 0), 3);
}

TEST_F(EditorCommandTest, ViewCommandsDoNothingWithoutAFile)
{
    // Bytes in the buffer and a filled view with a selection, but no file open: only the gate
    // keeps the commands from acting on them.
    fillViewWithSetBits();
    // The selection is set directly, so a cursor or page command that slipped past the gate would
    // move it.
    app.main.view.selected = {1, 1};
    paintPattern();
    paint();
    const std::vector<std::uint8_t> bytes(app.document.rom.data(), app.document.rom.data() + 1024);
    const Picture pattern = editor().picture();
    // Posted messages are pumped after each command, so deferred work from a command would show in
    // the checks below.
    for (int id : {B::extract, B::insert, C::extract, C::insert, 40033, 40034, 40035, 40036, 40037,
                   57664, C::revert, C::close, C::save}) {
        command(id, 1);
        platform.pumpPosted();
    }
    EXPECT_EQ(editor().picture(), pattern);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), app.document.rom.data()));
    EXPECT_EQ(app.main.view.selected, (Selection{1, 1}));
    // The view still starts at baseOffset 512, as fillViewWithSetBits left it.
    EXPECT_EQ(app.main.view.tileAt(0, 0)->startOffset, 512);
    EXPECT_TRUE(platform.messageBoxes.empty());
    // Close must not have asked the program to quit.
    EXPECT_FALSE(platform.quitCode().has_value());
}

} // namespace
} // namespace tess::test
