#pragma once

#include "platform/message.h"
#include "platform/qt/static_text.h"

#include <QComboBox>
#include <QLabel>
#include <QProxyStyle>
#include <QScrollBar>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tess::platform::desktop {

// A static text control. Its text is kept as set; tabs are shown as blanks up to the next stop of
// eight characters, as a Windows static control expands them. A line of Latin-1 text that fits
// is drawn glyph by glyph, without shaping (see LatinGlyphs); anything else as a label draws it.
// A line in a control lower than the font's ascent and descent is drawn raised by what it lacks,
// so that its descenders show: the top of the ascent is room above the tallest letters.
class StaticControl : public QLabel {
  public:
    explicit StaticControl(QWidget* parent);
    void setRawText(const QString& text);
    const QString& rawText() const { return raw_; }
    // The width of one line of the shown text as this control draws it, when it draws it glyph
    // by glyph.
    std::optional<qreal> glyphWidth(const QString& line) const;
    // The part of the control, in its own coordinates, that may look otherwise now that its text
    // is what it is instead of `before` in `fontBefore`: nothing when it looks the same, the whole
    // control when the part cannot be told.
    QRect changedSince(const QString& before, const QFont& fontBefore) const;

    static QString expandTabs(const QString& text);

    // What fitting the text to the room remembers: the template's width and height and, once the
    // text was set smaller to fit, the template's font.
    int templateWidth = -1;
    int templateHeight = -1;
    std::optional<QFont> templateFont;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const LatinGlyphs& glyphs() const;
    // The width of the shown text `shown` when this control draws it glyph by glyph.
    std::optional<qreal> runWidth(const QString& shown) const;

    QString raw_;
    mutable std::optional<LatinGlyphs> glyphs_;
    mutable int glyphsDpi_ = 0;
};

// An editable drop-down list. Typing into its edit field leaves it without a selection until an
// item is chosen again, as a Windows combo box reports CB_ERR then.
class ComboControl : public QComboBox {
  public:
    explicit ComboControl(QWidget* parent, bool editable);
    int selection() const { return noSelection_ ? -1 : currentIndex(); }
    void select(int index);
    void reset();
    void chosen() { noSelection_ = false; }

  private:
    bool noSelection_ = false;
};

// A scroll bar that, like a Windows scroll bar control, never moves by itself: it reports what
// the user did with scroll codes and shows the position the program sets.
class ScrollBarControl : public QScrollBar {
  public:
    ScrollBarControl(Qt::Orientation orientation, QWidget* parent,
                     std::function<void(int code)> report);

    // What a position changes of the bar's look: a new position with the same look (the thumb on
    // the same pixels, the ends as they were) need not be shown.
    struct Look {
        QRect thumb;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The wheel asks for a line in its own direction, one per notch, wherever the thumb is.
    void wheelEvent(QWheelEvent* event) override;

  private:
    void actionTaken(int action);

    std::function<void(int code)> report_;
    int wheelRest_ = 0; // eighths of a degree turned towards the next notch
};

// The desktop style with the program's touches, over whatever style the desktop chose:
// - flat push buttons (BS_FLAT) look like buttons, not labels: a thin frame, a lighter face while
//   the pointer is over them, a darker one while pressed, and a ring inside the frame while they
//   have the focus and the keyboard has been used to move it;
// - a tap of Alt gives the menu bar the keyboard, as on Windows, whatever the desktop's habit.
class DesktopStyle : public QProxyStyle {
  public:
    explicit DesktopStyle(QStyle* base);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    using QProxyStyle::polish;
    void polish(QWidget* widget) override;

  private:
    // A scroll bar's groove, its slider and its arrow buttons, as last drawn: a page step moves
    // the slider and changes nothing else, so each is drawn again only when what it shows
    // changes.
    struct ScrollBarLook {
        QSize size;
        unsigned state = 0;
        unsigned active = 0;
        unsigned parts = 0;
        int orientation = 0;
        bool atMinimum = false;
        bool atMaximum = false;
        qreal scale = 1;
        qint64 palette = 0;
        bool operator==(const ScrollBarLook&) const = default;
    };
    struct ScrollBarPicture {
        ScrollBarLook look;
        QImage image;
    };
    const QImage& scrollBarPart(const QStyleOptionSlider& option, QStyle::SubControls parts,
                                const QRect& rect, ScrollBarPicture& cache,
                                const QWidget* widget) const;
    mutable ScrollBarPicture scrollBarBackground_;
    mutable ScrollBarPicture scrollBarSlider_;
    mutable ScrollBarPicture scrollBarButtons_;
};

// Puts the DesktopStyle over the application's style, once.
void useDesktopStyle();

// Operations on a control, by its kind; a control that has no such state ignores them.
// The templates' sizes suit the Windows dialog font, and the desktop's font is often wider. A
// static text, radio button or check box whose text does not fit grows to the right into free
// room, never over a control beside it nor past its window's edge, so that no word is cut off;
// with a text that fits it keeps its template width. A static lower than its lines need (the
// template's 8 units are a line of the Windows font, and many desktop fonts have deeper
// descenders) grows down into free room the same way. Called once the window's controls are all
// placed, and again whenever the text changes.
void fitTextWidth(QWidget* control);
// How many pixels the control's text still lacks where the control already reaches its window's
// edge; 0 when it fits or when a neighbour stops it.
int textShortfallAtEdge(const QWidget* control);

// Sets the text the Windows way (a static's tabs expanded) and fits the control to it.
void setControlText(QWidget* control, std::string_view text);
std::string controlText(QWidget* control);
int controlTextLimit(QWidget* control);
void checkControl(QWidget* control, bool checked);
bool isControlChecked(QWidget* control);
void comboReset(QWidget* control);
void comboAppend(QWidget* control, std::string_view text);
void comboSetSelection(QWidget* control, int index);
int comboSelection(QWidget* control);
std::vector<std::string> comboItems(QWidget* control);
void scrollSetRange(QWidget* control, int minimum, int maximum);
void scrollSetPosition(QWidget* control, int position);
int scrollPosition(QWidget* control);

} // namespace tess::platform::desktop
