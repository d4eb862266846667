// Pictures on the desktop clipboard: offered as image/png beside the text, and taken from other
// programs whether they offer PNG bytes or only an image of Qt's.

#include "qt_fixture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstdint>
#include <vector>

namespace tess::test {
namespace {

const QString pngType = QStringLiteral("image/png");

// An 8x8 picture of four colours, in indexed form, as this program offers its tiles.
QImage sampleImage()
{
    QImage image(8, 8, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 1), qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(255, 0, 0)});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.setPixel(x, y, static_cast<uint>((x + y) % 4));
        }
    }
    return image;
}

std::vector<std::uint8_t> pngBytesOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    return {begin, begin + bytes.size()};
}

QByteArray asByteArray(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

class QtClipboardTest : public QtTest {
  protected:
    ~QtClipboardTest() override { QGuiApplication::clipboard()->clear(); }
    QClipboard* clipboard() { return QGuiApplication::clipboard(); }
};

TEST_F(QtClipboardTest, TextAndPictureGoOnTheClipboardAsOneOffer)
{
    const std::vector<std::uint8_t> png = pngBytesOf(sampleImage());
    const std::string path = "/home/u/.local/share/tessarine/temp/Clipboard.BMP";
    ASSERT_TRUE(platform->setClipboardTextAndImage(platform::noWindow, path, png));

    // What any other program sees on the desktop clipboard.
    const QMimeData* data = clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QString::fromStdString(path));
    EXPECT_TRUE(data->formats().contains(pngType));
    EXPECT_EQ(data->data(pngType), asByteArray(png));
    // And what the program reads back.
    EXPECT_EQ(platform->clipboardText(), path);
    EXPECT_TRUE(platform->clipboardHasImage());
    EXPECT_EQ(platform->clipboardImagePng(), png);

    // Text alone, from this program or another, takes the picture away.
    ASSERT_TRUE(platform->setClipboardText(platform::noWindow, "just text"));
    EXPECT_FALSE(platform->clipboardHasImage());
    EXPECT_EQ(platform->clipboardImagePng(), std::nullopt);
    clipboard()->clear();
    EXPECT_FALSE(platform->clipboardHasImage());
    EXPECT_EQ(platform->clipboardImagePng(), std::nullopt);
}

TEST_F(QtClipboardTest, AnotherProgramsPngBytesComeAsTheyAre)
{
    const std::vector<std::uint8_t> png = pngBytesOf(sampleImage());
    auto* data = new QMimeData;
    data->setData(pngType, asByteArray(png));
    clipboard()->setMimeData(data);
    EXPECT_TRUE(platform->clipboardHasImage());
    EXPECT_EQ(platform->clipboardImagePng(), png);
    EXPECT_EQ(platform->clipboardText(), std::nullopt);
}

// A program that offers only an image of its own kind (as Qt programs and screenshots do): the
// platform turns it into PNG bytes with the same pixels.
TEST_F(QtClipboardTest, APictureOfferedInAnotherFormIsConvertedToPng)
{
    const QImage rgb = sampleImage().convertToFormat(QImage::Format_RGB32);
    auto* data = new QMimeData;
    data->setImageData(rgb);
    data->setText(QStringLiteral("a caption"));
    clipboard()->setMimeData(data);
    ASSERT_TRUE(platform->clipboardHasImage());
    const auto png = platform->clipboardImagePng();
    ASSERT_TRUE(png.has_value());
    ASSERT_GE(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');
    const QImage back = QImage::fromData(asByteArray(*png), "PNG");
    ASSERT_EQ(back.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(back.pixel(x, y), rgb.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(platform->clipboardText(), "a caption");
}

} // namespace
} // namespace tess::test
