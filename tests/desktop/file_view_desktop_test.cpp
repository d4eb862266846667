// A file in the real window (offscreen): the header question as a modal Qt dialog, the tiles on
// the window's pixels, clicks, keys and the bytes that reach the disk.

#include "app/application.h"
#include "app/current_format.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "app/view_layout.h"
#include "platform/qt/qt_platform.h"
#include "program_fixture.h"
#include "qt/qt_fixture.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shown_colour.h"
#include "support/test_support.h"
#include "tiles/tile_pixels.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace tess::test {
namespace {

// Gives bytes that differ from one offset to the next and can be computed again, so pixels can be
// checked against the file: byte i is (i*37) XOR (i/8) cut to 8 bits, e.g. i = 8 gives 296 XOR 1 =
// 297, stored as 41.
std::vector<std::uint8_t> fontLike(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 3));
    }
    return bytes;
}

using FileViewDesktopTest = ProgramDesktopTest;

TEST_F(FileViewDesktopTest, AFileFromTheCommandLineIsShownEditedAndSaved)
{
    TempDir dir;
    const std::string path = dir.file("font.bin");
    const auto bytes = fontLike(4096);
    writeBytes(path, bytes);
    start(path);
    // Opening a file from the command line asks for the header length in a modal dialog before the
    // view is shown.
    ASSERT_TRUE(headerShownModally);
    EXPECT_EQ(headerCaption, "Select a file header length:");
    ASSERT_NE(window, platform::noWindow);
    EXPECT_EQ(platform->windowText(window), "[" + path + "] - Tessarine");
    // Offset 512 is the header that was chosen; "Bytes 8" is one byte per row of the 8x8 tile.
    EXPECT_EQ(status(), "Offset 512=0x200 Bytes 8");

    // The window's pixels show the tiles: tile (2, 3) at x 78, y 54, 3-pixel cells.
    QImage image = grab();
    // With 10 tiles per row, tile (2, 3) is tile 23: 512 + 23*8 = 696, the offset the status line
    // reports once the tile is clicked.
    const int tileStart = 512 + (2 * 10 + 3) * 8;
    // Each cell is read one pixel in from its corner, so cell edges and borders are not sampled.
    for (int r = 1; r < 8; ++r) {
        for (int c = 1; c < 8; ++c) {
            const CellBounds& cell = app->main.view.tileAt(2, 3)->cell(r, c);
            // One byte per row, leftmost pixel in the top bit: column 0 is bit 7 and column 7 is
            // bit 0.
            const int bit = (bytes[static_cast<std::size_t>(tileStart + r)] >> (7 - c)) & 1;
            ASSERT_EQ(pixel(image, cell.left + 1, cell.top + 1), shown(entry(bit)))
                << r << "," << c;
        }
    }

    int exitCode = -1;
    std::vector<std::uint8_t> expected = bytes;
    exitCode = runLoop([&] {
        // (80, 56) lies inside tile (2, 3), which starts at x 78, y 54.
        click(Qt::LeftButton, QPoint(80, 56)); // tile (2, 3)
        settle();
        EXPECT_EQ(app->main.view.selected, (Selection{2, 3}));
        EXPECT_EQ(status(), "Offset 696=0x2b8 Bytes 8");

        press(Qt::Key_PageDown);
        settle();
        // A page is 1200 bytes (15 rows of 10 tiles at 8 bytes); the status then shows 1712, the
        // new top-left tile, not 696 + 1200.
        EXPECT_EQ(app->main.view.tileAt(0, 0)->startOffset, 512 + 1200);
        EXPECT_EQ(status(), "Offset 1712=0x6b0 Bytes 8");
        // PageUp and a second click bring back tile (2, 3) at 696, so the edit below changes bytes
        // the test can predict.
        press(Qt::Key_PageUp);
        settle();
        click(Qt::LeftButton, QPoint(80, 56));
        settle();

        // Extract, paint the top-left pixel in entry 1 and the next in entry 0, insert, save.
        press(Qt::Key_Right, Qt::ShiftModifier);
        settle();
        const Tile& editor = *app->main.editor;
        app->main.painting.leftIndex = 1;
        app->main.painting.rightIndex = 0;
        // The +3 puts the click inside the editor cell rather than on its edge.
        click(Qt::LeftButton, QPoint(editor.cell(0, 0).left + 3, editor.cell(0, 0).top + 3));
        click(Qt::RightButton, QPoint(editor.cell(0, 1).left + 3, editor.cell(0, 1).top + 3));
        press(Qt::Key_Left, Qt::ShiftModifier);
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        // The top-left pixel is bit 7 and is set by OR with 0x80; the next pixel is bit 6 and is
        // cleared by AND with 0xBF, e.g. 0x41 becomes 0x81.
        expected[static_cast<std::size_t>(tileStart)] = static_cast<std::uint8_t>(
            (expected[static_cast<std::size_t>(tileStart)] | 0x80) & 0xBF);
        EXPECT_EQ(readBytes(path), expected);
        // Saving must clear the modified flag as well as write the bytes.
        EXPECT_FALSE(app->document.fileModified);
        // Quitting with 0 ends runLoop, whose result is checked below.
        platform->postQuit(0);
    });
    EXPECT_EQ(exitCode, 0);
}

TEST_F(FileViewDesktopTest, F6OpensTheCanvasBesideTheMainWindowAndAClickMovesItsFrame)
{
    TempDir dir;
    const std::string path = dir.file("rom.bin");
    writeBytes(path, fontLike(8192));
    start(path);
    const int exitCode = runLoop([&] {
        press(Qt::Key_F6);
        settle();
        ASSERT_TRUE(app->canvas.canvasShown);
        QWidget* canvas = platform->windowWidget(app->canvas.window);
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->isVisible());
        EXPECT_EQ(canvas->windowTitle().toStdString(), "Layout Canvas");
        const Rect main = platform->windowRect(window);
        const Rect beside = platform->windowRect(app->canvas.window);
        // The canvas opens with its left edge on the main window's right edge and its top level
        // with the main window's top.
        EXPECT_EQ(beside.left, main.right);
        EXPECT_EQ(beside.top, main.top);

        // A click on slot (2, 3) moves the frame there.
        QWidget* client = platform->clientWidget(app->canvas.window);
        const QPoint at(80, 56);
        // A press that holds the left button and a release that holds none, sent to the canvas
        // client area.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease
                                              ? Qt::NoButton
                                              : Qt::MouseButtons(Qt::LeftButton);
            QMouseEvent event(type, QPointF(at), client->mapToGlobal(QPointF(at)), Qt::LeftButton,
                              held, Qt::NoModifier);
            QCoreApplication::sendEvent(client, &event);
        }
        settle();
        EXPECT_EQ(app->canvas.grid.selected, (Selection{2, 3}));
        const QImage image = client->grab().toImage();
        const Tile& tile = *app->canvas.grid.tileAt(2, 3);
        // The frame is drawn one pixel left of the tile; top + 5 stays clear of its corners.
        EXPECT_EQ(pixel(image, tile.left - 1, tile.top + 5), shown(TileView::selectionFrameColour));
        const Tile& first = *app->canvas.grid.tileAt(0, 0);
        // The pixel just right of tile (0, 0) no longer has the frame colour, so the old selection
        // was repainted.
        EXPECT_NE(pixel(image, first.right + 1, first.top + 5),
                  shown(TileView::selectionFrameColour))
            << "the old frame is gone";

        press(Qt::Key_F6);
        settle();
        EXPECT_FALSE(app->canvas.canvasShown);
        // Hiding the canvas keeps its rectangle, so it opens at the same place next time.
        EXPECT_EQ(app->canvas.canvasRect.left, beside.left);
        platform->postQuit(0);
    });
    EXPECT_EQ(exitCode, 0);
}

// The parts of a widget repainted while it is watched.
class PaintLog : public QObject {
  public:
    // Every region from the paint events seen so far is added up here; the test resets it by
    // assigning an empty region.
    QRegion painted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        // Passes the event on unfiltered, so the widget still paints and only the region is
        // recorded.
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(FileViewDesktopTest, AViewWiderThanTheWindowGetsABarUnderItThatScrollsTheColumns)
{
    TempDir dir;
    const std::string path = dir.file("rom.bin");
    const auto bytes = fontLike(65536);
    writeBytes(path, bytes);
    start(path);
    auto* bar = dynamic_cast<QScrollBar*>(
        platform->controlWidget(window, resources::MainControl::columnBar));
    ASSERT_NE(bar, nullptr);
    // While every column fits, the bar takes no space at all.
    EXPECT_TRUE(bar->geometry().isEmpty()) << "no room while the columns fit";

    // 40 columns with room for 10: the bar appears and its maximum is 40 - 10 = 30.
    app->main.viewColumnsSetting = 40;
    reshapeView(*app);
    const TileView& view = app->main.view;
    ASSERT_EQ(view.shownColumns(), 10);
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(7, 361, 238, 15));
    EXPECT_EQ(bar->maximum(), 30);

    // A click on the bar's right arrow shows the columns from the second on.
    const QPoint arrow(bar->width() - 4, bar->height() / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(arrow), bar->mapToGlobal(QPointF(arrow)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    }
    settle();
    EXPECT_EQ(view.firstColumn(), 1);
    EXPECT_EQ(bar->value(), 1);
    // Column 1 of the file now sits in the first shown slot, at x 7, the same left edge as the
    // bar.
    const Tile& shownFirst = *view.tileAt(3, 1);
    EXPECT_EQ(shownFirst.left, 7);
    const QImage image = grab();
    // With 40 tiles per row, tile (3, 1) is tile 121: 512 + 121*8 = 1480.
    const int tileStart = 512 + (3 * 40 + 1) * 8;
    for (int r = 1; r < 8; ++r) {
        for (int c = 1; c < 8; ++c) {
            const CellBounds& cell = shownFirst.cell(r, c);
            const int bit = (bytes[static_cast<std::size_t>(tileStart + r)] >> (7 - c)) & 1;
            ASSERT_EQ(pixel(image, cell.left + 1, cell.top + 1), shown(entry(bit)))
                << r << "," << c;
        }
    }
}

TEST_F(FileViewDesktopTest, APageStepRepaintsTheNewTilesAndAPointerMoveNothing)
{
    TempDir dir;
    const std::string path = dir.file("rom.bin");
    writeBytes(path, fontLike(65536));
    start(path);
    QWidget* client = platform->clientWidget(window);
    runLoop([&] {
        PaintLog log;
        // The filter is installed inside the loop, so only the paints caused by the steps below
        // are logged.
        client->installEventFilter(&log);
        press(Qt::Key_PageDown);
        settle();
        const Tile& first = *app->main.view.tileAt(0, 0);
        const Tile& last = *app->main.view.lastSlot();
        // Tile right and bottom edges are one past the last pixel, while a QRect built from two
        // points includes both, hence the -1.
        const QRect tiles(QPoint(first.left, first.top), QPoint(last.right - 1, last.bottom - 1));
        // Every tile pixel of the new page was repainted.
        EXPECT_TRUE((QRegion(tiles) - log.painted).isEmpty()) << "the new page is shown";
        // Some part of the client area was not repainted, so a page step does not redraw the whole
        // window.
        EXPECT_FALSE((QRegion(client->rect()) - log.painted).isEmpty()) << "the rest is left alone";

        // Cleared so that only paints caused by the pointer moves are counted.
        log.painted = QRegion();
        for (const QPoint at : {QPoint(300, 300), QPoint(310, 305)}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), client->mapToGlobal(QPointF(at)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(client, &move);
        }
        settle();
        EXPECT_TRUE(log.painted.isEmpty()) << "a pointer move with no button draws nothing";
        // Removed while the log still exists, since it lives only in this lambda.
        client->removeEventFilter(&log);
        platform->postQuit(0);
    });
}

// Picks an item of a real combo box with the mouse: opens its list, brings the item into view
// (the list may show fewer rows than it holds: its height comes from the template and the font),
// clicks it and waits until the list has closed with the choice made.
void pickWithMouse(QComboBox* combo, const QString& text)
{
    // findText gives -1 for text not in the list; the ASSERT then returns from this helper before
    // anything is clicked.
    const int row = combo->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QWidget* popup = list->window();
    ASSERT_TRUE(popup->isVisible()) << "the list did not open";
    const QModelIndex index = list->model()->index(row, combo->modelColumn());
    // The list may show fewer rows than it holds, so the row is scrolled into view first.
    list->scrollTo(index);
    // Lets the scroll take effect before the item's rectangle is read.
    QCoreApplication::processEvents();
    const QRect item = list->visualRect(index);
    // The click point must be visible in the viewport, or the press would land on another row or
    // outside the list.
    ASSERT_TRUE(list->viewport()->rect().contains(item.center())) << text.toStdString();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Checked before each event: a list that closed after the press would get a release it can
        // no longer use.
        ASSERT_TRUE(popup->isVisible()) << "the list closed before the click";
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(item.center()),
                          list->viewport()->mapToGlobal(QPointF(item.center())), Qt::LeftButton,
                          held, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &event);
    }
    QElapsedTimer clock;
    clock.start();
    // Waits up to 2 seconds in 20 ms slices for the list to close.
    while (popup->isVisible() && clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_FALSE(popup->isVisible()) << "the list did not take the click";
    // No popup may still hold the mouse, or later clicks in the test would go to it.
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(combo->currentText(), text);
}

TEST_F(FileViewDesktopTest, TheCombosReshapeTheWindowAndCtrlGJumps)
{
    TempDir dir;
    const std::string path = dir.file("rom.bin");
    writeBytes(path, fontLike(65536));
    start(path);
    ASSERT_TRUE(headerShownModally);
    auto* sizes = dynamic_cast<QComboBox*>(
        platform->controlWidget(window, resources::MainControl::tileSizeCombo));
    auto* formats = dynamic_cast<QComboBox*>(
        platform->controlWidget(window, resources::MainControl::formatCombo));
    ASSERT_NE(sizes, nullptr);
    ASSERT_NE(formats, nullptr);

    const int exitCode = runLoop([&] {
        pickWithMouse(sizes, "8x12");
        settle();
        // 8x12 tiles leave room for 10 rows in the view, and the editor gets 12 rows.
        EXPECT_EQ(app->main.view.rows(), 10);
        EXPECT_EQ(app->main.editor->rows(), 12);
        // At 8x12 the format combo holds only 2 formats.
        EXPECT_EQ(formats->count(), 2);
        // "Bytes 12" is one byte per row of a 12-row tile.
        EXPECT_EQ(status(), "Offset 512=0x200 Bytes 12");
        // Tile (1, 0) of 8x12 tiles starts at y 43 on the window's pixels.
        const QImage tall = grab();
        const Tile& second = *app->main.view.tileAt(1, 0);
        EXPECT_EQ(second.top, 43);
        // Column 5 is checked on rows 1 to 11 against the colour the tile reports for each cell.
        for (int r = 1; r < 12; ++r) { // row 0 lies under the frame of the selected tile above
            const CellBounds& cell = second.cell(r, 5);
            EXPECT_EQ(pixel(tall, cell.left + 1, cell.top + 1),
                      shown(second.colourAt(r, 5, app->palette)))
                << r;
        }

        // Back to 8x8 first, because at 8x12 the combo holds only 2 formats.
        pickWithMouse(sizes, "8x8");
        settle();
        pickWithMouse(formats, " 16 colors, 4 bit");
        settle();
        // 4 bits per pixel give 16 swatches and 8*8*4/8 = 32 bytes per tile.
        EXPECT_EQ(app->main.palettePanel->swatches().size(), 16);
        EXPECT_EQ(status(), "Offset 512=0x200 Bytes 32");
        const QImage image = grab();
        const PixelCell& swatch = app->main.palettePanel->swatches()[15];
        EXPECT_EQ(pixel(image, swatch.left + 2, swatch.top + 2), shown(entry(15)));

        // Ctrl+G, then typing and Enter where the keys go: the dialog hands its focus to the
        // edit field.
        whenModal<QWidget>([](QWidget* jump) {
            ASSERT_TRUE(waitUntilActive(jump));
            // "x1000" is read as hexadecimal: the jump lands on 4096 = 0x1000.
            typeText("x1000\r");
            expectKeysEnded(jump);
        });
        press(Qt::Key_G, Qt::ControlModifier);
        settle();
        EXPECT_EQ(app->main.view.selectedTile()->startOffset, 4096);
        EXPECT_EQ(status(), "Offset 4096=0x1000 Bytes 32");
        platform->postQuit(0);
    });
    EXPECT_EQ(exitCode, 0);
}

// Every format past the four SNES ones, picked in the real combo: the panel takes the format's
// colours (16 swatches at most), the status line its tile size, and the window shows the tiles
// decoded in that layout.
TEST_F(FileViewDesktopTest, EachConsoleFormatInTheComboReshapesThePanelAndRedrawsTheView)
{
    TempDir dir;
    const std::string path = dir.file("rom.bin");
    const auto bytes = fontLike(65536);
    writeBytes(path, bytes);
    start(path);
    ASSERT_TRUE(headerShownModally);
    auto* formats = dynamic_cast<QComboBox*>(
        platform->controlWidget(window, resources::MainControl::formatCombo));
    ASSERT_NE(formats, nullptr);
    // The combo holds one item for each entry of pixelFormats, in that order.
    ASSERT_EQ(formats->count(), static_cast<int>(pixelFormats.size()));
    // The opened list shows all ten formats at once.
    EXPECT_GE(formats->maxVisibleItems(), formats->count());
    // ... and the closed field shows every item's whole text.
    QStyleOptionComboBox option;
    option.initFrom(formats);
    // The text area of the closed combo as the style lays it out; every item's text must fit
    // inside its width.
    const QRect field = formats->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, formats);
    for (int i = 0; i < formats->count(); ++i) {
        EXPECT_LE(formats->fontMetrics().horizontalAdvance(formats->itemText(i)), field.width())
            << formats->itemText(i).toStdString();
    }

    const int exitCode = runLoop([&] {
        // Starts at index 4, past the four formats the comment above leaves out.
        for (std::size_t k = 4; k < pixelFormats.size(); ++k) {
            const PixelFormat& format = pixelFormats[k];
            SCOPED_TRACE(format.name);
            pickWithMouse(formats, format.comboText);
            settle();
            // The chosen item must select this same entry of pixelFormats, compared by address.
            EXPECT_EQ(&currentFormat(*app), &format);
            // Formats with more than 16 colours still show only 16 swatches.
            EXPECT_EQ(app->main.palettePanel->swatches().size(), std::min(format.colourCount, 16));
            EXPECT_EQ(status(),
                      "Offset 512=0x200 Bytes " + std::to_string(format.layout(0)->bytes));

            // Tile (1, 0) on the window's pixels, against the file's bytes decoded in the layout.
            const QImage image = grab();
            const Tile& tile = *app->main.view.tileAt(1, 0);
            // The tile spans exactly the bytes of one tile in this layout.
            ASSERT_EQ(tile.endOffset - tile.startOffset, format.layout(0)->bytes);
            std::uint8_t indices[64];
            // The file's bytes at the tile's start are decoded into 64 row-major indices, read
            // back as indices[r * 8 + c].
            decodeTilePixels(*format.layout(0), bytes.data() + tile.startOffset, indices, 8);
            // Row 0 is left out, as it lies under the frame of the selected tile above (see the
            // 8x12 check).
            for (int r = 1; r < 8; ++r) {
                for (int c = 0; c < 8; ++c) {
                    const CellBounds& cell = tile.cell(r, c);
                    ASSERT_EQ(pixel(image, cell.left + 1, cell.top + 1),
                              shown(entry(indices[r * 8 + c])))
                        << "row " << r << " column " << c;
                }
            }
        }
        platform->postQuit(0);
    });
    EXPECT_EQ(exitCode, 0);
}

} // namespace
} // namespace tess::test
