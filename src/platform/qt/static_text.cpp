/*
 * Builds per-character tables of glyph index and advance for Latin-1 text from a raw font, and
 * then lays text out by summing advances, with no shaping. The constructor fills those tables and
 * the largest ink overhang. drawable tells whether a string can use them; width, places and run
 * assume it can, since they mask each code to its low byte. run puts glyphs at the positions
 * places computes, leaving out blanks and glyphs outside a horizontal range.
 */
#include "platform/qt/static_text.h"

#include <QList>
#include <QRectF>

#include <algorithm>

namespace tess::platform::desktop {

LatinGlyphs::LatinGlyphs(const QFont& font, const QFont& deviceFont)
    : font_(font), raw_(QRawFont::fromFont(deviceFont))
{
    // With an invalid raw font every table stays zero, so drawable is false for any text.
    if (!raw_.isValid()) {
        return;
    }
    ascent_ = raw_.ascent();
    descent_ = raw_.descent();
    // Control characters are left without a glyph: they need the layout's own handling.
    for (char16_t c = 0x20; c <= 0xFF; ++c) {
        if (c >= 0x7F && c < 0xA0) {
            continue;
        }
        const QList<quint32> glyph = raw_.glyphIndexesForString(QString(QChar(c)));
        // A character is kept only when it maps to exactly one nonzero glyph, glyph 0 being the
        // font's missing glyph.
        if (glyph.size() != 1 || glyph[0] == 0) {
            continue;
        }
        const QList<QPointF> advance = raw_.advancesForGlyphIndexes(glyph);
        if (advance.size() != 1) {
            continue;
        }
        glyphs_[c] = glyph[0];
        advances_[c] = advance[0].x();
        const QRectF ink = raw_.boundingRect(glyph[0]);
        if (!ink.isEmpty()) {
            // reach_ keeps the largest overhang, ink left of the origin or right of the advance:
            // ink from -1 to 9 on an advance of 7 gives max(1, 2) = 2.
            reach_ = std::max({reach_, -ink.left(), ink.right() - advances_[c]});
        }
    }
}

bool LatinGlyphs::drawable(const QString& text) const
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF || glyphs_[c.unicode()] == 0) {
            return false;
        }
    }
    // Checked after the loop, so even an empty string is drawable only with a valid font.
    return raw_.isValid();
}

qreal LatinGlyphs::width(const QString& text) const
{
    qreal sum = 0;
    for (const QChar c : text) {
        sum += advances_[c.unicode() & 0xFF];
    }
    return sum;
}

std::vector<qreal> LatinGlyphs::places(const QString& text, qreal start) const
{
    // One more place than characters, the last being where the text ends: "ab" with advances 6 and
    // 7 from 10 gives 10, 16, 23.
    std::vector<qreal> x(static_cast<std::size_t>(text.size()) + 1, start);
    for (qsizetype k = 0; k < text.size(); ++k) {
        x[static_cast<std::size_t>(k) + 1] =
            x[static_cast<std::size_t>(k)] + advances_[text[k].unicode() & 0xFF];
    }
    return x;
}

QGlyphRun LatinGlyphs::run(const QString& text, QPointF baseline, qreal from, qreal to) const
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    const std::vector<qreal> x = places(text, baseline.x());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const auto code = static_cast<std::uint8_t>(text[k].unicode() & 0xFF);
        const qreal left = x[static_cast<std::size_t>(k)];
        // A blank has nothing to draw.
        if (code != ' ' && x[static_cast<std::size_t>(k) + 1] + reach_ >= from &&
            left - reach_ <= to) {
            // A glyph is kept when its span widened by reach on both sides meets from..to; with
            // the infinite defaults every non-blank glyph is kept.
            glyphs.push_back(glyphs_[code]);
            positions.push_back(QPointF(left, baseline.y()));
        }
    }
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

} // namespace tess::platform::desktop
