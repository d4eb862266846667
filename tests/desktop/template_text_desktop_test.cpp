// Every text of the program's own dialogs can be read whole on the desktop's font.

#include "platform/qt/controls.h"
#include "resources/resources.h"

#include "qt/qt_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

namespace tess::test {
namespace {

class TemplateTextTest : public QtTest {};

TEST_F(TemplateTextTest, NoRadioButtonCheckBoxOrStaticTextOfADialogIsCutOff)
{
    // Six dialog templates are checked, each created and destroyed in turn.
    for (const int id : {101, 103, 107, 108, 111, 167}) {
        const platform::DialogTemplate* dialog = resources::dialogTemplate(id);
        ASSERT_NE(dialog, nullptr) << id;
        // No owner, and a procedure that returns 0 for every message, so nothing reacts while the
        // controls are measured.
        const platform::WindowHandle w = platform->createDialog(
            *dialog, platform::noWindow,
            [](platform::WindowHandle, const platform::Message&) { return 0; }, 0);
        // Only direct children of the client are measured.
        const QList<QWidget*> controls =
            platform->clientWidget(w)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls) {
            // For every other kind of control needed stays 0, so its check passes at once.
            int needed = 0;
            QString text;
            if (auto* label = dynamic_cast<platform::desktop::StaticControl*>(control)) {
                text = label->text();
                // Static text is split on newlines and its widest line must fit the control's
                // width.
                for (const QString& line : text.split(QLatin1Char('\n'))) {
                    needed = std::max(needed, label->fontMetrics().horizontalAdvance(line));
                }
            } else if (auto* button = dynamic_cast<QAbstractButton*>(control);
                       button != nullptr && (dynamic_cast<QRadioButton*>(control) != nullptr ||
                                             dynamic_cast<QCheckBox*>(control) != nullptr)) {
                text = button->text();
                // Radio buttons and check boxes are measured by their size hint, which includes
                // the indicator beside the text.
                needed = control->sizeHint().width();
            }
            EXPECT_LE(needed, control->width())
                << "dialog " << id << ": \"" << text.toStdString() << "\" is cut off";
        }
        platform->destroyWindow(w);
    }
}

} // namespace
} // namespace tess::test
