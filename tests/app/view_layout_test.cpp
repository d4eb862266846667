// The view's zoom, grid, columns and tile orders, and the ways of moving through a big file.
#include "view_fixture.h"

#include "app/preferences.h"
#include "app/view_layout.h"
#include "tiles/view_paging.h"

namespace tess::test {
namespace {

using platform::Message;
namespace S = ScrollCode;
namespace C = resources::Command;
namespace B = resources::MainControl;
namespace D = resources::DialogControl;

// What the window shows of the surface.
std::vector<std::uint32_t> pixelsOf(const platform::Surface& s)
{
    std::vector<std::uint32_t> shown(static_cast<std::size_t>(s.width()) *
                                     static_cast<std::size_t>(s.height()));
    s.copyOut({0, 0, s.width(), s.height()}, shown.data(), s.width());
    return shown;
}

class ViewLayoutTest : public ViewTest {
  protected:
    // Answers the next "Columns" dialog with `text`, then OK; with `cancelAfter` the OK is
    // refused and the dialog cancelled.
    void answerColumns(const std::string& text, bool cancelAfter = false)
    {
        platform.modalScripts.push_back(
            [text, cancelAfter](platform::ScriptedPlatform& p, platform::WindowHandle dialog) {
                p.setControlText(dialog, D::edit, text);
                p.sendMessage(dialog, Message::command(D::ok));
                if (cancelAfter) {
                    p.sendMessage(dialog, Message::command(D::cancel));
                }
            });
    }
    ViewShape shape() { return view().shape(); }
    // The colour of pixel (row, column) of a 2-colour 8x8 tile at `offset` of `bytes`, read
    // straight from the bytes: row r is byte r, bit 7 leftmost.
    Colour fileColour(const std::vector<std::uint8_t>& bytes, std::int32_t offset, int row,
                      int column)
    {
        return entry((bytes[static_cast<std::size_t>(offset + row)] >> (7 - column)) & 1);
    }
    // Every screen pixel of the tile in `slot` against the file's tile at `offset`, with the
    // view's origin (7, 7), `zoom` pixels a cell and tiles `step` pixels apart.
    void expectTileShown(const std::vector<std::uint8_t>& bytes, Selection slot,
                         std::int32_t offset, int zoom, int step)
    {
        const int left = 7 + slot.column * step;
        const int top = 7 + slot.row * step;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                for (int dy = 0; dy < zoom; ++dy) {
                    for (int dx = 0; dx < zoom; ++dx) {
                        ASSERT_EQ(surface().colourAt(left + c * zoom + dx, top + r * zoom + dy),
                                  fileColour(bytes, offset, r, c))
                            << "slot " << slot.row << "," << slot.column << " pixel " << r << ","
                            << c;
                    }
                }
            }
        }
    }
};

TEST(TileOrder, SlotsAndTileIndicesMapBothWaysInEveryOrder)
{
    struct Case {
        TileOrder order;
        std::int32_t index;
        Selection slot;
    };
    // A view of 4 rows and 8 columns.
    const Case cases[] = {
        {TileOrder::RowByRow, 0, {0, 0}},   {TileOrder::RowByRow, 9, {1, 1}},
        {TileOrder::Pairs, 1, {1, 0}},      {TileOrder::Pairs, 2, {0, 1}},
        {TileOrder::Pairs, 16, {2, 0}},     {TileOrder::Pairs, 31, {3, 7}},
        {TileOrder::Blocks2x2, 1, {0, 1}},  {TileOrder::Blocks2x2, 2, {1, 0}},
        {TileOrder::Blocks2x2, 3, {1, 1}},  {TileOrder::Blocks2x2, 4, {0, 2}},
        {TileOrder::Blocks2x2, 16, {2, 0}}, {TileOrder::Blocks4x4, 5, {1, 1}},
        {TileOrder::Blocks4x4, 15, {3, 3}}, {TileOrder::Blocks4x4, 16, {0, 4}},
    };
    for (const Case& c : cases) {
        const ViewShape shape{4, 8, c.order};
        EXPECT_EQ(slotOfIndex(c.index, shape), c.slot)
            << static_cast<int>(c.order) << " tile " << c.index;
        EXPECT_EQ(indexOfSlot(c.slot, shape), c.index) << static_cast<int>(c.order);
    }
    // Every slot is one tile's, in every order.
    for (int order = 0; order < tileOrderCount; ++order) {
        const ViewShape shape{8, 8, tileOrderFrom(order)};
        std::vector<int> seen(64, 0);
        for (std::int32_t k = 0; k < 64; ++k) {
            const Selection slot = slotOfIndex(k, shape);
            ASSERT_GE(slot.row, 0);
            ++seen[static_cast<std::size_t>(slot.row * 8 + slot.column)];
            EXPECT_EQ(indexOfSlot(slot, shape), k);
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 64) << order;
    }
    EXPECT_EQ(slotOfIndex(64, {8, 8, TileOrder::Blocks2x2}), Selection{});
    EXPECT_EQ(indexOfSlot({8, 0}, {8, 8, TileOrder::Blocks2x2}), -1);
}

TEST(TileOrder, PageStartsKeepBlocksWholeFromTheHeader)
{
    Document document;
    auto bytes = std::make_unique<std::uint8_t[]>(4096);
    document.rom.replace(std::move(bytes), 4096);
    document.baseOffset = 512;
    // 4 rows of 8 tiles of 8 bytes: a page is 256 bytes, a 2x2 block 32.
    Selection slot;
    const ViewShape shape{4, 8, TileOrder::Blocks2x2};
    // Tile 3 of the file (offset 536) is the bottom-right of the first block.
    EXPECT_EQ(pageStartFor(536, 8, shape, document, slot), 512);
    EXPECT_EQ(slot, (Selection{1, 1}));
    // Past the first page the start moves by whole blocks: 512 + 32 k.
    const std::int32_t start = pageStartFor(512 + 256 + 8, 8, shape, document, slot);
    EXPECT_EQ((start - 512) % 32, 0);
    EXPECT_EQ(slot, slotOfIndex((512 + 256 + 8 - start) / 8, shape));
}

TEST_F(ViewLayoutTest, ZoomChangesTheShapeKeepsTheSelectedTileAndActualSizeRestoresTheFirstLook)
{
    openWith(counting(16384));
    const auto first = pixelsOf(surface());
    scroll(S::pageDown);
    click(60, 40); // slot (1, 2)
    const std::int32_t chosen = view().selectedTile()->startOffset;
    ASSERT_EQ(chosen, 512 + pageBytes + 12 * tileBytes);

    command(C::zoomIn);
    EXPECT_EQ(view().look().zoom, 4);
    // 32-pixel tiles: 7 across the 238 pixels up to the scroll bar, 11 down the 366 above the
    // status line.
    EXPECT_EQ(shape().columns, 7);
    EXPECT_EQ(shape().rows, 11);
    ASSERT_NE(view().selectedTile(), nullptr);
    EXPECT_EQ(view().selectedTile()->startOffset, chosen);
    EXPECT_EQ(view().tileAt(0, 1)->left, 7 + 32);
    EXPECT_EQ(status(), "Offset 1808=0x710 Bytes 8");
    EXPECT_EQ(win().controls[B::scrollBar].scrollMax,
              scrollRangeMax(tileBytes, shape(), app.document));

    for (int k = 0; k < 6; ++k) {
        command(C::zoomIn);
    }
    EXPECT_EQ(view().look().zoom, 8) << "8 is the largest";
    command(C::zoomOut);
    EXPECT_EQ(view().look().zoom, 7);
    EXPECT_EQ(view().selectedTile()->startOffset, chosen);

    command(C::actualSize);
    command(C::viewHome);
    EXPECT_EQ(shape().rows, 15);
    EXPECT_EQ(shape().columns, 10);
    EXPECT_EQ(pixelsOf(surface()), first) << "zoom 3 looks as it did";
}

TEST_F(ViewLayoutTest, EveryZoomShowsEachTilesPixelsAsWholeSquares)
{
    const auto bytes = counting(65536);
    openWith(bytes);
    for (int zoom = 1; zoom <= 8; ++zoom) {
        app.main.viewLook.zoom = zoom;
        reshapeView(app);
        const int step = 8 * zoom;
        EXPECT_EQ(view().tileAt(1, 2)->left, zoom == 3 ? 7 + 47 : 7 + 2 * step);
        if (zoom == 3) {
            continue; // the first look, checked in its own tests
        }
        SCOPED_TRACE(zoom);
        expectTileShown(bytes, {1, 2}, 512 + (shape().columns + 2) * tileBytes, zoom, step);
        expectTileShown(bytes, {shape().rows - 1, shape().columns - 1},
                        512 + (shape().rows * shape().columns - 1) * tileBytes, zoom, step);
    }
}

TEST_F(ViewLayoutTest, BlockOrdersShowConsecutiveTilesTogetherAndClicksTakeTheTileUnderThePointer)
{
    const auto bytes = counting(16384);
    openWith(bytes);
    app.main.viewLook.zoom = 5;
    command(C::orderBlocks2x2);
    // 40-pixel tiles: 5 across, rounded down to 4 (whole blocks); 9 down, rounded to 8.
    EXPECT_EQ(shape().columns, 4);
    EXPECT_EQ(shape().rows, 8);
    EXPECT_EQ(shape().order, TileOrder::Blocks2x2);
    // The selection's frame reaches into its neighbours: it goes far away first.
    click(7 + 3 * 40 + 10, 7 + 7 * 40 + 10);
    ASSERT_EQ(selected(), (Selection{7, 3}));
    // Tiles 0 1 / 2 3 in the first block, 4 5 / 6 7 in the next.
    const std::int32_t offsets[2][4] = {{0, 1, 4, 5}, {2, 3, 6, 7}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            const std::int32_t offset = 512 + offsets[r][c] * tileBytes;
            EXPECT_EQ(view().tileAt(r, c)->startOffset, offset) << r << "," << c;
            expectTileShown(bytes, {r, c}, offset, 5, 40);
        }
    }
    // A click on slot (1, 0) selects tile 2; Extract takes it, Insert writes it back there.
    click(7 + 10, 7 + 40 + 10);
    EXPECT_EQ(selected(), (Selection{1, 0}));
    EXPECT_EQ(status(), "Offset 528=0x210 Bytes 8");
    command(C::extract);
    EXPECT_EQ(app.main.editor->picture(), view().tileAt(1, 0)->picture());
    setEditorIndex(0, 0, 1 - app.main.editor->index(0, 0));
    command(C::insert);
    EXPECT_EQ(app.document.rom.data()[528] >> 7, app.main.editor->index(0, 0));
    EXPECT_EQ(app.document.rom.data()[520], bytes[520]) << "the tile beside it is untouched";

    // A line moves by a band of blocks (two rows), a page by the whole view.
    scroll(S::lineDown);
    EXPECT_EQ(viewStart(), 512 + 8 * tileBytes);
    scroll(S::pageDown);
    EXPECT_EQ(viewStart(), 512 + 8 * tileBytes + 32 * tileBytes);
}

TEST_F(ViewLayoutTest, PairsAndFourByFourBlocksFillTheirSlotsAndTheLastPartialBlockLeavesSlotsEmpty)
{
    // Seven tiles past the header, 8x16 pairs: (0,0) (1,0) | (0,1) (1,1) | (0,2) (1,2) | (0,3).
    openWith(counting(512 + 7 * tileBytes));
    command(C::orderPairs);
    EXPECT_EQ(shape().rows % 2, 0);
    EXPECT_EQ(view().tileAt(1, 0)->startOffset, 512 + tileBytes);
    EXPECT_EQ(view().tileAt(0, 3)->startOffset, 512 + 6 * tileBytes);
    EXPECT_EQ(view().tileAt(1, 3), nullptr);
    EXPECT_EQ(view().tileAt(0, 4), nullptr);
    click(7 + 24 * 3 + 5, 7 + 24 + 5); // the empty slot (1, 3) keeps the selection
    EXPECT_EQ(selected(), (Selection{0, 0}));

    command(C::orderBlocks4x4);
    EXPECT_EQ(shape().columns, 8) << "10 columns round down to two blocks";
    EXPECT_EQ(shape().rows, 12);
    EXPECT_EQ(view().tileAt(1, 2)->startOffset, 512 + 6 * tileBytes);
    EXPECT_EQ(view().tileAt(1, 3), nullptr);
    EXPECT_EQ(view().tileAt(2, 0), nullptr);
}

TEST_F(ViewLayoutTest, TallTilesTakeEveryOrder)
{
    openWith(counting(16384));
    platform.comboSetSelection(window, B::tileSizeCombo, 1);
    command(B::tileSizeCombo, platform::Notify::SelectionChange);
    ASSERT_EQ(shape().rows, 10) << "8x12 tiles keep their ten rows";
    const std::int32_t tall = 12; // bytes of an 8x12 tile in 2 colours
    for (int order = 0; order < tileOrderCount; ++order) {
        tileOrderCommand(app, tileOrderFrom(order));
        const ViewShape s = shape();
        const BlockSize block = blockSize(s.order);
        EXPECT_EQ(s.rows % block.rows, 0) << order;
        EXPECT_EQ(s.columns % block.columns, 0) << order;
        // The slot of tile k of the page holds the file's tile k.
        for (std::int32_t k = 0; k < s.rows * s.columns; ++k) {
            const Tile* tile = view().tileAt(slotOfIndex(k, s));
            ASSERT_NE(tile, nullptr) << order << " " << k;
            ASSERT_EQ(tile->startOffset, viewStart() + k * tall) << order << " " << k;
            ASSERT_EQ(tile->rows(), 12);
        }
    }
}

TEST_F(ViewLayoutTest, TheGridPutsALineOfBackgroundBetweenTiles)
{
    openWith(counting(8192));
    command(C::tileGrid);
    EXPECT_TRUE(view().look().grid);
    const Tile& t01 = *view().tileAt(0, 1);
    EXPECT_EQ(t01.left, 7 + 25);
    EXPECT_EQ(surface().colourAt(7 + 24, 7 + 30), platform::dialogBackground);
    EXPECT_EQ(surface().colourAt(7 + 30, 7 + 24), platform::dialogBackground);
    command(C::tileGrid);
    EXPECT_FALSE(view().look().grid);
    EXPECT_EQ(view().tileAt(0, 1)->left, 30);
}

TEST_F(ViewLayoutTest, TheColumnsDialogSetsTheColumnsAndRefusesBadNumbers)
{
    openWith(counting(16384));
    answerColumns("4");
    command(C::viewColumns);
    EXPECT_EQ(app.main.viewColumnsSetting, 4);
    EXPECT_EQ(shape().columns, 4);
    EXPECT_EQ(view().tileAt(1, 0)->startOffset, 512 + 4 * tileBytes);
    EXPECT_EQ(tess::pageBytes(shape(), tileBytes), 15 * 4 * tileBytes);

    for (const char* bad : {"-1", "257", "abc", "", "4x"}) {
        platform.messageBoxes.clear();
        answerColumns(bad, true);
        command(C::viewColumns);
        EXPECT_EQ(platform.messageBoxes.size(), 1u) << bad;
        EXPECT_EQ(app.main.viewColumnsSetting, 4) << bad;
        EXPECT_EQ(shape().columns, 4) << bad;
    }
    // More than fit are all kept, the window shows what fits; 0 fits them again.
    answerColumns("256");
    command(C::viewColumns);
    EXPECT_EQ(shape().columns, 256);
    EXPECT_EQ(view().shownColumns(), 10);
    answerColumns(" 0 ");
    command(C::viewColumns);
    EXPECT_EQ(app.main.viewColumnsSetting, 0);
    EXPECT_EQ(shape().columns, 10);
}

TEST_F(ViewLayoutTest, MoreColumnsThanFitScrollSidewaysByTheColumnBarAndTheCursorKeys)
{
    const std::vector<std::uint8_t> bytes = counting(65536);
    openWith(bytes);
    // The grid's 25-pixel steps let every shown tile be checked pixel by pixel.
    command(C::tileGrid);
    answerColumns("40");
    command(C::viewColumns);
    constexpr int step = 25;
    constexpr int row = 40 * tileBytes;
    ASSERT_EQ(shape().columns, 40);
    // Nine tiles of 24 pixels and their lines fit the 238 pixels up to the upright bar; the rows
    // stop above the column bar, one fewer than without it.
    const std::int32_t shown = view().shownColumns();
    ASSERT_EQ(shown, 9);
    EXPECT_EQ(shape().rows, 14);
    EXPECT_EQ(tess::pageBytes(shape(), tileBytes), 14 * row);
    const Rect bar = platform.controlRect(window, B::columnBar);
    const Rect statusPlace = platform.controlRect(window, B::status);
    EXPECT_EQ(bar, (Rect{7, statusPlace.top - 19, 245, statusPlace.top - 4}));
    EXPECT_LT(view().tileAt(13, 0)->bottom + 3, bar.top);
    EXPECT_EQ(win().controls[B::columnBar].scrollMax, 40 - shown);

    // Row 3, clear of the selection's frame, shows the columns from `first`; right of them the
    // window stays blank.
    const auto expectShownFrom = [&](std::int32_t first) {
        SCOPED_TRACE(first);
        EXPECT_EQ(view().firstColumn(), first);
        EXPECT_EQ(platform.scrollPosition(window, B::columnBar), first);
        for (std::int32_t column = 0; column < shown; ++column) {
            expectTileShown(bytes, {3, column}, 512 + 3 * row + (first + column) * tileBytes, 3,
                            step);
        }
        EXPECT_EQ(surface().colourAt(7 + shown * step + 3, 7 + 3 * step + 3),
                  platform::dialogBackground);
        // The selection stays among the shown columns, with the status line and Extract.
        EXPECT_TRUE(view().shown(selected().column));
    };
    expectShownFrom(0);
    const auto hscroll = [&](int code) { send(Message::hscroll(code, B::columnBar)); };
    hscroll(S::lineDown);
    expectShownFrom(1);
    EXPECT_EQ(selected(), (Selection{0, 1}));
    hscroll(S::pageDown);
    expectShownFrom(1 + shown);
    // Past the last columns the bar stops.
    for (int k = 0; k < 3; ++k) {
        hscroll(S::pageDown);
    }
    hscroll(S::lineDown);
    expectShownFrom(40 - shown);
    hscroll(S::lineUp);
    expectShownFrom(39 - shown);
    hscroll(S::pageUp);
    expectShownFrom(39 - 2 * shown);
    platform.scrollSetPosition(window, B::columnBar, 20, true);
    hscroll(platform::ScrollCode::ThumbTrack);
    expectShownFrom(20);

    // A click takes the tile under the pointer among the shown columns, and Extract its bytes.
    click(7 + 2 * step + 5, 7 + step + 5);
    ASSERT_EQ(selected(), (Selection{1, 22}));
    const std::int32_t offset = 512 + row + 22 * tileBytes;
    EXPECT_EQ(view().selectedTile()->startOffset, offset);
    EXPECT_NE(status().find(std::to_string(offset)), std::string::npos) << status();
    // Right of the shown columns, before the upright bar, no tile is taken: the next column
    // lies there, out of sight.
    click(7 + shown * step + 5, 7 + step + 5);
    ASSERT_EQ(selected(), (Selection{1, 22}));
    command(B::extract);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            ASSERT_EQ(editorColour(r, c), fileColour(bytes, offset, r, c)) << r << "," << c;
        }
    }

    // The cursor keys scroll as little as keeps the selection in sight, both ways.
    click(7 + (shown - 1) * step + 5, 7 + step + 5);
    ASSERT_EQ(selected(), (Selection{1, 20 + shown - 1}));
    // Its frame stays within the shown columns, where moving on draws over it again.
    EXPECT_EQ(surface().colourAt(7 + shown * step, 7 + step + 5), platform::dialogBackground);
    command(C::cursorRight);
    EXPECT_EQ(selected(), (Selection{1, 20 + shown}));
    expectShownFrom(21);
    for (int k = 0; k < shown; ++k) {
        command(C::cursorLeft);
    }
    EXPECT_EQ(selected(), (Selection{1, 20}));
    expectShownFrom(20);
    command(C::cursorLeft);
    expectShownFrom(19);
    EXPECT_EQ(surface().colourAt(5, 7 + step + 5), platform::dialogBackground);

    // Paging down goes by whole rows of all the columns.
    scroll(S::pageDown);
    EXPECT_EQ(viewStart(), 512 + 14 * row);
    EXPECT_EQ(view().firstColumn(), 19);
}

TEST_F(ViewLayoutTest, ColumnsThatFitShowNoColumnBarAndLeaveTheWindowAsItWas)
{
    openWith(counting(16384));
    const auto first = pixelsOf(surface());
    const Rect none = platform.controlRect(window, B::columnBar);
    EXPECT_EQ(none.width() * none.height(), 0);
    for (const char* fitting : {"10", "3", "40", "0"}) {
        answerColumns(fitting);
        command(C::viewColumns);
        const Rect bar = platform.controlRect(window, B::columnBar);
        if (std::string(fitting) == "40") {
            EXPECT_GT(bar.width() * bar.height(), 0);
            continue;
        }
        EXPECT_EQ(bar.width() * bar.height(), 0) << fitting;
        EXPECT_EQ(view().shownColumns(), shape().columns) << fitting;
        EXPECT_EQ(view().firstColumn(), 0) << fitting;
        if (std::string(fitting) != "3") {
            EXPECT_EQ(shape().rows, 15) << fitting;
            EXPECT_TRUE(pixelsOf(surface()) == first) << fitting;
        }
    }
}

TEST_F(ViewLayoutTest, HomeEndWheelAndThumbMoveThroughTheFile)
{
    const std::int32_t size = 512 + 40 * pageBytes + 5; // a partial tile at the end
    openWith(counting(static_cast<std::size_t>(size)));
    command(C::viewEnd);
    ASSERT_NE(view().selectedTile(), nullptr);
    EXPECT_EQ(view().selectedTile()->endOffset, 512 + 40 * pageBytes);
    command(C::viewHome);
    EXPECT_EQ(viewStart(), 512);
    EXPECT_EQ(selected(), (Selection{0, 0}));

    // The wheel: three rows a notch toward the end, a page with Shift; back up again.
    send(Message::wheel(-1, 0));
    EXPECT_EQ(viewStart(), 512 + 3 * 80);
    send(Message::wheel(-1, platform::KeyModifier::Shift));
    EXPECT_EQ(viewStart(), 512 + 3 * 80 + pageBytes);
    send(Message::wheel(2, 0));
    EXPECT_EQ(viewStart(), 512 + pageBytes - 3 * 80);
    // With Ctrl it zooms.
    send(Message::wheel(1, platform::KeyModifier::Control));
    EXPECT_EQ(view().look().zoom, 4);
    send(Message::wheel(-1, platform::KeyModifier::Control));
    EXPECT_EQ(view().look().zoom, 3);

    // The thumb dragged to position 5 shows page 4 from the header, as it goes and where it is
    // let go.
    platform.scrollSetPosition(window, B::scrollBar, 5, true);
    scroll(platform::ScrollCode::ThumbTrack);
    EXPECT_EQ(viewStart(), 512 + 4 * pageBytes);
    platform.scrollSetPosition(window, B::scrollBar, 7, true);
    scroll(platform::ScrollCode::ThumbPosition);
    EXPECT_EQ(viewStart(), 512 + 6 * pageBytes);
    EXPECT_EQ(scrollPos(), scrollPositionFor(view().selectedTile()->startOffset, tileBytes, shape(),
                                             app.document));
}

TEST_F(ViewLayoutTest, ZoomColumnsOrderAndGridComeBackWithTheNextStart)
{
    openWith(counting(8192));
    command(C::zoomIn);
    command(C::orderBlocks2x2);
    command(C::tileGrid);
    answerColumns("6");
    command(C::viewColumns);
    savePreferences(app, window);

    Application second(platform);
    loadPreferences(second, window);
    EXPECT_EQ(second.main.viewLook.zoom, 4);
    EXPECT_TRUE(second.main.viewLook.grid);
    EXPECT_EQ(second.main.viewColumnsSetting, 6);
    EXPECT_EQ(second.main.viewOrder, TileOrder::Blocks2x2);
}

TEST_F(ViewLayoutTest, TheViewMenuChecksTheOrderAndGridAndItsNewAccessLettersAreUnique)
{
    openWith(counting(8192));
    command(C::orderPairs);
    command(C::tileGrid);
    openPopup(resources::MenuIndex::view);
    const auto checked = [this](int id) {
        return platform.menus().findItem(platform.windowMenu(window), id)->checked;
    };
    EXPECT_TRUE(checked(C::orderPairs));
    EXPECT_FALSE(checked(C::orderRowByRow));
    EXPECT_FALSE(checked(C::orderBlocks2x2));
    EXPECT_TRUE(checked(C::tileGrid));

    // Alt+V then a letter: each of I, Z, A, C, T, G names one item of the pop-up.
    std::map<char, int> letters;
    for (const auto& item : platform.menus().items(popup(resources::MenuIndex::view))) {
        const auto amp = item.text.find('&');
        if (amp != std::string::npos && amp + 1 < item.text.size()) {
            ++letters[static_cast<char>(std::toupper(item.text[amp + 1]))];
        }
    }
    for (char letter : {'I', 'Z', 'A', 'C', 'T', 'G'}) {
        EXPECT_EQ(letters[letter], 1) << letter;
    }
}

TEST_F(ViewLayoutTest, AResizedWindowGivesTheViewTheAddedRoomAndMovesTheRightHandControls)
{
    openWith(counting(65536));
    platform.scrollSetPosition(window, B::scrollBar, 0, true);
    const Rect extract = platform.controlRect(window, B::extract);
    const Rect scrollBar = platform.controlRect(window, B::scrollBar);
    const Rect status = platform.controlRect(window, B::status);
    const Rect combo = platform.controlRect(window, B::formatCombo);
    const int editorLeft = app.main.editor->left;
    setEditorIndex(2, 3, 1);

    // The user drags the corner 300 pixels right and 200 down.
    const Rect frame = platform.windowRect(window);
    platform.resizeWindow(window, frame.width() + 300, frame.height() + 200);
    EXPECT_EQ(platform.clientRect(window), (Rect{0, 0, 567 + 300, 405 + 200}));
    EXPECT_EQ(platform.controlRect(window, B::extract),
              (Rect{extract.left + 300, extract.top, extract.right + 300, extract.bottom}));
    EXPECT_EQ(platform.controlRect(window, B::formatCombo),
              (Rect{combo.left + 300, combo.top, combo.right + 300, combo.bottom}));
    EXPECT_EQ(
        platform.controlRect(window, B::scrollBar),
        (Rect{scrollBar.left + 300, scrollBar.top, scrollBar.right + 300, scrollBar.bottom + 200}));
    EXPECT_EQ(platform.controlRect(window, B::status),
              (Rect{status.left, status.top + 200, status.right, status.bottom + 200}));
    EXPECT_EQ(app.main.editor->left, editorLeft + 300);
    EXPECT_EQ(app.main.editor->index(2, 3), 1) << "the editor keeps its picture";
    EXPECT_EQ(app.main.palettePanel != nullptr, true);
    // 22 columns of 8x8 tiles fit the 538 pixels up to the scroll bar, 23 rows the 566 above
    // the status line; the last tile shows.
    EXPECT_EQ(shape().columns, 22);
    EXPECT_EQ(shape().rows, 23);
    const Tile& last = *view().tileAt(22, 21);
    EXPECT_EQ(last.startOffset, 512 + (23 * 22 - 1) * tileBytes);
    EXPECT_EQ(surface().colourAt(last.left + 4, last.top + 4), last.colourAt(1, 1, app.palette));
    EXPECT_EQ(win().controls[B::scrollBar].scrollMax,
              scrollRangeMax(tileBytes, shape(), app.document));

    // Smaller than the template is not taken.
    platform.resizeWindow(window, 100, 100);
    EXPECT_EQ(platform.clientRect(window), (Rect{0, 0, 567, 405}));
    EXPECT_EQ(platform.controlRect(window, B::extract), extract);
    EXPECT_EQ(shape().columns, 10);
    EXPECT_EQ(shape().rows, 15);
}

TEST_F(ViewLayoutTest, AWindowMaximisedThenRestoredLooksAsBeforeAndItsSizeComesBack)
{
    openWith(counting(65536));
    const auto before = pixelsOf(surface());
    platform.maximizeWindow(window);
    EXPECT_EQ(platform.clientRect(window).width(), 1920 - 16);
    EXPECT_GT(shape().columns * shape().rows, 150 * 6);
    EXPECT_EQ(view().tileAt(0, 0)->startOffset, 512);
    platform.restore(window);
    EXPECT_EQ(pixelsOf(surface()), before);

    // The size and the maximised state are kept for the next start.
    platform.resizeWindow(window, 900, 700);
    platform.maximizeWindow(window);
    command(C::exit);
    Application second(platform);
    loadPreferences(second, window);
    EXPECT_EQ(second.preferences.windowWidth, 900);
    EXPECT_EQ(second.preferences.windowHeight, 700);
    EXPECT_TRUE(second.preferences.windowMaximized);
}

TEST_F(ViewLayoutTest, AReopenedFileComesBackWithItsFormatTileSizeViewAndSelectedTile)
{
    openWith(counting(65536));
    chooseFormat(1); // 4 colours, 16 bytes a tile
    scroll(S::pageDown);
    scroll(S::lineDown);
    click(60, 40); // slot (1, 2)
    const std::int32_t start = viewStart();
    const std::int32_t chosen = view().selectedTile()->startOffset;
    ASSERT_NE(start, 512);

    command(C::close);
    ASSERT_FALSE(app.document.fileLoaded);
    answerHeader();
    command(C::recentFileFirst);
    ASSERT_TRUE(app.document.fileLoaded);
    EXPECT_EQ(platform.comboSelection(window, B::formatCombo), 1);
    EXPECT_EQ(viewStart(), start);
    EXPECT_EQ(view().selectedTile()->startOffset, chosen);
    EXPECT_EQ(selected(), (Selection{1, 2}));

    // 8x12 tiles and a zoom: the offsets come back, whatever the zoom is at the next opening.
    platform.comboSetSelection(window, B::tileSizeCombo, 1);
    command(B::tileSizeCombo, platform::Notify::SelectionChange);
    click(60, 60);
    const std::int32_t tall = view().selectedTile()->startOffset;
    command(C::exit);

    Application next(platform);
    loadPreferences(next, window);
    ASSERT_FALSE(next.palettes.remembered.empty());
    const RememberedView kept = next.palettes.remembered.front().view;
    EXPECT_TRUE(kept.kept);
    EXPECT_EQ(kept.tileSizeIndex, 1);
    EXPECT_EQ(kept.selected, tall);
}

TEST_F(ViewLayoutTest, ARememberedViewTheFileNoLongerHoldsIsPassedOver)
{
    openWith(counting(65536));
    scroll(S::pageDown);
    scroll(S::pageDown);
    click(60, 40);
    command(C::close);
    // The file is shorter now than the page the view was left at.
    writeBytes(path, counting(2048));
    answerHeader();
    command(C::recentFileFirst);
    ASSERT_TRUE(app.document.fileLoaded);
    EXPECT_EQ(viewStart(), 512);
    EXPECT_EQ(selected(), (Selection{0, 0}));
}

} // namespace
} // namespace tess::test
