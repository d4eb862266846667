#include "platform/qt/controls.h"

#include "platform/qt/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace tess::platform::desktop {

namespace {

// The panel of a flat button. The colours come from the palette, so that a dark desktop theme
// gets dark buttons; the face is mixed from the button colour and the highlight.
void drawFlatPanel(const QStyleOptionButton& option, QPainter& painter)
{
    const QPalette& palette = option.palette;
    const bool enabled = (option.state & QStyle::State_Enabled) != 0;
    const bool down = (option.state & (QStyle::State_Sunken | QStyle::State_On)) != 0;
    const bool hover = enabled && (option.state & QStyle::State_MouseOver) != 0;
    // As Windows hides focus rectangles until the keyboard is used, the ring shows once the
    // focus has moved by the keyboard in that window, not after a click.
    const bool focus = enabled && (option.state & QStyle::State_HasFocus) != 0 &&
                       (option.state & QStyle::State_KeyboardFocusChange) != 0;
    const QColor highlight = palette.color(QPalette::Highlight);
    const auto mix = [](const QColor& a, const QColor& b, int percentOfB) {
        const auto part = [percentOfB](int x, int y) {
            return (x * (100 - percentOfB) + y * percentOfB) / 100;
        };
        return QColor(part(a.red(), b.red()), part(a.green(), b.green()), part(a.blue(), b.blue()));
    };

    const QRect outer = option.rect.adjusted(0, 0, -1, -1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (down) {
        painter.fillRect(option.rect,
                         mix(palette.color(QPalette::Button), palette.color(QPalette::Dark), 45));
    } else if (hover) {
        painter.fillRect(option.rect, mix(palette.color(QPalette::Button), highlight, 20));
    }
    QColor frame = palette.color(QPalette::Dark);
    if (!enabled) {
        frame = palette.color(QPalette::Disabled, QPalette::Dark);
    } else if (down) {
        frame = palette.color(QPalette::Shadow);
    } else if (hover) {
        frame = highlight;
    }
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outer);
    if (focus && outer.width() > 4 && outer.height() > 4) {
        painter.setPen(highlight);
        painter.drawRect(outer.adjusted(2, 2, -2, -2));
    }
    painter.restore();
}

} // namespace

DesktopStyle::DesktopStyle(QStyle* base) : QProxyStyle(base) {}

const QImage& DesktopStyle::scrollBarPart(const QStyleOptionSlider& option,
                                          QStyle::SubControls parts, const QRect& rect,
                                          ScrollBarPicture& cache, const QWidget* widget) const
{
    // Everything the part's look depends on; the slider's position only matters for the arrows
    // Qt may show as unusable at either end.
    const qreal scale = widget != nullptr ? widget->devicePixelRatioF() : 1.0;
    const ScrollBarLook look{rect.size(),
                             static_cast<unsigned>(option.state),
                             static_cast<unsigned>(option.activeSubControls),
                             static_cast<unsigned>(parts),
                             static_cast<int>(option.orientation),
                             option.sliderValue == option.minimum,
                             option.sliderValue == option.maximum,
                             scale,
                             option.palette.cacheKey()};
    if (cache.look == look && !cache.image.isNull()) {
        return cache.image;
    }
    QImage image(rect.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(-rect.topLeft());
        QStyleOptionSlider part = option;
        part.subControls = parts;
        QProxyStyle::drawComplexControl(CC_ScrollBar, &part, &painter, widget);
    }
    // A picture the style covered whole goes onto the window as a plain copy, with nothing to
    // blend: its pixels, alpha and all, are what an opaque image holds.
    const auto opaque = [&image] {
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (!std::all_of(row, row + image.width(), [](QRgb p) { return qAlpha(p) == 255; })) {
                return false;
            }
        }
        return true;
    };
    if (opaque()) {
        image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    cache = ScrollBarPicture{look, std::move(image)};
    return cache.image;
}

void DesktopStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr || painter->device() == nullptr ||
        option->rect.isEmpty()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The tall scroll bar is repainted at every page step, where only its slider moved: its
    // groove, slider and arrow buttons are kept as pictures, drawn again only when their look
    // changes, and put on the window in the style's order: groove, slider, buttons.
    const QRect all = option->rect;
    // Qt's raster engine shares a copy of more than about a hundred rows out to a pool of
    // threads; waking them costs more than the copy itself. Pictures go onto the window in bands
    // of fewer rows, so every copy stays on this thread.
    const auto put = [painter](const QRect& target, const QImage& image, QPoint from) {
        constexpr int bandRows = 64;
        const qreal scale = image.devicePixelRatio();
        for (int top = 0; top < target.height(); top += bandRows) {
            const int rows = std::min(bandRows, target.height() - top);
            painter->drawImage(QRectF(target.left(), target.top() + top, target.width(), rows),
                               image,
                               QRectF(from.x() * scale, (from.y() + top) * scale,
                                      target.width() * scale, rows * scale));
        }
    };
    const QStyle::SubControls buttons =
        bar->subControls & (SC_ScrollBarAddLine | SC_ScrollBarSubLine);
    put(all,
        scrollBarPart(*bar, bar->subControls & ~(SC_ScrollBarSlider | buttons), all,
                      scrollBarBackground_, widget),
        {0, 0});
    // The style draws outlines a little beyond a part's own rectangle.
    constexpr int outline = 4;
    const auto around = [&](SubControl part) {
        return subControlRect(CC_ScrollBar, bar, part, widget)
            .adjusted(-outline, -outline, outline, outline)
            .intersected(all);
    };
    const QRect slider = around(SC_ScrollBarSlider);
    if ((bar->subControls & SC_ScrollBarSlider) != 0 && !slider.isEmpty()) {
        put(slider, scrollBarPart(*bar, SC_ScrollBarSlider, slider, scrollBarSlider_, widget),
            {0, 0});
    }
    if (buttons != 0) {
        const QImage& ends = scrollBarPart(*bar, buttons, all, scrollBarButtons_, widget);
        for (const SubControl button : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
            const QRect end = around(button);
            if ((buttons & button) != 0 && !end.isEmpty()) {
                put(end, ends, end.topLeft() - all.topLeft());
            }
        }
    }
}

void DesktopStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    if (element == CE_PushButtonBevel) {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button != nullptr && (button->features & QStyleOptionButton::Flat) != 0) {
            drawFlatPanel(*button, *painter);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int DesktopStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_MenuBar_AltKeyNavigation) {
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void DesktopStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QPushButton*>(widget) != nullptr) {
        widget->setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes
    }
}

void useDesktopStyle()
{
    if (dynamic_cast<DesktopStyle*>(QApplication::style()) != nullptr) {
        return;
    }
    // A fresh copy of the chosen style stands under ours; the application deletes its own.
    QApplication::setStyle(new DesktopStyle(QStyleFactory::create(QApplication::style()->name())));
}

StaticControl::StaticControl(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void StaticControl::setRawText(const QString& text)
{
    raw_ = text;
    setText(expandTabs(text));
}

const LatinGlyphs& StaticControl::glyphs() const
{
    // The glyphs of the font at the screen's resolution, as a painter on the control uses it.
    const int dpi = logicalDpiY();
    if (!glyphs_ || glyphs_->font() != font() || glyphsDpi_ != dpi) {
        glyphs_.emplace(font(), QFont(font(), this));
        glyphsDpi_ = dpi;
    }
    return *glyphs_;
}

std::optional<qreal> StaticControl::glyphWidth(const QString& line) const
{
    const LatinGlyphs& g = glyphs();
    if (line.contains(QLatin1Char('&')) || !g.drawable(line)) {
        return std::nullopt;
    }
    return g.width(line);
}

std::optional<qreal> StaticControl::runWidth(const QString& shown) const
{
    const bool plain = isEnabled() && frameWidth() == 0 && margin() == 0 && indent() <= 0 &&
                       alignment() == (Qt::AlignLeft | Qt::AlignTop) &&
                       layoutDirection() == Qt::LeftToRight && !shown.isEmpty() &&
                       !shown.contains(QLatin1Char('\n'));
    const std::optional<qreal> width = plain ? glyphWidth(shown) : std::nullopt;
    if (!width || *width > contentsRect().width()) {
        return std::nullopt;
    }
    return width;
}

QRect StaticControl::changedSince(const QString& before, const QFont& fontBefore) const
{
    const QString& now = text();
    if (font() != fontBefore) {
        return rect();
    }
    if (now == before) {
        return {};
    }
    if (!runWidth(before) || !runWidth(now)) {
        return rect();
    }
    // Both are drawn glyph by glyph, each glyph where the advances before it end. A glyph with
    // the same character at the same place looks as it did, so only the glyphs from the first
    // that differs to the last that differs or moved are drawn anew, with what their ink may
    // reach beyond their advance.
    const LatinGlyphs& g = glyphs();
    const qreal start = contentsRect().left();
    const std::vector<qreal> xBefore = g.places(before, start);
    const std::vector<qreal> xNow = g.places(now, start);
    qsizetype first = 0;
    while (first < before.size() && first < now.size() && before[first] == now[first]) {
        ++first;
    }
    qsizetype endBefore = before.size();
    qsizetype endNow = now.size();
    while (endBefore > first && endNow > first && before[endBefore - 1] == now[endNow - 1] &&
           xBefore[static_cast<std::size_t>(endBefore) - 1] ==
               xNow[static_cast<std::size_t>(endNow) - 1]) {
        --endBefore;
        --endNow;
    }
    const auto at = [](const std::vector<qreal>& x, qsizetype k) {
        return x[static_cast<std::size_t>(k)];
    };
    const qreal from = std::min(at(xBefore, first), at(xNow, first)) - g.reach();
    const qreal to = std::max(at(xBefore, endBefore), at(xNow, endNow)) + g.reach();
    // A pixel more each side for the glyphs' placement within their pixel.
    return QRect(QPoint(static_cast<int>(std::floor(from)) - 1, 0),
                 QPoint(static_cast<int>(std::ceil(to)) + 1, height() - 1))
        .intersected(rect());
}

void StaticControl::paintEvent(QPaintEvent* event)
{
    const QString& shown = text();
    if (!runWidth(shown)) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect room = contentsRect();
    const LatinGlyphs& g = glyphs();
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), 0));
    // Only the glyphs that may reach into the part repainted, a pixel more each side for their
    // placement within their pixel.
    const QRect part = event->rect();
    const qreal baseline =
        std::min(room.top() + g.ascent(), room.top() + room.height() - g.descent());
    painter.drawGlyphRun(QPointF(0, 0), g.run(shown, QPointF(room.left(), baseline),
                                              part.left() - 1, part.right() + 2));
}

QString StaticControl::expandTabs(const QString& text)
{
    if (!text.contains(QLatin1Char('\t'))) {
        return text; // shared, not copied
    }
    constexpr int tabStop = 8;
    QString shown;
    int column = 0;
    for (const QChar c : text) {
        if (c == u'\t') {
            const int blanks = tabStop - column % tabStop;
            shown.append(QString(blanks, u' '));
            column += blanks;
        } else {
            shown.append(c);
            column = (c == u'\n') ? 0 : column + 1;
        }
    }
    return shown;
}

ComboControl::ComboControl(QWidget* parent, bool editable) : QComboBox(parent)
{
    setEditable(editable);
    if (editable) {
        // The list is the program's: typing never adds to it and never completes from it.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { noSelection_ = true; });
    }
}

void ComboControl::select(int index)
{
    if (index >= 0 && index < count()) {
        setCurrentIndex(index);
    } else {
        setCurrentIndex(-1);
        if (isEditable()) {
            clearEditText();
        }
    }
    noSelection_ = false;
}

void ComboControl::reset()
{
    clear();
    if (isEditable()) {
        clearEditText();
    }
    noSelection_ = false;
}

ScrollBarControl::ScrollBarControl(Qt::Orientation orientation, QWidget* parent,
                                   std::function<void(int code)> report)
    : QScrollBar(orientation, parent), report_(std::move(report))
{
    // The thumb follows a drag, but the position changes only when the program sets it.
    setTracking(false);
    setRange(0, 100);
    setPageStep(1);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QAbstractSlider::actionTriggered, this,
            [this](int action) { actionTaken(action); });
    connect(this, &QAbstractSlider::sliderMoved, this,
            [this](int) { report_(ScrollCode::ThumbTrack); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        setSliderPosition(value());
        report_(ScrollCode::ThumbPosition);
    });
}

void ScrollBarControl::actionTaken(int action)
{
    int code = -1;
    switch (action) {
    case SliderSingleStepAdd:
        code = ScrollCode::LineDown;
        break;
    case SliderSingleStepSub:
        code = ScrollCode::LineUp;
        break;
    case SliderPageStepAdd:
        code = ScrollCode::PageDown;
        break;
    case SliderPageStepSub:
        code = ScrollCode::PageUp;
        break;
    case SliderToMinimum:
        code = ScrollCode::Top;
        break;
    case SliderToMaximum:
        code = ScrollCode::Bottom;
        break;
    default: // a move is a drag's, reported as it goes; the wheel has its own handler
        return;
    }
    // Undo the step Qt has already taken; the program answers with the position it wants.
    setSliderPosition(value());
    report_(code);
}

void ScrollBarControl::wheelEvent(QWheelEvent* event)
{
    // The direction comes from the wheel, not from where Qt would put the thumb: at the end of
    // the range its clipped place is the current one and tells nothing.
    constexpr int notch = 120;
    const QPoint delta = event->angleDelta();
    int turned = std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
    if (event->inverted()) {
        turned = -turned;
    }
    if ((turned > 0 && wheelRest_ < 0) || (turned < 0 && wheelRest_ > 0)) {
        wheelRest_ = 0; // the wheel turned back
    }
    wheelRest_ += turned;
    event->accept();
    while (std::abs(wheelRest_) >= notch) {
        const bool up = wheelRest_ > 0;
        wheelRest_ += up ? -notch : notch;
        report_(up ? ScrollCode::LineUp : ScrollCode::LineDown);
    }
}

ScrollBarControl::Look ScrollBarControl::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

void ScrollBarControl::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        report_(ScrollCode::EndScroll);
    }
}

namespace {

// The width the control's text needs on one line, or 0 for a control that is not fitted.
int neededTextWidth(const QWidget* control)
{
    if (const auto* label = dynamic_cast<const StaticControl*>(control)) {
        if (label->text().isEmpty()) {
            return 0;
        }
        int widest = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n'))) {
            const std::optional<qreal> drawn = label->glyphWidth(line);
            widest = std::max(widest, drawn ? static_cast<int>(std::ceil(*drawn))
                                            : label->fontMetrics().horizontalAdvance(line));
        }
        const QMargins m = label->contentsMargins();
        return widest + m.left() + m.right() + 2 * label->margin() + 1;
    }
    if (dynamic_cast<const QRadioButton*>(control) != nullptr ||
        dynamic_cast<const QCheckBox*>(control) != nullptr) {
        return control->sizeHint().width();
    }
    return 0;
}

// A width the label's text surely stays within, found from each character's own advance without
// shaping the text (shaping is what makes measuring slow, and the status line changes at every
// step): kerning may bring two letters a little closer or further apart, so each character is
// given a pixel more. Nothing for text that needs shaping to be measured at all (characters
// beyond Latin-1, whose glyphs may come from another font, joined or combined).
std::optional<int> textWidthBound(const QWidget* control)
{
    const auto* label = dynamic_cast<const StaticControl*>(control);
    if (label == nullptr) {
        return std::nullopt;
    }
    const QString& text = label->text();
    // A single line drawn glyph by glyph has its exact width.
    const std::optional<qreal> drawn =
        text.contains(QLatin1Char('\n')) ? std::nullopt : label->glyphWidth(text);
    int widest = drawn ? static_cast<int>(std::ceil(*drawn)) : 0;
    if (!drawn) {
        const QFontMetrics metrics = label->fontMetrics();
        int line = 0;
        for (const QChar c : text) {
            if (c.unicode() > 0xFF) {
                return std::nullopt;
            }
            line = c == QLatin1Char('\n') ? 0 : line + metrics.horizontalAdvance(c) + 1;
            widest = std::max(widest, line);
        }
    }
    const QMargins m = label->contentsMargins();
    return widest + m.left() + m.right() + 2 * label->margin() + 1;
}

// A static keeps a fixed size, as a control of the template does, so that a new text never asks
// its window to lay its children out again (an event posted at every status line); the fitting
// below sets that size.
void setControlSize(QWidget* control, int width, int height)
{
    if (dynamic_cast<StaticControl*>(control) != nullptr) {
        control->setFixedSize(width, height);
    } else {
        control->resize(width, height);
    }
}

} // namespace

namespace {

// The height a static's lines need: the first line's ascent, the others' line spacing and the
// last line's descent, with the control's margins.
int neededTextHeight(const StaticControl& label)
{
    const QString& text = label.text();
    if (text.isEmpty()) {
        return 0;
    }
    const QFontMetricsF metrics(label.font());
    const auto lines = static_cast<int>(text.count(QLatin1Char('\n')));
    const QMargins m = label.contentsMargins();
    return static_cast<int>(std::ceil(metrics.ascent() + metrics.descent() +
                                      lines * metrics.lineSpacing() - 0.01)) +
           m.top() + m.bottom() + 2 * label.margin();
}

// A static as high as its lines need, down to the nearest control below it on the same columns
// or the window's edge; never lower than its template.
void fitTextHeight(StaticControl& label)
{
    const QWidget* parent = label.parentWidget();
    if (label.templateHeight < 0) {
        label.templateHeight = label.height();
    }
    const int needed = neededTextHeight(label);
    const QRect own = label.geometry();
    if (needed <= label.templateHeight) {
        if (own.height() != label.templateHeight) {
            label.setFixedSize(own.width(), label.templateHeight);
        }
        return;
    }
    int limit = parent->height();
    for (QObject* child : parent->children()) {
        auto* other = qobject_cast<QWidget*>(child);
        if (other == nullptr || other == &label || other->isWindow()) {
            continue;
        }
        const QRect g = other->geometry();
        const bool sameColumns = g.left() <= own.right() && own.left() <= g.right();
        if (sameColumns && g.top() > own.top()) {
            limit = std::min(limit, g.top());
        }
    }
    const int height = std::max(label.templateHeight, std::min(needed, limit - own.top()));
    if (height != own.height()) {
        label.setFixedSize(own.width(), height);
    }
}

void fitWidth(QWidget* control);

} // namespace

void fitTextWidth(QWidget* control)
{
    fitWidth(control);
    if (auto* label = dynamic_cast<StaticControl*>(control);
        label != nullptr && label->parentWidget() != nullptr) {
        fitTextHeight(*label);
    }
}

namespace {

void fitWidth(QWidget* control)
{
    QWidget* parent = control != nullptr ? control->parentWidget() : nullptr;
    if (parent == nullptr) {
        return;
    }
    auto* label = dynamic_cast<StaticControl*>(control);
    int templateWidth = 0;
    if (label != nullptr) {
        if (label->templateWidth < 0) {
            label->templateWidth = control->width();
        }
        templateWidth = label->templateWidth;
        // A label shrunk to fit an earlier text starts again from its own font.
        if (label->templateFont) {
            control->setFont(*label->templateFont);
        }
    } else {
        static const char* const templateWidthKey = "templateWidth";
        const QVariant stored = control->property(templateWidthKey);
        templateWidth = stored.isValid() ? stored.toInt() : control->width();
        if (!stored.isValid()) {
            control->setProperty(templateWidthKey, templateWidth);
        }
    }
    const QRect own = control->geometry();
    if (const std::optional<int> bound = textWidthBound(control);
        bound && *bound <= templateWidth) {
        setControlSize(control, templateWidth, own.height());
        return;
    }
    const int needed = neededTextWidth(control);
    if (needed <= templateWidth) {
        setControlSize(control, templateWidth, own.height());
        return;
    }
    // The room: up to the nearest control that starts to the right on the same lines, or the
    // window's edge.
    int limit = parent->width();
    for (QObject* child : parent->children()) {
        auto* other = qobject_cast<QWidget*>(child);
        if (other == nullptr || other == control || other->isWindow()) {
            continue;
        }
        const QRect g = other->geometry();
        const bool sameLines = g.top() <= own.bottom() && own.top() <= g.bottom();
        if (sameLines && g.left() > own.left()) {
            limit = std::min(limit, g.left());
        }
    }
    const int width = std::max(templateWidth, std::min(needed, limit - own.left()));
    setControlSize(control, width, own.height());
    // A label with a neighbour in the way and still too little room is set a little smaller,
    // down to three quarters of its size, so that it reads whole rather than cut.
    if (needed > width && label != nullptr) {
        const QFont original = control->font();
        label->templateFont = original;
        QFont smaller = original;
        for (qreal scale = 0.95; scale >= 0.75 && neededTextWidth(control) > width; scale -= 0.05) {
            if (original.pointSizeF() > 0) {
                smaller.setPointSizeF(original.pointSizeF() * scale);
            } else {
                smaller.setPixelSize(std::max(1, static_cast<int>(original.pixelSize() * scale)));
            }
            control->setFont(smaller);
        }
    }
}

} // namespace

int textShortfallAtEdge(const QWidget* control)
{
    const QWidget* parent = control != nullptr ? control->parentWidget() : nullptr;
    if (parent == nullptr || control->geometry().right() + 1 < parent->width()) {
        return 0;
    }
    return std::max(0, neededTextWidth(control) - control->width());
}

void setControlText(QWidget* control, std::string_view text)
{
    const QString qtext = toQString(text);
    if (auto* label = dynamic_cast<StaticControl*>(control)) {
        label->setRawText(qtext);
    } else if (auto* combo = dynamic_cast<ComboControl*>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(qtext);
        }
    } else if (auto* button = dynamic_cast<QAbstractButton*>(control)) {
        button->setText(qtext);
    } else if (auto* group = dynamic_cast<QGroupBox*>(control)) {
        group->setTitle(qtext);
    } else if (auto* edit = dynamic_cast<QLineEdit*>(control)) {
        edit->setText(qtext);
    }
    fitTextWidth(control);
}

std::string controlText(QWidget* control)
{
    if (auto* label = dynamic_cast<StaticControl*>(control)) {
        return toStdString(label->rawText());
    }
    if (auto* combo = dynamic_cast<ComboControl*>(control)) {
        return toStdString(combo->currentText());
    }
    if (auto* button = dynamic_cast<QAbstractButton*>(control)) {
        return toStdString(button->text());
    }
    if (auto* group = dynamic_cast<QGroupBox*>(control)) {
        return toStdString(group->title());
    }
    if (auto* edit = dynamic_cast<QLineEdit*>(control)) {
        return toStdString(edit->text());
    }
    return {};
}

int controlTextLimit(QWidget* control)
{
    if (auto* edit = dynamic_cast<QLineEdit*>(control)) {
        return edit->maxLength();
    }
    if (auto* combo = dynamic_cast<ComboControl*>(control); combo && combo->lineEdit()) {
        return combo->lineEdit()->maxLength();
    }
    return 0;
}

void checkControl(QWidget* control, bool checked)
{
    auto* button = dynamic_cast<QAbstractButton*>(control);
    if (button == nullptr || !button->isCheckable()) {
        return;
    }
    if (checked) {
        button->setChecked(true);
        return;
    }
    // Qt refuses to clear the checked button of a group; a program may.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}

bool isControlChecked(QWidget* control)
{
    auto* button = dynamic_cast<QAbstractButton*>(control);
    return button != nullptr && button->isChecked();
}

void comboReset(QWidget* control)
{
    if (auto* combo = dynamic_cast<ComboControl*>(control)) {
        combo->reset();
    }
}

void comboAppend(QWidget* control, std::string_view text)
{
    if (auto* combo = dynamic_cast<ComboControl*>(control)) {
        const bool wasEmpty = combo->count() == 0;
        combo->addItem(toQString(text));
        if (wasEmpty) {
            // A combo box has no selection until the program makes one.
            combo->select(-1);
        }
    }
}

void comboSetSelection(QWidget* control, int index)
{
    if (auto* combo = dynamic_cast<ComboControl*>(control)) {
        combo->select(index);
    }
}

int comboSelection(QWidget* control)
{
    auto* combo = dynamic_cast<ComboControl*>(control);
    return combo != nullptr ? combo->selection() : -1;
}

std::vector<std::string> comboItems(QWidget* control)
{
    std::vector<std::string> items;
    if (auto* combo = dynamic_cast<ComboControl*>(control)) {
        for (int i = 0; i < combo->count(); ++i) {
            items.push_back(toStdString(combo->itemText(i)));
        }
    }
    return items;
}

void scrollSetRange(QWidget* control, int minimum, int maximum)
{
    if (auto* bar = dynamic_cast<QScrollBar*>(control)) {
        bar->setRange(minimum, maximum);
    }
}

void scrollSetPosition(QWidget* control, int position)
{
    if (auto* bar = dynamic_cast<QScrollBar*>(control)) {
        bar->setValue(position);
    }
}

int scrollPosition(QWidget* control)
{
    auto* bar = dynamic_cast<QScrollBar*>(control);
    return bar != nullptr ? bar->value() : 0;
}

} // namespace tess::platform::desktop
