/*
 * Turns a template's icon into a label's picture and makes push buttons whose text can start at
 * the left. The icon control keeps only images that have all their pixels, takes the one whose
 * width is nearest 32, and copies its pixels row by row into an ARGB picture. A left-text button
 * lets the style draw the button with no text, then draws the text itself.
 */
#include "platform/qt/picture_controls.h"

#include <QImage>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cstdlib>
#include <cstring>

namespace tess::platform::desktop {

namespace {

constexpr int naturalIconSize = 32; // SM_CXICON

const IconImage* nearestImage(const IconResource& icon)
{
    const IconImage* best = nullptr;
    for (const IconImage& image : icon.images) {
        const auto count =
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        if (image.width <= 0 || image.height <= 0 || image.pixels.size() < count) {
            continue; // an image without all its pixels is left out
        }
        // Only a strictly nearer width replaces the best so far, so ties keep the earlier image:
        // widths 24 then 40 keep 24.
        if (best == nullptr ||
            std::abs(image.width - naturalIconSize) < std::abs(best->width - naturalIconSize)) {
            best = &image;
        }
    }
    return best;
}

QImage pictureOf(const IconImage& image)
{
    // Each 32-bit source pixel goes in unchanged, so its alpha stays; source rows follow one
    // another with no gap, width pixels apart.
    QImage picture(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(picture.scanLine(y),
                    image.pixels.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                    static_cast<std::size_t>(image.width) * sizeof(std::uint32_t));
    }
    return picture;
}

} // namespace

IconControl::IconControl(const IconResource* icon, QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const IconImage* image = icon != nullptr ? nearestImage(*icon) : nullptr;
    // With no icon or no complete image, the label stays empty and iconId() stays 0.
    if (image == nullptr) {
        return;
    }
    iconId_ = icon->id;
    setPixmap(QPixmap::fromImage(pictureOf(*image)));
}

LeftTextButton::LeftTextButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void LeftTextButton::paintEvent(QPaintEvent* /*event*/)
{
    // The button is drawn without its text, then the text goes in at the left of the contents.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString shownText = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The text starts one space's width inside the contents, so it does not touch the frame.
    const int margin = fontMetrics().horizontalAdvance(QLatin1Char(' '));
    painter.drawItemText(contents.adjusted(margin, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                         isEnabled(), shownText, QPalette::ButtonText);
}

QPushButton* makePushButton(const QString& text, std::uint32_t style, QWidget* parent)
{
    if ((style & Style::LeftText) != 0) {
        return new LeftTextButton(text, parent);
    }
    return new QPushButton(text, parent);
}

} // namespace tess::platform::desktop
