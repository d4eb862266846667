// The whole program on the desktop platform (offscreen): the real main window from its template,
// its pixels, and input that travels through Qt to the program's procedure.

#include "app/application.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "platform/qt/qt_platform.h"
#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shown_colour.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace tess::test {
namespace {

using platform::Message;

class DesktopTest : public ProgramDesktopTest {
  protected:
    // The base constructor has already made the platform and the application and stored
    // preferences; start() with no path then creates the main window and settles, so each test
    // body begins with a live window and no file open.
    DesktopTest() { start(); }
    Colour cell(int row, int column) const
    {
        // Colours are read through the application's palette, so tests compare them with
        // entry(index), never with bare indices.
        return app->main.editor->colourAt(row, column, app->palette);
    }
};

TEST_F(DesktopTest, ControlsStandWhereTheTemplatePutsThem)
{
    ASSERT_NE(window, platform::noWindow);
    const platform::DialogTemplate& dialog = *resources::dialogTemplate(resources::mainDialogId);
    QWidget* client = platform->clientWidget(window);
    ASSERT_NE(client, nullptr);
    // The client area is a fixed 567 by 405 pixels, and the main window's own rectangle must match
    // it exactly.
    EXPECT_EQ(client->width(), 567);
    EXPECT_EQ(client->height(), 405);
    EXPECT_EQ(app->main.clientRect, (Rect{0, 0, client->width(), client->height()}));
    // The palette panel begins at x 497, which puts the swatch samples at x 500 and 530 in the
    // next test inside it.
    EXPECT_EQ(app->main.paletteLeft, 497);

    // Every control of the template must exist as a widget at its dialog-unit rectangle converted
    // to pixels, and must be visible.
    for (const auto& c : dialog.controls) {
        SCOPED_TRACE(c.id);
        QWidget* widget = platform->controlWidget(window, c.id);
        ASSERT_NE(widget, nullptr);
        const QRect place = widget->geometry();
        EXPECT_EQ(place.x(), platform::dialogUnitsToPixelsX(c.x));
        EXPECT_EQ(place.y(), platform::dialogUnitsToPixelsY(c.y));
        EXPECT_EQ(place.width(), platform::dialogUnitsToPixelsX(c.width));
        // Combo boxes are checked for position and width only; their height is not compared with
        // the template.
        if (c.controlClass != platform::ControlClass::ComboBox) {
            EXPECT_EQ(place.height(), platform::dialogUnitsToPixelsY(c.height));
        }
        EXPECT_TRUE(widget->isVisible());
    }
    // Two samples spelled out: "Goto" at (345, 201) units and the scroll bar.
    EXPECT_EQ(platform->controlWidget(window, 1022)->geometry(), QRect(518, 327, 38, 18));
    // The scroll bar sample: 15 pixels wide and 358 high, at (245, 7).
    EXPECT_EQ(platform->controlWidget(window, 1020)->geometry(), QRect(245, 7, 15, 358));
    EXPECT_EQ(platform->windowText(window), "Tessarine");
    // The first format item keeps its leading spaces exactly as listed.
    EXPECT_EQ(platform->comboItems(window, resources::MainControl::formatCombo).front(),
              "  2 colors, 1 bit");
}

TEST_F(DesktopTest, GrabbedWindowShowsTheEditorCellsAndTheSwatches)
{
    // A redraw followed by settle makes the grab show painted cells rather than an unpainted
    // client.
    platform->redrawWindow(window);
    settle();
    QImage image = grab();
    ASSERT_FALSE(image.isNull());
    // shown() turns the program's 0x00BBGGRR into 0xRRGGBB, matching pixel(), which drops the
    // alpha byte.
    const std::uint32_t black = shown(entry(0));
    const std::uint32_t white = shown(entry(1));
    const std::uint32_t background = shown(platform::dialogBackground);
    // Editor cells sit on a 16-pixel pitch from x 349, drawn 15 pixels wide with a one-pixel gap:
    // for column 2, left is 381, x 395 is still black and x 396 is background.
    for (int column = 0; column < 8; ++column) {
        const int left = 349 + column * 16;
        EXPECT_EQ(pixel(image, left, 7), black) << column;
        EXPECT_EQ(pixel(image, left + 14, 21), black) << column;
        EXPECT_EQ(pixel(image, left + 15, 12), background) << column;
    }
    // Cell (7, 7) starts at (349 + 7 * 16, 7 + 7 * 16) = (461, 119), so this is its last drawn
    // pixel; the point below and right of it is background.
    EXPECT_EQ(pixel(image, 461 + 14, 119 + 14), black);
    EXPECT_EQ(pixel(image, 470, 136), background);
    EXPECT_EQ(pixel(image, 500, 10), black); // swatch of entry 0
    EXPECT_EQ(pixel(image, 530, 10), white); // swatch of entry 1

    // Pick white with the left button, then paint cell (0, 1) with it.
    click(Qt::LeftButton, {530, 10});
    // x 366 falls in column 1's span, 365 to 379, of row 0.
    click(Qt::LeftButton, {366, 8});
    settle();
    EXPECT_EQ(cell(0, 1), entry(1));
    image = grab();
    EXPECT_EQ(pixel(image, 365, 7), white);
    EXPECT_EQ(pixel(image, 379, 21), white);
    EXPECT_EQ(pixel(image, 349, 7), black);
    EXPECT_EQ(pixel(image, 500, 50), white) << "the left-colour cell shows the pick";
}

TEST_F(DesktopTest, AcceleratorsAndButtonsReachTheCommands)
{
    // Cell (0, 0) white, everything else entry 0.
    app->main.painting.leftIndex = 1;
    // The click is sent straight to the client, so it paints before any message loop runs.
    click(Qt::LeftButton, {350, 8});
    ASSERT_EQ(cell(0, 0), entry(1));

    // runLoop returns the loop's exit code; the lambda runs once the loop is going, and Alt+F4
    // inside it ends the loop.
    const int code = runLoop([&] {
        // Mirroring moves the white cell from column 0 to column 7; Flip then moves it from row 0
        // to row 7.
        press(Qt::Key_M, Qt::ControlModifier); // Mirror
        EXPECT_EQ(cell(0, 7), entry(1));
        EXPECT_EQ(cell(0, 0), entry(0));
        dynamic_cast<QPushButton*>(platform->controlWidget(window, 1009))->click(); // Flip
        EXPECT_EQ(cell(7, 7), entry(1));
        EXPECT_EQ(cell(0, 7), entry(0));
        press(Qt::Key_F4, Qt::AltModifier); // Exit: no changes, so no question
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app->main.editor, nullptr) << "the exit released the editor";
}

TEST_F(DesktopTest, ThePaletteWindowShowsEveryEntryAndAClickChoosesTheRow)
{
    const int code = runLoop([&] {
        // F7 goes through the accelerator table that only runLoop installs, so it must be pressed
        // inside the loop.
        press(Qt::Key_F7);
        ASSERT_TRUE(app->palettes.windowShown);
        const platform::WindowHandle palette = app->palettes.window;
        QWidget* client = platform->clientWidget(palette);
        settle();
        // Entry 37 is row 2, column 5: its box starts at (8 + 5 * 16, 8 + 2 * 16).
        const QPoint entry37(8 + 5 * 16 + 8, 8 + 2 * 16 + 8);
        // The sample is taken 8 pixels in from the box's corner, at its centre.
        EXPECT_EQ(pixel(client->grab().toImage(), entry37.x(), entry37.y()),
                  shown(app->palettes.entries[37]));
        // The right button's press and release are sent straight to the palette client, which sets
        // the right colour index to 1.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(
                type, QPointF(entry37), client->mapToGlobal(QPointF(entry37)), Qt::RightButton,
                type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(client, &event);
        }
        // 2 colours: entries 36 and 37 (group 1 of row 2) are the format's colours now.
        EXPECT_EQ(app->palettes.choice.row, 2);
        EXPECT_EQ(app->main.painting.rightIndex, 1);
        settle();
        // Two pixels inside the corner of swatch 0 must now show entry 36, the first colour of the
        // chosen group.
        const PixelCell& swatch = app->main.palettePanel->swatches()[0];
        EXPECT_EQ(pixel(grab(), swatch.left + 2, swatch.top + 2), shown(app->palettes.entries[36]));
        // Escape goes to the palette window itself, not the main window, and closes it.
        pressOn(platform->windowWidget(palette), Qt::Key_Escape, Qt::NoModifier);
        EXPECT_FALSE(app->palettes.windowShown);
        press(Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(DesktopTest, TheTransformedEditorIsDrawnOnTheWindow)
{
    app->main.painting.leftIndex = 1;
    // y 24 falls in row 1, which spans y 23 to 37; Down then Right moves the cell to (2, 1), whose
    // top-left pixel is (365, 39).
    click(Qt::LeftButton, {350, 24});                                           // cell (1, 0)
    dynamic_cast<QPushButton*>(platform->controlWidget(window, 1008))->click(); // "Down"
    dynamic_cast<QPushButton*>(platform->controlWidget(window, 1006))->click(); // "Right"
    settle();
    EXPECT_EQ(cell(2, 1), entry(1));
    const QImage image = grab();
    EXPECT_EQ(pixel(image, 365, 39), shown(entry(1))); // cell (2, 1)
    EXPECT_EQ(pixel(image, 379, 53), shown(entry(1)));
    EXPECT_EQ(pixel(image, 349, 23), shown(entry(0))); // cell (1, 0) moved away
    EXPECT_EQ(pixel(image, 349, 39), shown(entry(0))); // cell (2, 0): column 0 filled
}

} // namespace
} // namespace tess::test
