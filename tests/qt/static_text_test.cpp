// A static's text drawn glyph by glyph, without shaping, looks as the label draws it; what the
// glyphs cannot draw alone is left to the label.

#include "platform/qt/controls.h"

#include "qt_fixture.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <cmath>
#include <memory>

namespace tess::test {
namespace {

using platform::desktop::StaticControl;

// A static and a plain label side by side on one parent, alike in everything but the drawing.
class StaticTextTest : public QtTest {
  protected:
    StaticTextTest()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(400, 100);
        shaped = new QLabel(parent.get());
        shaped->setTextFormat(Qt::PlainText);
        shaped->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        shaped->setWordWrap(true);
        drawn = new StaticControl(parent.get());
        for (QLabel* label : {shaped, static_cast<QLabel*>(drawn)}) {
            label->setGeometry(0, 0, width, 16);
            label->setAutoFillBackground(true);
        }
    }

    // Both drawn with `text`; the label's font without kerning, as the glyphs are placed.
    void show(const QString& text)
    {
        QFont font = drawn->font();
        font.setKerning(false);
        shaped->setFont(font);
        shaped->setText(text);
        drawn->setRawText(text);
    }

    std::unique_ptr<QWidget> parent;
    QLabel* shaped = nullptr;
    StaticControl* drawn = nullptr;
    int width = 300;
};

TEST_F(StaticTextTest, ALineOfLatin1TextLooksAsTheLabelDrawsIt)
{
    // No pair here makes a ligature; the accented letters and signs are Latin-1's own.
    for (const QString& text : {QStringLiteral("Bytes 8 = 0x210"), QStringLiteral("A tile: 42%"),
                                QStringLiteral("Caf\u00E9 \u00A9 \u00BD \u00D7 7")}) {
        SCOPED_TRACE(text.toStdString());
        show(text);
        ASSERT_TRUE(drawn->glyphWidth(text).has_value()) << "not drawn glyph by glyph";
        const QImage expected = shaped->grab().toImage();
        const QImage actual = drawn->grab().toImage();
        EXPECT_EQ(actual, expected);
        EXPECT_NE(actual, QWidget().grab(QRect(0, 0, width, 16)).toImage()) << "nothing drawn";
    }
}

TEST_F(StaticTextTest, TextTheGlyphsCannotDrawAloneIsLaidOutAsTheLabelDoes)
{
    struct Case {
        const char* name;
        QString text;
        int width;
        bool glyphs; // whether the glyphs alone could draw the line
    };
    const Case cases[] = {
        {"beyond Latin-1", QStringLiteral("Tile \u03A9 \u2192 7"), 300, false},
        {"two lines", QStringLiteral("Offset\nBytes"), 300, false},
        {"wider than the room: wrapped", QStringLiteral("Bytes 8 = 0x210 Bytes 8"), 60, true},
        {"an ampersand", QStringLiteral("Save && quit"), 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        width = c.width;
        for (QLabel* label : {shaped, static_cast<QLabel*>(drawn)}) {
            label->setGeometry(0, 0, width, 40);
        }
        show(c.text);
        shaped->setFont(drawn->font()); // laid out, so with the font's own kerning
        EXPECT_EQ(drawn->glyphWidth(c.text).has_value(), c.glyphs);
        EXPECT_EQ(drawn->grab().toImage(), shaped->grab().toImage());
    }
}

TEST_F(StaticTextTest, TheWidthIsTheSumOfTheGlyphsAdvances)
{
    const QString text = QStringLiteral("Offset 528=0x210");
    show(text);
    const QFontMetricsF metrics(drawn->font());
    qreal sum = 0;
    for (const QChar c : text) {
        sum += metrics.horizontalAdvance(c);
    }
    ASSERT_TRUE(drawn->glyphWidth(text).has_value());
    EXPECT_NEAR(*drawn->glyphWidth(text), sum, 0.01);
}

// The rows of `image` that hold any pixel unlike its top left one (the background).
int inkRows(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

TEST_F(StaticTextTest, ALineInAControlLowerThanItsFontIsRaisedSoThatItsDescendersShow)
{
    const QString text = QStringLiteral("graphic jumpy");
    const QFontMetricsF metrics(drawn->font());
    const int full = static_cast<int>(std::ceil(metrics.ascent() + metrics.descent()));
    // Roomy: every row of the ink shows.
    drawn->setGeometry(0, 0, width, full + 4);
    drawn->setRawText(text);
    ASSERT_TRUE(drawn->glyphWidth(text).has_value());
    const int rows = inkRows(drawn->grab().toImage());
    ASSERT_GT(rows, 0);
    // Lower than the ascent and descent, yet as high as the letters' ink and the descent.
    const int low =
        static_cast<int>(std::ceil(-metrics.tightBoundingRect(text).top() + metrics.descent()));
    ASSERT_LT(low, full);
    drawn->setGeometry(0, 0, width, low);
    const QImage image = drawn->grab().toImage();
    EXPECT_EQ(inkRows(image), rows) << "rows of the letters are cut off";
    // A control that is high enough keeps the line where the label puts it.
    drawn->setGeometry(0, 0, width, full + 4);
    show(text);
    shaped->setGeometry(0, 0, width, full + 4);
    EXPECT_EQ(drawn->grab().toImage(), shaped->grab().toImage());
}

} // namespace
} // namespace tess::test
