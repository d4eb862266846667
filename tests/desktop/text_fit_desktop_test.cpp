// Every text of every dialog and message box the program shows fits its control whole, on the
// desktop's font, at the desktop's own scale and at 150 %: no word cut off at the right, no
// descender cut off at the bottom, no box title cut short.

#include "platform/qt/controls.h"
#include "platform/qt/qt_platform.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include "qt/qt_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

namespace tess::test {
namespace {

namespace R = resources;

// Every box caption the program uses, and texts short enough to give the narrowest boxes.
const char* const boxCaptions[] = {
    "Copy error:",   "ERROR",           "Export error:",         "File load error:",
    "Go to error:",  "Help error:",     "Go to homepage error:", "Header selection to error:",
    "Import error:", "Notice:",         "Palette error:",        "Paste error:",
    "Palette kind:", "Registry error:", "Revert error:",         "Save as error:",
    "Save error:",   "Bytewrangler",
};
const char* const shortTexts[] = {"Invalid offset.", "rectangle failure"};

struct Desktop {
    const char* scale;  // QT_SCALE_FACTOR
    const char* family; // the desktop's font; empty: the default
    const char* name;
};

void PrintTo(const Desktop& desktop, std::ostream* out)
{
    *out << desktop.name;
}

// The program's dialogs on one desktop: a fresh application per test, as the scale is read when
// the application starts. Beside the default font, Nimbus Sans (URW's Helvetica, installed with
// Ghostscript's fonts) stands for the many desktop fonts whose descenders reach deeper than the
// Windows dialog font the templates were laid out for.
class TextFitDesktopTest : public ::testing::TestWithParam<Desktop> {
  protected:
    TextFitDesktopTest()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("QT_SCALE_FACTOR", GetParam().scale, 1);
        platform = std::make_unique<platform::QtPlatform>(argc, argv);
        const QString family = QString::fromUtf8(GetParam().family);
        if (!family.isEmpty()) {
            QApplication::setFont(QFont(family, QApplication::font().pointSize()));
        }
    }
    ~TextFitDesktopTest() override
    {
        platform.reset();
        ::unsetenv("QT_SCALE_FACTOR");
    }
    void SetUp() override
    {
        const QString family = QString::fromUtf8(GetParam().family);
        // A family installed from several foundries is listed once per foundry.
        const QStringList installed = QFontDatabase::families();
        if (!family.isEmpty() &&
            std::none_of(installed.begin(), installed.end(), [&family](const QString& f) {
                return f == family || f.startsWith(family + QStringLiteral(" ["));
            })) {
            GTEST_SKIP() << GetParam().family << " is not installed";
        }
    }

    char name[13] = "desktop_test";
    char* argv[2] = {name, nullptr};
    int argc = 1;
    std::unique_ptr<platform::QtPlatform> platform;
};

// The height a text of `lines` lines needs on `font`, from the top of its first line's ascent to
// the bottom of its last line's descent.
qreal textHeight(const QFont& font, int lines)
{
    const QFontMetricsF metrics(font);
    return metrics.ascent() + metrics.descent() + (lines - 1) * metrics.lineSpacing();
}

// What of a control's text does not fit it: empty when all does.
std::string shortfall(QWidget* control)
{
    const QFontMetricsF metrics(control->font());
    const auto tooNarrow = [&](qreal needed, int room) {
        return std::ceil(needed) > room
                   ? "too narrow by " + std::to_string(int(std::ceil(needed)) - room) + " px"
                   : std::string();
    };
    const auto tooLow = [&](qreal needed, int room) {
        return std::ceil(needed - 0.01) > room
                   ? "too low by " + std::to_string(int(std::ceil(needed - 0.01)) - room) + " px"
                   : std::string();
    };
    std::string problem;
    const auto add = [&problem](const std::string& what) {
        if (!what.empty()) {
            problem += (problem.empty() ? "" : ", ") + what;
        }
    };
    if (auto* label = dynamic_cast<platform::desktop::StaticControl*>(control)) {
        const QString text = label->text();
        if (text.isEmpty()) {
            return {};
        }
        const QStringList lines = text.split(QLatin1Char('\n'));
        qreal widest = 0;
        for (const QString& line : lines) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        const QRect room = label->contentsRect();
        add(tooNarrow(widest, room.width()));
        // A line with no room to grow into is drawn raised by what it lacks: then its letters'
        // ink above the baseline and the font's descent must fit.
        qreal needed = textHeight(label->font(), static_cast<int>(lines.size()));
        if (lines.size() == 1 && needed > room.height()) {
            needed = -metrics.tightBoundingRect(text).top() + metrics.descent();
        }
        add(tooLow(needed, room.height()));
    } else if (dynamic_cast<QRadioButton*>(control) != nullptr ||
               dynamic_cast<QCheckBox*>(control) != nullptr) {
        add(tooNarrow(control->sizeHint().width(), control->width()));
        add(tooLow(textHeight(control->font(), 1), control->height()));
    } else if (auto* button = dynamic_cast<QPushButton*>(control)) {
        if (!button->text().isEmpty()) {
            add(tooNarrow(metrics.horizontalAdvance(button->text()), button->width()));
            add(tooLow(textHeight(button->font(), 1), button->height() - 2));
        }
    } else if (auto* group = dynamic_cast<QGroupBox*>(control)) {
        add(tooNarrow(metrics.horizontalAdvance(group->title()), group->width()));
    } else if (dynamic_cast<QLineEdit*>(control) != nullptr ||
               dynamic_cast<QComboBox*>(control) != nullptr) {
        add(tooLow(textHeight(control->font(), 1), control->height() - 2));
    }
    return problem;
}

TEST_P(TextFitDesktopTest, EveryTextOfEveryDialogFitsItsControl)
{
    for (const int id : {R::mainDialogId, R::jumpDialogId, R::aboutDialogId,
                         R::headerLengthDialogId, R::canvasDialogId, R::paletteDialogId,
                         R::paletteFromFileDialogId, R::offsetModeDialogId}) {
        const platform::DialogTemplate* dialog = R::dialogTemplate(id);
        ASSERT_NE(dialog, nullptr) << id;
        const platform::WindowHandle w = platform->createDialog(
            *dialog, platform::noWindow,
            [](platform::WindowHandle, const platform::Message&) { return 0; }, 0);
        for (QWidget* control :
             platform->clientWidget(w)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            std::string text;
            if (auto* label = dynamic_cast<QLabel*>(control)) {
                text = label->text().toStdString();
            } else if (auto* button = dynamic_cast<QAbstractButton*>(control)) {
                text = button->text().toStdString();
            }
            const std::string problem = shortfall(control);
            EXPECT_TRUE(problem.empty())
                << "dialog " << id << ", " << control->metaObject()->className() << " \"" << text
                << "\": " << problem;
        }
        platform->destroyWindow(w);
    }
}

TEST_P(TextFitDesktopTest, EveryBoxIsWideEnoughForItsTitleAndShowsItsTextWhole)
{
    // A title bar holds the window's icon and three buttons beside the title, in a bold font.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetricsF title(titleFont);
    const int titleBarRoom = 4 * static_cast<int>(std::ceil(title.height() + 8));
    for (const char* caption : boxCaptions) {
        for (const char* text : shortTexts) {
            SCOPED_TRACE(std::string(caption) + " / " + text);
            int width = 0;
            int needed = 0;
            bool textWhole = false;
            whenModal<QMessageBox>([&](QMessageBox* box) {
                width = box->width();
                needed = static_cast<int>(std::ceil(title.horizontalAdvance(box->windowTitle()))) +
                         titleBarRoom;
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                textWhole = label != nullptr && label->text() == QString::fromUtf8(text) &&
                            label->sizeHint().width() <= label->width() &&
                            label->heightForWidth(label->width()) <= label->height();
                box->button(QMessageBox::Ok)->click();
            });
            platform->messageBox(platform::noWindow, text, caption, platform::MessageButtons::Ok,
                                 platform::MessageIcon::Error);
            EXPECT_GE(width, needed) << "the title is cut short";
            EXPECT_TRUE(textWhole);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, TextFitDesktopTest,
                         ::testing::Values(Desktop{"1", "", "DefaultFont"},
                                           Desktop{"1.5", "", "DefaultFontAt150Percent"},
                                           Desktop{"1", "Nimbus Sans", "NimbusSans"},
                                           Desktop{"1.5", "Nimbus Sans", "NimbusSansAt150Percent"}),
                         [](const ::testing::TestParamInfo<Desktop>& desktop) {
                             return std::string(desktop.param.name);
                         });

} // namespace
} // namespace tess::test
