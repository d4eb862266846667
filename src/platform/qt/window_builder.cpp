#include "platform/qt/window_builder.h"

#include "platform/qt/controls.h"
#include "platform/qt/picture_controls.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <vector>

namespace tess::platform::desktop {

namespace {

constexpr int editTextLimit = 30000; // an edit control's own limit until the program sets one

Qt::WindowFlags windowFlags(std::uint32_t style, bool owned)
{
    // Owned windows are dialogs of their owner: they stay above it and go with it.
    Qt::WindowFlags flags = owned ? Qt::Dialog : Qt::Window;
    if ((style & WindowStyle::Caption) == WindowStyle::Caption) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if ((style & WindowStyle::SysMenu) != 0) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if ((style & WindowStyle::MinimizeBox) != 0) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    return flags;
}

QRect placeOf(const ControlTemplate& c)
{
    return QRect(dialogUnitsToPixelsX(c.x), dialogUnitsToPixelsY(c.y),
                 dialogUnitsToPixelsX(c.width), dialogUnitsToPixelsY(c.height));
}

QWidget* makeButton(QAbstractButton* button, const ControlTemplate& c, MessageSink& sink,
                    WindowHandle handle)
{
    const int id = c.id;
    QObject::connect(button, &QAbstractButton::clicked, button, [&sink, handle, id] {
        sink.send(handle, Message::command(id, Notify::Clicked, id));
    });
    return button;
}

QWidget* makeCombo(const ControlTemplate& c, QWidget* parent, MessageSink& sink,
                   WindowHandle handle)
{
    // CBS_DROPDOWNLIST is both drop-down bits; a plain drop-down has an edit field.
    constexpr std::uint32_t dropDownList = 0x3;
    auto* combo = new ComboControl(parent, (c.style & dropDownList) != dropDownList);
    const int id = c.id;
    QObject::connect(combo, &QComboBox::activated, combo, [combo, &sink, handle, id](int) {
        combo->chosen();
        sink.send(handle, Message::command(id, Notify::SelectionChange, id));
    });
    return combo;
}

QWidget* makeControl(const ControlTemplate& c, QWidget* parent, MessageSink& sink,
                     WindowHandle handle)
{
    const QString text = toQString(c.text);
    switch (c.controlClass) {
    case ControlClass::Static: {
        auto* label = new StaticControl(parent);
        label->setRawText(text);
        return label;
    }
    case ControlClass::Button:
    case ControlClass::DefaultButton: {
        QPushButton* button = makePushButton(text, c.style, parent);
        button->setFlat((c.style & Style::Flat) != 0);
        button->setDefault(c.controlClass == ControlClass::DefaultButton);
        return makeButton(button, c, sink, handle);
    }
    case ControlClass::RadioButton:
        // Siblings of one parent: the radio buttons of a window form one group.
        return makeButton(new QRadioButton(text, parent), c, sink, handle);
    case ControlClass::GroupBox:
        return new QGroupBox(text, parent);
    case ControlClass::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(editTextLimit);
        edit->setText(text);
        return edit;
    }
    case ControlClass::ComboBox:
        return makeCombo(c, parent, sink, handle);
    case ControlClass::ScrollBar: {
        const Qt::Orientation orientation =
            (c.style & Style::VerticalBar) != 0 ? Qt::Vertical : Qt::Horizontal;
        const int id = c.id;
        return new ScrollBarControl(
            orientation, parent, [&sink, handle, id, orientation](int code) {
                sink.send(handle, orientation == Qt::Vertical ? Message::vscroll(code, id)
                                                              : Message::hscroll(code, id));
            });
    }
    case ControlClass::Icon:
        return new IconControl(c.icon, parent);
    }
    return nullptr;
}

void place(QWidget* widget, const ControlTemplate& c)
{
    QRect rect = placeOf(c);
    if (auto* combo = dynamic_cast<QComboBox*>(widget)) {
        // A combo box's template height is the height of its opened list; the field itself is
        // as high as the style makes it.
        const int field = combo->sizeHint().height();
        const int item = std::max(1, combo->fontMetrics().height());
        combo->setMaxVisibleItems(std::max(1, (rect.height() - field) / item));
        rect.setHeight(field);
    }
    widget->setGeometry(rect);
    if (dynamic_cast<StaticControl*>(widget) != nullptr) {
        widget->setFixedSize(rect.size()); // see setControlSize
    }
}

} // namespace

QString literalTitle(const QString& title)
{
    QString shown = title;
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return shown;
}

DesktopWindow* buildWindow(const DialogTemplate& dialog, QWidget* owner, MessageSink& sink,
                           WindowHandle handle)
{
    // A thick frame is a sizing border: the window may be made larger than its template.
    const bool resizable = (dialog.style & WindowStyle::ThickFrame) != 0;
    auto* window = new DesktopWindow(owner, windowFlags(dialog.style, owner != nullptr),
                                     dialogUnitsToPixelsX(dialog.width),
                                     dialogUnitsToPixelsY(dialog.height), resizable, sink, handle);
    window->setWindowTitle(literalTitle(toQString(dialog.caption)));
    if (dialog.fontSize > 0) {
        QFont font = QApplication::font();
        font.setPointSize(dialog.fontSize);
        window->setFont(font);
    }
    std::vector<QWidget*> placed;
    for (const auto& c : dialog.controls) {
        QWidget* widget = makeControl(c, window->client(), sink, handle);
        if (widget == nullptr) {
            continue;
        }
        place(widget, c);
        window->addControl(c.id, widget, (c.style & Style::TabStop) != 0);
        placed.push_back(widget);
    }
    // Texts are fitted once every control stands, so each knows its neighbours. A text that
    // reaches the window's edge and still lacks room widens the window by what it lacks.
    int shortfall = 0;
    for (QWidget* widget : placed) {
        fitTextWidth(widget);
        shortfall = std::max(shortfall, textShortfallAtEdge(widget));
    }
    if (shortfall > 0) {
        window->widenClient(shortfall);
        for (QWidget* widget : placed) {
            fitTextWidth(widget);
        }
    }
    return window;
}

} // namespace tess::platform::desktop
