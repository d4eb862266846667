// Flat push buttons look like buttons: a frame, and a face that answers the pointer, the press and
// the keyboard focus.

#include "qt_fixture.h"
#include "test_templates.h"

#include <QCursor>
#include <QWidget>

#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace tess::test {
namespace {

using platform::WindowHandle;

class ButtonLookTest : public QtTest {
  protected:
    ButtonLookTest()
    {
        window =
            platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
        settle();
        button = dynamic_cast<QPushButton*>(platform->controlWidget(window, 1007)); // "--->"
        other = dynamic_cast<QPushButton*>(platform->controlWidget(window, 2));     // "Cancel"
        // The pointer rests away from the button, the focus is on another.
        QCursor::setPos(platform->windowWidget(window)->mapToGlobal(QPoint(2, 2)));
        if (other != nullptr) {
            other->setFocus(Qt::OtherFocusReason);
        }
        settle();
    }
    // The button as the user sees it: over the window's own pixels.
    QImage look() const
    {
        return platform->clientWidget(window)
            ->grab(button->geometry())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    static void tab(QWidget* from, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(from, &press);
        settle();
    }
    // The pixels of a one-pixel ring `inset` pixels inside the edge.
    static std::vector<QRgb> ring(const QImage& image, int inset)
    {
        std::vector<QRgb> pixels;
        const int right = image.width() - 1 - inset;
        const int bottom = image.height() - 1 - inset;
        for (int x = inset; x <= right; ++x) {
            pixels.push_back(image.pixel(x, inset));
            pixels.push_back(image.pixel(x, bottom));
        }
        for (int y = inset; y <= bottom; ++y) {
            pixels.push_back(image.pixel(inset, y));
            pixels.push_back(image.pixel(right, y));
        }
        return pixels;
    }
    static bool allOf(const std::vector<QRgb>& pixels, QRgb colour)
    {
        return std::all_of(pixels.begin(), pixels.end(), [colour](QRgb p) { return p == colour; });
    }

    Recorder recorder;
    WindowHandle window = platform::noWindow;
    QPushButton* button = nullptr;
    QPushButton* other = nullptr;
};

TEST_F(ButtonLookTest, FlatButtonHasAFrameAndShowsHoverPressAndFocus)
{
    ASSERT_NE(button, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(button->isFlat());
    ASSERT_FALSE(button->underMouse());
    ASSERT_FALSE(button->hasFocus());
    const QImage normal = look();
    const QPoint face(3, 3); // inside the frame, clear of the text
    const QRgb background = normal.pixel(face);

    // A thin frame all round, in one colour that stands out from the face.
    const std::vector<QRgb> frame = ring(normal, 0);
    EXPECT_TRUE(allOf(frame, frame.front()));
    EXPECT_NE(frame.front(), background);
    EXPECT_TRUE(allOf(ring(normal, 1), background)) << "the frame is one pixel thin";
    EXPECT_TRUE(allOf(ring(normal, 2), background)) << "no focus ring without the focus";

    // The pointer over the button lights its face.
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    settle();
    ASSERT_TRUE(button->underMouse());
    const QImage hover = look();
    EXPECT_NE(hover.pixel(face), background);

    // Pressed, the face goes darker than in both other states.
    button->setDown(true);
    const QImage pressed = look();
    button->setDown(false);
    EXPECT_NE(pressed.pixel(face), background);
    EXPECT_NE(pressed.pixel(face), hover.pixel(face));
    EXPECT_LT(qGray(pressed.pixel(face)), qGray(background));

    // Away again, the button looks as before.
    QCursor::setPos(platform->windowWidget(window)->mapToGlobal(QPoint(2, 2)));
    settle();
    ASSERT_FALSE(button->underMouse());
    EXPECT_EQ(look(), normal);

    // A click gives no ring: the focus shows once the keyboard moves it (Shift+Tab from the
    // combo box after the button).
    button->setFocus(Qt::MouseFocusReason);
    settle();
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(look(), normal);
    auto* combo = platform->controlWidget(window, 1003);
    combo->setFocus(Qt::MouseFocusReason);
    tab(combo, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(button->hasFocus());
    const QImage focused = look();
    const std::vector<QRgb> focusRing = ring(focused, 2);
    EXPECT_TRUE(allOf(focusRing, focusRing.front()));
    EXPECT_NE(focusRing.front(), background);
    EXPECT_EQ(ring(focused, 0), frame);
    tab(button, Qt::Key_Tab, Qt::NoModifier); // the ring goes with the focus
    EXPECT_FALSE(button->hasFocus());
    EXPECT_EQ(look(), normal);
}

} // namespace
} // namespace tess::test
