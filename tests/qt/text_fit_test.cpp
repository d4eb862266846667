#include "qt_fixture.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>

namespace tess::test {
namespace {

using platform::ControlClass;
using platform::WindowHandle;

// Texts laid out for the Windows dialog font are often too narrow for the desktop's font: they
// grow into free room on their right, never over a neighbour; at the window's edge the window
// grows with them.
class TextFitTest : public QtTest {
  protected:
    WindowHandle create(const platform::DialogTemplate& d)
    {
        return platform->createDialog(
            d, platform::noWindow, [](WindowHandle, const platform::Message&) { return 0; }, 0);
    }
    static int textWidth(const QWidget* w, const QString& text)
    {
        return w->fontMetrics().horizontalAdvance(text);
    }
};

platform::DialogTemplate narrowTexts()
{
    platform::DialogTemplate d;
    d.id = 950;
    d.caption = "Fit";
    d.width = 200;
    d.height = 80;
    d.fontSize = 8;
    d.controls = {
        // Room up to the OK button far to the right.
        {10, ControlClass::RadioButton, "Snes - 512 bytes", 7, 7, 30, 10, 0},
        {1, ControlClass::DefaultButton, "OK", 150, 7, 40, 14, 0},
        // A neighbour close by on the same line: the text may only grow up to it.
        {11, ControlClass::Static, "A tile graphics editor for ROM images", 7, 30, 30, 8, 0},
        {12, ControlClass::Edit, "", 60, 28, 60, 12, 0},
        // A text that fits keeps its template width; one at the edge stops at the edge.
        {13, ControlClass::Static, "Hi", 7, 50, 60, 8, 0},
        {14, ControlClass::Static, "A long text that runs to the window's edge and beyond it", 150,
         50, 20, 8, 0},
    };
    return d;
}

TEST_F(TextFitTest, NarrowTextsGrowIntoFreeRoomButNotOverNeighboursAndWidenTheirWindowAtItsEdge)
{
    const WindowHandle w = create(narrowTexts());
    QWidget* radio = platform->controlWidget(w, 10);
    QWidget* ok = platform->controlWidget(w, 1);
    QWidget* label = platform->controlWidget(w, 11);
    QWidget* edit = platform->controlWidget(w, 12);
    QWidget* fits = platform->controlWidget(w, 13);
    QWidget* edge = platform->controlWidget(w, 14);
    ASSERT_TRUE(radio && ok && label && edit && fits && edge);

    EXPECT_GE(radio->width(), radio->sizeHint().width()) << "the radio's text is cut off";
    EXPECT_LT(radio->geometry().right(), ok->geometry().left());

    EXPECT_GT(label->width(), 45) << "the static did not grow at all";
    EXPECT_LT(label->geometry().right(), edit->geometry().left());

    EXPECT_EQ(fits->width(), 90); // 60 units, as placed
    // A text at the edge widens its window by what it lacks.
    QWidget* client = platform->clientWidget(w);
    EXPECT_GT(client->width(), 300);
    EXPECT_EQ(edge->geometry().right(), client->width() - 1);
    EXPECT_GE(edge->width(),
              textWidth(edge, QString::fromStdString(narrowTexts().controls[5].text)));
    // Neither grew taller nor moved.
    EXPECT_EQ(radio->geometry().topLeft(), QPoint(11, 11));
    EXPECT_EQ(label->height(), 13);
}

TEST_F(TextFitTest, ANewTextIsFittedAndAShorterOneGivesBackTheTemplateWidth)
{
    const WindowHandle w = create(narrowTexts());
    QWidget* fits = platform->controlWidget(w, 13);
    ASSERT_NE(fits, nullptr);
    const QString longer = "Offset 1234567=0x12d687 Bytes 32";
    platform->setControlText(w, 13, longer.toStdString());
    EXPECT_GT(fits->width(), textWidth(fits, longer));
    platform->setControlText(w, 13, "Hi");
    EXPECT_EQ(fits->width(), 90);
}

platform::DialogTemplate labelBeforeEdit(int editX)
{
    platform::DialogTemplate d;
    d.id = 951;
    d.caption = "Fit";
    d.width = 200;
    d.height = 40;
    d.fontSize = 8;
    d.controls = {
        {11, ControlClass::Static, "SNES Header Size:", 7, 7, 20, 8, 0},
        {12, ControlClass::Edit, "512", editX, 5, 40, 12, 0},
    };
    return d;
}

TEST_F(TextFitTest, ALabelWhoseNeighbourLeavesTooLittleRoomIsSetSmallerAndReadsWhole)
{
    const QString text = "SNES Header Size:";
    // How wide the text is on the dialog's font, with room to spare.
    const WindowHandle roomy = create(labelBeforeEdit(150));
    const QFont font = platform->controlWidget(roomy, 11)->font();
    const int needed = textWidth(platform->controlWidget(roomy, 11), text);
    platform->destroyWindow(roomy);

    // The edit field now starts where only nine tenths of that are free (units are 1.5 px).
    const int editX = 7 + static_cast<int>(0.9 * needed / 1.5);
    const WindowHandle w = create(labelBeforeEdit(editX));
    QWidget* label = platform->controlWidget(w, 11);
    QWidget* edit = platform->controlWidget(w, 12);
    ASSERT_TRUE(label && edit);
    EXPECT_LT(label->geometry().right(), edit->geometry().left()) << "never over the neighbour";
    EXPECT_LE(textWidth(label, text), label->width()) << "the text is cut off";
    EXPECT_LT(label->font().pointSizeF(), font.pointSizeF());
    EXPECT_GE(label->font().pointSizeF(), 0.75 * font.pointSizeF()) << "smaller, not tiny";
    // A text that fits takes the dialog's font again.
    platform->setControlText(w, 11, "Size:");
    EXPECT_EQ(label->font().pointSizeF(), font.pointSizeF());
}

} // namespace
} // namespace tess::test
