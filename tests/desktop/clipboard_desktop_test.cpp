// The clipboard between this program and others, on the desktop clipboard itself (offscreen):
// Ctrl+C offers the tile as image/png beside the path, Ctrl+V takes another program's picture.

#include "exchange/scratch_files.h"
#include "program_fixture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tess::test {
namespace {

class ClipboardDesktopTest : public ProgramDesktopTest {
  protected:
    ClipboardDesktopTest() { start(); }
    ~ClipboardDesktopTest() override { QGuiApplication::clipboard()->clear(); }
    std::uint8_t index(int row, int column) const
    {
        return app->main.editor->picture().at(row, column);
    }
};

TEST_F(ClipboardDesktopTest, CtrlCOffersTheTileAsAPngAndCtrlVTakesAnotherProgramsPicture)
{
    // Cell (0, 0) white, the rest entry 0.
    app->main.painting.leftIndex = 1;
    click(Qt::LeftButton, {350, 8});
    ASSERT_EQ(index(0, 0), 1);

    QByteArray offered;
    QString text;
    // Another program's picture: white in the even columns, black in the odd ones.
    QImage theirs(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            theirs.setPixel(x, y, x % 2 == 0 ? qRgb(250, 250, 250) : qRgb(5, 5, 5));
        }
    }
    const int code = runLoop([&] {
        press(Qt::Key_C, Qt::ControlModifier);
        // (No ASSERT in here: the loop must reach the exit below whatever happens.)
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
            offered = data->data(QStringLiteral("image/png"));
            text = data->text();
        }

        auto* mime = new QMimeData;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        theirs.save(&buffer, "PNG");
        mime->setData(QStringLiteral("image/png"), png);
        QGuiApplication::clipboard()->setMimeData(mime);
        press(Qt::Key_V, Qt::ControlModifier);
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                EXPECT_EQ(index(row, column), column % 2 == 0 ? 1 : 0) << row << "," << column;
            }
        }
        press(Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(code, 0);

    EXPECT_EQ(text.toStdString(), clipboardFilePath(*platform));
    const QImage image = QImage::fromData(offered, "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(8, 8));
    EXPECT_EQ(image.colorCount(), 2) << "the palette of the 2-colour format";
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFFu, 0x000001u); // entry 0, 0x010000 in the program's order
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFFu, 0x000001u);
}

} // namespace
} // namespace tess::test
