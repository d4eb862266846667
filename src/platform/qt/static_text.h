#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tess::platform::desktop {

// A static control's single line of Latin-1 text, drawn as Windows draws static text: every
// character's glyph at its own advance, with neither kerning nor ligatures. Nothing is shaped,
// which is what makes a status line that changes at every key cheap to show. Text it cannot
// draw alone (other characters, a glyph missing from the font) gets no run, and the caller lays
// it out the usual way.
class LatinGlyphs {
  public:
    // `font` as the control has it, `deviceFont` the same at the resolution it is drawn at.
    LatinGlyphs(const QFont& font, const QFont& deviceFont);

    bool drawable(const QString& text) const;
    // The width of a drawable text in pixels.
    qreal width(const QString& text) const;
    // The glyphs of a drawable text, the first on `baseline` at its left; of them only those whose
    // ink may reach between x = `from` and x = `to`, when given.
    QGlyphRun run(const QString& text, QPointF baseline,
                  qreal from = -std::numeric_limits<qreal>::infinity(),
                  qreal to = std::numeric_limits<qreal>::infinity()) const;
    qreal ascent() const { return ascent_; }
    qreal descent() const { return descent_; }
    // Where each glyph of a drawable text starts, the first at `start`, and where the last ends:
    // the places run() draws them at, to the bit.
    std::vector<qreal> places(const QString& text, qreal start) const;
    // How far any glyph's ink may reach beyond its own advance, to either side, in pixels.
    qreal reach() const { return reach_; }
    const QFont& font() const { return font_; }

  private:
    QFont font_;
    QRawFont raw_;
    qreal ascent_ = 0;
    qreal descent_ = 0;
    qreal reach_ = 0;
    // Per Latin-1 character: its glyph (0: none) and advance.
    std::array<std::uint32_t, 256> glyphs_{};
    std::array<qreal, 256> advances_{};
};

} // namespace tess::platform::desktop
