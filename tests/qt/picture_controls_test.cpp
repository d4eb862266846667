// Icon controls and left-aligned buttons made from templates.

#include "platform/qt/picture_controls.h"

#include "qt_fixture.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace tess::test {
namespace {

using platform::ControlClass;
using platform::WindowHandle;
namespace Style = platform::Style;

// Builds a square image filled with one colour, except for its first pixel, which is made fully
// transparent so that the tests can see whether transparency survives.
platform::IconImage plainImage(int size, std::uint32_t pixel)
{
    platform::IconImage image;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<std::size_t>(size * size), pixel);
    image.pixels[0] = 0x00000000; // a transparent corner
    return image;
}

class PictureControlsTest : public QtTest {
  protected:
    PictureControlsTest()
    {
        icon.id = 105;
        // Each size has its own colour, so the colour read back shows which of the three images
        // the control chose; 0xFF445566 means the 32-pixel one.
        icon.images = {plainImage(16, 0xFF112233), plainImage(32, 0xFF445566),
                       plainImage(48, 0xFF778899)};
        dialog.id = 300;
        dialog.caption = "Pictures";
        dialog.width = 235;
        dialog.height = 57;
        dialog.style = platform::WindowStyle::Popup | platform::WindowStyle::Visible |
                       platform::WindowStyle::Caption;
        // The second icon has no resource, so the control should show nothing. The two buttons
        // share a text and differ only in LeftText, so comparing where their texts start shows
        // what the style does.
        dialog.controls = {
            {-1, ControlClass::Icon, "", 10, 7, 21, 20, 0, &icon},
            {-1, ControlClass::Icon, "", 10, 30, 21, 20, 0, nullptr},
            {1018, ControlClass::Button, "Homepage", 40, 39, 187, 14, Style::LeftText},
            {1019, ControlClass::Button, "Homepage", 40, 20, 187, 14, 0},
        };
        window = platform->createDialog(dialog, platform::noWindow, recorder.procedure(), 0);
        // Lets layout and painting finish before any test grabs pixels.
        settle();
    }
    QList<platform::desktop::IconControl*> icons() const
    {
        // Direct children only, so that icons nested deeper in the client are not counted.
        return platform->clientWidget(window)->findChildren<platform::desktop::IconControl*>(
            Qt::FindDirectChildrenOnly);
    }
    // The leftmost pixel column where the button's text shows: the button drawn with its text
    // compared with the same button drawn without it.
    int textStart(int id)
    {
        auto* button = dynamic_cast<QPushButton*>(platform->controlWidget(window, id));
        EXPECT_NE(button, nullptr);
        if (button == nullptr) {
            return -1;
        }
        // Grabs the button with its text, then with none. The pixels that differ are the text's,
        // whatever the style draws behind it.
        const QImage withText = button->grab().toImage();
        const QString text = button->text();
        button->setText(QString());
        const QImage without = button->grab().toImage();
        // Puts the text back, so later checks of the control still see the program's text.
        button->setText(text);
        // Columns form the outer loop, so the first difference found is in the leftmost column
        // that has text.
        for (int x = 0; x < withText.width(); ++x) {
            for (int y = 0; y < withText.height(); ++y) {
                if (withText.pixel(x, y) != without.pixel(x, y)) {
                    return x;
                }
            }
        }
        // No column differs, so no text was drawn; the tests' ASSERT_GE catches this.
        return -1;
    }

    platform::IconResource icon;
    platform::DialogTemplate dialog;
    Recorder recorder;
    WindowHandle window = platform::noWindow;
};

TEST_F(PictureControlsTest, IconControlShowsTheThirtyTwoPixelPictureWithItsTransparency)
{
    const auto shown = icons();
    ASSERT_EQ(shown.size(), 2);
    // The order of findChildren is not relied on. The control with a non-zero iconId is taken as
    // the one given a resource.
    platform::desktop::IconControl* withIcon = shown[0]->iconId() != 0 ? shown[0] : shown[1];
    platform::desktop::IconControl* without = withIcon == shown[0] ? shown[1] : shown[0];
    EXPECT_EQ(withIcon->iconId(), 105);
    EXPECT_EQ(withIcon->geometry().topLeft(), QPoint(15, 11)); // (10, 7) dialog units
    const QImage picture = withIcon->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(32, 32));
    // (5, 5) lies away from the transparent corner, so it holds the plain colour.
    EXPECT_EQ(picture.pixel(5, 5), 0xFF445566u);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_TRUE(withIcon->isVisible());

    EXPECT_EQ(without->iconId(), 0);
    EXPECT_TRUE(without->pixmap().isNull());
}

TEST_F(PictureControlsTest, LeftAlignedButtonStartsItsTextAtItsLeftEdge)
{
    const int left = textStart(1018);
    const int centred = textStart(1019);
    ASSERT_GE(left, 0);
    ASSERT_GE(centred, 0);
    // Left-aligned text starts within 20 pixels of the edge, while centred text in the
    // 187-unit-wide button starts past 80.
    EXPECT_LT(left, 20);
    EXPECT_GT(centred, 80);
    // The program's texts still reach both.
    platform->setControlText(window, 1018, "file:///usr/share/tessarine/manual/index.html");
    EXPECT_EQ(platform->controlText(window, 1018), "file:///usr/share/tessarine/manual/index.html");
}

} // namespace
} // namespace tess::test
