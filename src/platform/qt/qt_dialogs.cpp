#include "platform/qt/qt_dialogs.h"

#include "platform/qt/qt_text.h"
#include "platform/qt/window_placement.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace tess::platform::desktop {

namespace {

// A dialog of Qt's that opens centred over its anchor: its size is final only once its own show
// event has run, so the place is set right after it, before the window is mapped.
template <class Dialog> class Centred : public Dialog {
  public:
    template <class... Args>
    explicit Centred(std::optional<QRect> anchor, Args&&... args)
        : Dialog(std::forward<Args>(args)...), anchor_(anchor)
    {
    }

  protected:
    void showEvent(QShowEvent* event) override
    {
        Dialog::showEvent(event);
        if (!event->spontaneous()) {
            const QSize frame = this->size().grownBy(expectedFrameMargins(this));
            placeFrame(this, centredFrame(frame, anchor_));
        }
    }

  private:
    std::optional<QRect> anchor_;
};

// The detail view's columns, wide enough for what they show: Qt sizes them for short US dates
// and type names, and a long date or type is cut off.
void widenColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>();
    if (view == nullptr || view->header() == nullptr) {
        return;
    }
    const QFontMetrics metrics(view->font());
    const int gap = metrics.horizontalAdvance(QStringLiteral("MM"));
    QHeaderView* header = view->header();
    const QString size = QStringLiteral("1023.9 KiB");
    const QString type = QStringLiteral("Plain Text Document");
    const QString date = QLocale::system().toString(
        QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
    const int widths[] = {metrics.horizontalAdvance(size), metrics.horizontalAdvance(type),
                          metrics.horizontalAdvance(date)};
    for (int section = 1; section <= 3 && section < header->count(); ++section) {
        const int wanted = widths[section - 1] + gap;
        if (header->sectionSize(section) < wanted) {
            header->resizeSection(section, wanted);
        }
    }
}

// A box is as wide as its text needs, and Qt leaves only some 50 pixels beside the title; the
// window manager's title bar also holds the window's icon and its buttons, and a short text
// ("Invalid offset.") leaves a caption such as "Go to error:" cut to "Go...r:". The box is made
// wide enough for the caption in a bold title font beside an icon and three buttons, each
// about a title bar's height square.
void keepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const int barHeight = static_cast<int>(std::ceil(metrics.height())) + 8;
    const int wanted = static_cast<int>(std::ceil(metrics.horizontalAdvance(box.windowTitle()))) +
                       4 * barHeight + 16;
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(std::max(0, wanted - margins.left() - margins.right()), 0,
                                  QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(DialogResult answer)
{
    switch (answer) {
    case DialogResult::Ok:
        break;
    case DialogResult::Cancel:
        return QMessageBox::Cancel;
    case DialogResult::Yes:
        return QMessageBox::Yes;
    case DialogResult::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QStringList patternsOf(const std::string& pattern)
{
    QStringList patterns;
    for (const QString& part : toQString(pattern).split(u';', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.isEmpty()) {
            continue;
        }
        if (p == QStringLiteral("*.*")) {
            patterns.push_back(QStringLiteral("*"));
            continue;
        }
        for (const QString& variant : {p, p.toUpper(), p.toLower()}) {
            if (!patterns.contains(variant)) {
                patterns.push_back(variant);
            }
        }
    }
    patterns.removeDuplicates();
    return patterns;
}

// The checks the Windows dialog makes before it gives a name back; false sends the user back.
bool acceptable(QWidget* dialog, const QString& path, const FileDialogRequest& request, bool save,
                const QString& caption)
{
    const qsizetype length = path.toUtf8().size();
    if (request.maxPathLength > 0 && length >= request.maxPathLength) {
        QMessageBox::warning(dialog, caption,
                             path + QStringLiteral("\nThe file name is too long: at most %1 "
                                                   "characters fit.")
                                        .arg(request.maxPathLength - 1));
        return false;
    }
    if (save || (request.flags & FileDialogFlag::CreatePrompt) == 0) {
        return true;
    }
    const QFileInfo info(path);
    if (info.exists()) {
        return true;
    }
    if (!info.dir().exists()) {
        QMessageBox::warning(dialog, caption,
                             path + QStringLiteral("\nThe folder does not exist.\n"
                                                   "Check the name and try again."));
        return false;
    }
    return QMessageBox::question(dialog, caption,
                                 path + QStringLiteral("\nThis file does not exist.\n"
                                                       "Do you want to create it?"),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

} // namespace

DialogResult runMessageBox(QWidget* parent, const std::optional<QRect>& anchor,
                           std::string_view text, std::string_view caption, MessageButtons buttons,
                           MessageIcon icon, MessageDefault defaultButton)
{
    Centred<QMessageBox> box(anchor, parent);
    box.setWindowTitle(toQString(caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(toQString(text));
    // A path or an offset in the text can be copied out.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setIcon(qtIcon(icon));
    QMessageBox::StandardButtons set;
    for (const DialogResult answer : messageBoxButtons(buttons)) {
        set |= qtButton(answer);
    }
    box.setStandardButtons(set);
    box.setDefaultButton(qtButton(defaultAnswer(buttons, defaultButton)));
    keepTitleWhole(box);
    box.exec();

    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return DialogResult::Ok;
    case QMessageBox::Cancel:
        return DialogResult::Cancel;
    case QMessageBox::Yes:
        return DialogResult::Yes;
    case QMessageBox::No:
        return DialogResult::No;
    default:
        break;
    }
    // Closed without a button: the answer that changes nothing.
    if (set.testFlag(QMessageBox::Cancel)) {
        return DialogResult::Cancel;
    }
    return set.testFlag(QMessageBox::No) ? DialogResult::No : DialogResult::Ok;
}

QStringList nameFiltersOf(const std::vector<FileFilter>& filters)
{
    QStringList list;
    for (const FileFilter& filter : filters) {
        const QStringList patterns = patternsOf(filter.pattern);
        if (patterns.isEmpty()) {
            continue;
        }
        const QString description =
            filter.description.empty() ? patterns.join(u' ') : toQString(filter.description);
        list.push_back(description + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return list;
}

QSize fileDialogSize(QSize hint, const std::optional<QRect>& anchor)
{
    // Room for a name column of some 40 characters beside size, type and date.
    QSize size = hint.expandedTo(QSize(860, 520));
    QScreen* screen = anchor ? QGuiApplication::screenAt(anchor->center()) : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        const QSize room = screen->availableGeometry().size() * 9 / 10;
        size = size.boundedTo(room).expandedTo(
            QSize(std::min(hint.width(), room.width()), std::min(hint.height(), room.height())));
    }
    return size;
}

std::optional<Colour> runColourDialog(QWidget* parent, const std::optional<QRect>& anchor,
                                      Colour initial)
{
    Centred<QColorDialog> dialog(anchor, parent);
    dialog.setWindowTitle(QStringLiteral("Colour"));
    dialog.setCurrentColor(QColor(redOf(initial), greenOf(initial), blueOf(initial)));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return rgb(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
               static_cast<std::uint8_t>(chosen.blue()));
}

std::optional<std::string> runFileDialog(QWidget* parent, const std::optional<QRect>& anchor,
                                         const FileDialogRequest& request, bool save)
{
    // Without a title of its own the dialog is called what the Windows one is.
    const QString caption = request.title.empty()
                                ? (save ? QStringLiteral("Save As") : QStringLiteral("Open"))
                                : toQString(request.title);
    Centred<QFileDialog> dialog(anchor, parent, caption);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Without a folder, the working folder: not the one Qt itself last visited, so that where a
    // dialog opens follows the program's one rule.
    dialog.setDirectory(request.startFolder.empty() ? QDir::currentPath()
                                                    : toQString(request.startFolder));
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(toQString(request.defaultExtension));
        if (save) {
            // The desktop's own dialog may ask about overwriting before the extension is added;
            // Qt's asks about the name that will be written.
            dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        }
    }
    const bool mustExist = !save && (request.flags & FileDialogFlag::FileMustExist) != 0;
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     !save || (request.flags & FileDialogFlag::OverwritePrompt) == 0);
    // The descriptions already name their patterns; the case variants need not show.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = nameFiltersOf(request.filters);
    if (!filters.isEmpty()) {
        // The request's filter behind each name filter (those without a pattern are left out).
        std::vector<int> requestIndex;
        for (std::size_t i = 0; i < request.filters.size(); ++i) {
            if (!patternsOf(request.filters[i].pattern).isEmpty()) {
                requestIndex.push_back(static_cast<int>(i));
            }
        }
        dialog.setNameFilters(filters);
        // The filter index counts from 1; 0 means the first.
        int index = request.filterIndex > 0 ? request.filterIndex - 1 : 0;
        index = index < filters.size() ? index : 0;
        dialog.selectNameFilter(filters.at(index));
        if (!request.defaultExtension.empty()) {
            // A typed name without an extension gets the chosen filter's.
            const auto follow = [&dialog, &request, requestIndex](int shown) {
                const int chosen = shown >= 0 && shown < static_cast<int>(requestIndex.size())
                                       ? requestIndex[static_cast<std::size_t>(shown)]
                                       : -1;
                dialog.setDefaultSuffix(toQString(extensionToAdd(request, chosen)));
            };
            follow(index);
            // The filter comes named as the list shows it: whole, or with its details hidden.
            QObject::connect(&dialog, &QFileDialog::filterSelected,
                             [&filters, follow](const QString& shown) {
                                 int found = -1;
                                 for (int i = 0; i < filters.size() && found < 0; ++i) {
                                     if (filters.at(i) == shown ||
                                         filters.at(i).startsWith(shown + QStringLiteral(" ("))) {
                                         found = i;
                                     }
                                 }
                                 follow(found);
                             });
        }
    }
    dialog.resize(fileDialogSize(dialog.sizeHint(), anchor));
    widenColumns(dialog);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty()) {
            return std::nullopt;
        }
        const QString path = chosen.front();
        if (acceptable(&dialog, path, request, save, caption)) {
            return toStdString(path);
        }
    }
}

} // namespace tess::platform::desktop
