#pragma once

#include "platform/platform.h"

#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace tess::platform::desktop {

DialogResult runMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                           MessageButtons buttons, MessageIcon icon);

// The open or save dialog of a request: the chosen path, or nothing when the user cancelled.
std::optional<std::string> runFileDialog(QWidget* owner, const FileDialogRequest& request,
                                         bool save);

// The request's filters as QFileDialog name filters. A pattern lists the names of its extension
// in both cases ("*.BMP" also finds "x.bmp" on a case-sensitive file system) and "*.*" is every
// file, as on Windows.
QStringList nameFiltersOf(const std::vector<FileFilter>& filters);

} // namespace tess::platform::desktop
