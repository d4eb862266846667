#pragma once

#include "platform/qt/desktop_window.h"
#include "platform/templates.h"

#include <QString>

namespace tess::platform::desktop {

// Makes the window of a dialog template: its frame from the template's style, a client area of
// the template's size in pixels and every control at its place, wired to report to `sink`.
// The window is not shown.
DesktopWindow* buildWindow(const DialogTemplate& dialog, QWidget* owner, MessageSink& sink,
                           WindowHandle handle);

// A title as Qt shows it: "[*]" in it is meant literally.
QString literalTitle(const QString& title);

} // namespace tess::platform::desktop
