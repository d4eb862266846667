#pragma once

#include "platform/platform.h"

#include <QRect>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace tess::platform::desktop {

// Boxes and file dialogs open with their frame centred over `anchor` (a frame on the screen), or
// on the primary screen without one. `parent` keeps them above the window they belong to.
DialogResult runMessageBox(QWidget* parent, const std::optional<QRect>& anchor,
                           std::string_view text, std::string_view caption, MessageButtons buttons,
                           MessageIcon icon, MessageDefault defaultButton = MessageDefault::First);

// The colour dialog, centred over `anchor`, opened on `initial`; nothing when cancelled.
std::optional<Colour> runColourDialog(QWidget* parent, const std::optional<QRect>& anchor,
                                      Colour initial);

// The open or save dialog of a request: the chosen path, or nothing when the user cancelled.
std::optional<std::string> runFileDialog(QWidget* parent, const std::optional<QRect>& anchor,
                                         const FileDialogRequest& request, bool save);

// The size a file dialog opens with: room for every column of its detail view, within the
// available area of the screen under `anchor`.
QSize fileDialogSize(QSize hint, const std::optional<QRect>& anchor);

// The request's filters as QFileDialog name filters. A pattern lists the names of its extension
// in both cases ("*.BMP" also finds "x.bmp" on a case-sensitive file system) and "*.*" is every
// file, as on Windows.
QStringList nameFiltersOf(const std::vector<FileFilter>& filters);

} // namespace tess::platform::desktop
