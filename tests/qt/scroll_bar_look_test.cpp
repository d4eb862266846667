// The scroll bar put together from its kept pictures, in bands, looks exactly as the desktop
// style draws it whole, wherever its slider stands.

#include "platform/qt/controls.h"
#include "qt_fixture.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <memory>
#include <string>

namespace tess::test {
namespace {

using platform::desktop::DesktopStyle;

QImage drawn(QStyle& style, QScrollBar& bar)
{
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
    return image;
}

TEST_F(QtTest, TheScrollBarPutTogetherIsTheStylesOwnPixelForPixel)
{
    // The program's style stands over the desktop's; both are made afresh over that one.
    const auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    const QString base = proxy->baseStyle()->name();
    std::unique_ptr<QStyle> whole(QStyleFactory::create(base));
    ASSERT_NE(whole, nullptr) << base.toStdString();
    DesktopStyle banded(QStyleFactory::create(base));
    // One style for all: its kept pictures of one size and slider must never show at another.
    for (const int height : {40, 64, 65, 363, 800}) {
        for (const int value : {23, 24, 0, 40, 23}) {
            SCOPED_TRACE(std::to_string(height) + " at " + std::to_string(value));
            QScrollBar bar(Qt::Vertical);
            bar.resize(17, height);
            bar.setRange(0, 40);
            bar.setValue(value);
            // Drawn over a background of its own, so a band blended twice would show.
            const QImage a = drawn(banded, bar);
            const QImage b = drawn(*whole, bar);
            int differing = 0;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    if (a.pixel(x, y) != b.pixel(x, y) && differing++ < 5) {
                        ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " "
                                      << a.pixel(x, y) << " instead of " << b.pixel(x, y);
                    }
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

} // namespace
} // namespace tess::test
