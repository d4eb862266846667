#pragma once

#include "platform/templates.h"

#include <QLabel>
#include <QPushButton>

namespace tess::platform::desktop {

// An icon control: the template's icon at the natural size of a dialog icon (32 x 32, or the
// nearest size the icon has). The picture keeps the icon's transparency.
class IconControl : public QLabel {
    Q_OBJECT

  public:
    IconControl(const IconResource* icon, QWidget* parent);
    // The identifier of the icon shown, 0 for none.
    int iconId() const { return iconId_; }

  private:
    int iconId_ = 0;
};

// A push button whose text starts at its left edge (BS_LEFT) instead of its middle; the frame
// and the flat look are the button's own.
class LeftTextButton : public QPushButton {
    Q_OBJECT

  public:
    LeftTextButton(const QString& text, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button for a template's style: left-aligned text when it asks for it.
QPushButton* makePushButton(const QString& text, std::uint32_t style, QWidget* parent);

} // namespace tess::platform::desktop
