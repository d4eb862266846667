#include "view_fixture.h"

#include "tiles/codec.h"

namespace tess::test {
namespace {

using platform::Message;
namespace S = ScrollCode;
namespace C = resources::Command;
namespace B = resources::MainControl;

constexpr Colour frameColour = TileView::selectionFrameColour;

// What the window shows of the surface.
std::vector<std::uint32_t> pixelsOf(const platform::Surface& s)
{
    std::vector<std::uint32_t> shown(static_cast<std::size_t>(s.width()) *
                                     static_cast<std::size_t>(s.height()));
    s.copyOut({0, 0, s.width(), s.height()}, shown.data(), s.width());
    return shown;
}

TEST_F(ViewTest, OpeningShowsTheFileFromTheHeaderWithTheFirstTileSelected)
{
    const auto bytes = counting(4096);
    openWith(bytes);
    ASSERT_EQ(platform.modalDialogsShown.size(), 1u) << "the header length is asked";
    EXPECT_EQ(app.document.baseOffset, 512);
    EXPECT_EQ(win().title, "[" + path + "] - Tessarine");
    EXPECT_EQ(selected(), (Selection{0, 0}));
    EXPECT_EQ(view().previous, (Selection{0, 0}));
    EXPECT_EQ(status(), "Offset 512=0x200 Bytes 8");
    EXPECT_EQ(scrollPos(), 0);
    // trunc((4096 - 512) / 1200 - 0.5) = 2
    EXPECT_EQ(win().controls[B::scrollBar].scrollMax, 2);

    // Every slot holds the tile of its bytes, decoded into the view's pixels.
    for (int k = 0; k < 150; ++k) {
        const Tile* tile = view().tileAt(k / 10, k % 10);
        ASSERT_NE(tile, nullptr) << k;
        ASSERT_EQ(tile->startOffset, 512 + k * tileBytes);
        ASSERT_EQ(tile->endOffset, 512 + (k + 1) * tileBytes);
    }
    // Slot (0, 1) lies at x 30 (the shared edge column of 8x8 tiles), y 7; its first row is byte
    // 520 of the file, bit 7 leftmost. Its first column lies under the selection frame of (0, 0).
    const std::uint8_t firstRow = bytes[520];
    const Tile& t01 = *view().tileAt(0, 1);
    EXPECT_EQ(t01.left, 30);
    EXPECT_EQ(t01.top, 7);
    EXPECT_EQ(surface().colourAt(31, 8), frameColour);
    for (int c = 1; c < 8; ++c) {
        const CellBounds& cell = t01.cell(0, c);
        const int index = (firstRow >> (7 - c)) & 1;
        EXPECT_EQ(surface().colourAt(cell.left + 1, cell.top + 1), entry(index)) << c;
    }
    // The selection frame shows in the band right of and below tile (0, 0).
    const Tile& t00 = *view().tileAt(0, 0);
    EXPECT_EQ(surface().colourAt(t00.left + 10, t00.bottom + 1), frameColour);
    EXPECT_NE(surface().colourAt(t00.left - 1, t00.top + 10), frameColour) << "no left neighbour";
}

TEST_F(ViewTest, AFileShorterThanOneTilePastTheHeaderShowsAnEmptyView)
{
    openWith(counting(100));
    EXPECT_EQ(selected(), (Selection{0, 0}));
    EXPECT_EQ(view().tileAt(0, 0), nullptr);
    EXPECT_EQ(win().controls[B::scrollBar].scrollMax, 0);
    const std::vector<std::uint32_t> before = pixelsOf(surface());
    for (int code : {S::lineUp, S::lineDown, S::pageUp, S::pageDown}) {
        scroll(code);
    }
    click(20, 20);
    for (int id : {C::keyCursorDown, C::keyCursorRight, B::extract, B::insert}) {
        command(id, 1);
    }
    platform.pumpPosted();
    EXPECT_EQ(pixelsOf(surface()), before);
    EXPECT_EQ(selected(), (Selection{0, 0}));
    EXPECT_FALSE(app.document.fileModified);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(ViewTest, LineDownNeedsMoreThanOneTileBeyondThePageWhilePageDownTakesIt)
{
    // One page from 512, then exactly one tile more.
    openWith(counting(512 + pageBytes + tileBytes));
    const int redraws = win().redraws;
    scroll(S::lineDown);
    EXPECT_EQ(viewStart(), 512) << "line down refused";
    EXPECT_EQ(win().redraws, redraws);

    scroll(S::pageDown);
    EXPECT_EQ(viewStart(), 512 + pageBytes);
    EXPECT_EQ(view().tileAt(0, 1), nullptr);
    EXPECT_EQ(win().redraws, redraws + 1) << "the emptied slots are erased";
    EXPECT_EQ(surface().colourAt(40, 10), platform::dialogBackground);
    EXPECT_EQ(selected(), (Selection{0, 0}));
    EXPECT_EQ(status(), "Offset 1712=0x6b0 Bytes 8");

    // Now nothing lies beyond: page down is refused as well.
    scroll(S::pageDown);
    EXPECT_EQ(viewStart(), 512 + pageBytes);
}

TEST_F(ViewTest, PageUpIsClampedAtTheHeaderWhileLineUpNeedsAWholeRow)
{
    // The view starts 3 tiles above the lowest start.
    const std::string custom = "536";
    openWith(counting(4096), &custom);
    app.document.baseOffset = 512;
    ASSERT_EQ(viewStart(), 536);

    scroll(S::lineUp);
    EXPECT_EQ(viewStart(), 536) << "fewer than a row lies above";
    click(60, 60);
    ASSERT_EQ(selected(), (Selection{2, 2}));
    scroll(S::pageUp);
    EXPECT_EQ(viewStart(), 512);
    EXPECT_EQ(selected(), (Selection{0, 0}));

    // At the lowest start page up fills the same page again and selects (0, 0).
    click(60, 60);
    scroll(S::pageUp);
    EXPECT_EQ(viewStart(), 512);
    EXPECT_EQ(selected(), (Selection{0, 0}));
    EXPECT_EQ(view().previous, (Selection{0, 0}));
}

TEST_F(ViewTest, LineMovesCarryTheSelectionWithItsTileExceptAtTheEdgeRow)
{
    openWith(counting(8192));
    struct Case {
        const char* name;
        int code;
        Selection before;
        Selection after;
        int startStep; // rows
    };
    const Case cases[] = {
        {"down, middle row: follows its tile up", S::lineDown, {5, 3}, {4, 3}, 1},
        {"down, first row: keeps its slot", S::lineDown, {0, 3}, {0, 3}, 1},
        {"up, middle row: follows its tile down", S::lineUp, {5, 3}, {6, 3}, -1},
        {"up, last row: keeps its slot", S::lineUp, {14, 3}, {14, 3}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start one row down so that line up can move.
        command(C::keyPageUp);
        platform.pumpPosted();
        scroll(S::lineDown);
        const std::int32_t start = viewStart();
        const Tile* tile = view().tileAt(c.before);
        click(tile->left + 2, tile->top + 2);
        ASSERT_EQ(selected(), c.before);
        const std::int32_t selectedOffset = view().selectedTile()->startOffset;

        scroll(c.code);
        EXPECT_EQ(viewStart(), start + c.startStep * 80);
        EXPECT_EQ(selected(), c.after);
        if (c.after == c.before) {
            EXPECT_EQ(view().previous, c.before);
        } else {
            EXPECT_EQ(view().previous, (Selection{0, 0}));
            EXPECT_EQ(view().selectedTile()->startOffset, selectedOffset);
        }
        // The highlight is drawn at the selection's slot.
        const Tile* now = view().selectedTile();
        EXPECT_EQ(surface().colourAt(now->left - 1, now->top + 5), frameColour);
    }
}

TEST_F(ViewTest, ClicksSelectTilesAndTheSharedEdgeBelongsToTheLeftTile)
{
    openWith(counting(4096));
    struct Case {
        int x;
        int y;
        Selection expected;
    };
    const Case cases[] = {
        {30, 10, {0, 0}},    {31, 10, {0, 1}},  {7, 30, {0, 0}},   {7, 31, {1, 0}},
        {231, 341, {14, 9}}, {245, 10, {0, 9}}, {246, 10, {0, 9}}, // beyond the view: nothing
    };
    for (const Case& c : cases) {
        click(c.x, c.y);
        EXPECT_EQ(selected(), c.expected) << c.x << "," << c.y;
    }
    click(100, 100);
    const Tile* tile = view().selectedTile();
    EXPECT_EQ(
        status(), "Offset " + std::to_string(tile->startOffset) + "=0x" + [&] {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%x", tile->startOffset);
            return std::string(hex);
        }() + " Bytes 8");
    // The former selection's frame is gone: its neighbours were drawn over it.
    const Tile& corner = *view().tileAt(14, 9);
    EXPECT_NE(surface().colourAt(corner.left - 1, corner.top + 5), frameColour);
}

TEST_F(ViewTest, AClickOnAnEmptySlotOfTheLastRowFallsBackToThePreviousSelection)
{
    // Three tiles past the header.
    openWith(counting(512 + 3 * tileBytes));
    click(40, 10);
    ASSERT_EQ(selected(), (Selection{0, 1}));
    click(120, 10); // slot (0, 4) is empty
    EXPECT_EQ(selected(), (Selection{0, 1}));
    EXPECT_EQ(status(), "Offset 520=0x208 Bytes 8");
    const Tile& tile = *view().tileAt(0, 1);
    EXPECT_EQ(surface().colourAt(tile.left - 1, tile.top + 5), frameColour);
}

TEST_F(ViewTest, ScrollPositionsCountPageStartsAndTopBottomAndEndScrollDoNothing)
{
    openWith(counting(8192));
    scroll(S::lineDown);
    EXPECT_EQ(scrollPos(), 1);
    command(C::keyPageUp);
    platform.pumpPosted();
    scroll(S::pageDown);
    EXPECT_EQ(scrollPos(), 2);

    const std::int32_t start = viewStart();
    const Selection sel = selected();
    for (int code : {6, 7, 8}) { // top, bottom, end (the thumb's codes move the view)
        scroll(code);
    }
    EXPECT_EQ(viewStart(), start);
    EXPECT_EQ(selected(), sel);
}

TEST_F(ViewTest, NeighbourFlagsDependOnTheGridShapeOnly)
{
    openWith(counting(600));
    struct Case {
        int row;
        int column;
        const char* flags;
    };
    const Case cases[] = {{5, 5, "1111"},  {5, 0, "0111"},  {0, 5, "1011"},
                          {5, 9, "1101"},  {14, 5, "1110"}, {0, 0, "0011"},
                          {14, 0, "0110"}, {0, 9, "1001"},  {14, 9, "1100"}};
    for (const Case& c : cases) {
        EXPECT_EQ(view().neighbourFlags(c.row, c.column), c.flags) << c.row << "," << c.column;
    }
}

TEST_F(ViewTest, CursorKeysMoveTheSelectionAndScrollAtTheEdges)
{
    openWith(counting(8192));
    namespace K = platform::KeyModifier;
    namespace VirtualKey = platform::VirtualKey;
    EXPECT_TRUE(platform.pressKey(window, VirtualKey::Right, K::None));
    EXPECT_EQ(selected(), (Selection{0, 1}));
    EXPECT_TRUE(platform.pressKey(window, VirtualKey::Down, K::None));
    EXPECT_EQ(selected(), (Selection{1, 1}));
    EXPECT_TRUE(platform.pressKey(window, VirtualKey::Left, K::None));
    EXPECT_TRUE(platform.pressKey(window, VirtualKey::Left, K::None)); // column 0: nothing
    EXPECT_EQ(selected(), (Selection{1, 0}));
    EXPECT_TRUE(platform.pressKey(window, VirtualKey::Up, K::None));
    EXPECT_EQ(selected(), (Selection{0, 0}));

    // Up in row 0 asks for a line up, which the first page refuses.
    EXPECT_TRUE(platform.pressKey(window, VirtualKey::Up, K::None));
    platform.pumpPosted();
    EXPECT_EQ(viewStart(), 512);

    // Down in the last row scrolls one line; the selection stays in the last row.
    for (int i = 0; i < 14; ++i) {
        command(C::keyCursorDown, 1);
    }
    ASSERT_EQ(selected(), (Selection{14, 0}));
    command(C::keyCursorDown, 1);
    EXPECT_EQ(viewStart(), 512) << "the scroll request is posted, not run at once";
    platform.pumpPosted();
    EXPECT_EQ(viewStart(), 592);
    EXPECT_EQ(selected(), (Selection{13, 0}));

    // Right in the last column does nothing; Page Down and Page Up go by pages.
    for (int i = 0; i < 12; ++i) {
        command(C::cursorRight);
    }
    EXPECT_EQ(selected().column, 9);
    command(C::pageDown);
    platform.pumpPosted();
    EXPECT_EQ(viewStart(), 592 + pageBytes);
    EXPECT_EQ(selected(), (Selection{0, 0}));
    EXPECT_TRUE(platform.pressKey(window, VirtualKey::PageUp, K::None));
    platform.pumpPosted();
    EXPECT_EQ(viewStart(), 592);
}

TEST_F(ViewTest, ExtractPaintInsertWritesExactlyTheSelectedTilesBytes)
{
    auto bytes = counting(4096);
    openWith(bytes);
    click(100, 100); // tile (4, 4)
    const Tile& tile = *view().selectedTile();
    const std::int32_t at = tile.startOffset;

    command(B::extract);
    Tile& editor = *app.main.editor;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            ASSERT_EQ(editor.index(r, c), tile.index(r, c)) << r << "," << c;
        }
    }
    // Extract then Insert without painting writes the same bytes back, and counts as an edit.
    command(C::insert, 1);
    EXPECT_TRUE(app.document.fileModified);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), app.document.rom.data()));

    // Paint the top-left pixel in entry 1 and the bottom-right one in entry 0.
    app.main.painting.leftIndex = 1;
    app.main.painting.rightIndex = 0;
    const CellBounds first = editor.cell(0, 0);
    const CellBounds last = editor.cell(7, 7);
    mouse(Type::LButtonDown, first.left + 2, first.top + 2);
    mouse(Type::LButtonUp, first.left + 2, first.top + 2);
    mouse(Type::RButtonDown, last.left + 2, last.top + 2);
    mouse(Type::RButtonUp, last.left + 2, last.top + 2);
    command(B::insert);

    auto expected = bytes;
    expected[static_cast<std::size_t>(at)] |= 0x80;
    expected[static_cast<std::size_t>(at + 7)] &= 0xFE;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), app.document.rom.data()));
    // The view tile shows the editor's picture at once.
    EXPECT_EQ(surface().colourAt(tile.cell(0, 0).left + 1, tile.cell(0, 0).top + 1), entry(1));

    // Ctrl+S writes exactly that.
    command(C::save, 1);
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_FALSE(app.document.fileModified);
}

TEST_F(ViewTest, ClosingTheFileGatesEveryCommandThatNeedsOne)
{
    openWith(counting(4096));
    click(100, 100);
    command(C::close, 1);
    ASSERT_FALSE(app.document.fileLoaded);
    // Paint the editor so that an extract would show.
    setEditorIndex(0, 0, 1);
    paint();
    const std::vector<std::uint32_t> before = pixelsOf(surface());
    const std::size_t boxes = platform.messageBoxes.size();
    const std::size_t dialogs = platform.fileDialogs.size();
    const int redraws = win().redraws;
    const std::string title = win().title;
    for (int id : {B::extract, B::insert, C::extract, C::insert, C::keyCursorRight,
                   C::keyCursorLeft, C::keyCursorUp, C::keyCursorDown, C::keyPageDown, C::keyPageUp,
                   C::cursorDown, C::pageDown, C::revert, C::close, C::save}) {
        command(id, 1);
    }
    EXPECT_EQ(platform.pumpPosted(), 0) << "no scroll request was posted";
    EXPECT_EQ(pixelsOf(surface()), before);
    EXPECT_EQ(editorColour(0, 0), entry(1));
    EXPECT_EQ(platform.messageBoxes.size(), boxes);
    EXPECT_EQ(platform.fileDialogs.size(), dialogs);
    EXPECT_EQ(win().redraws, redraws);
    EXPECT_EQ(win().title, title);
}

} // namespace
} // namespace tess::test
