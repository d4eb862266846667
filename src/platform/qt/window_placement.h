#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace tess::platform::desktop {

// Window places are frame places, as Windows gives and takes them: the top-left corner of the
// frame the window manager draws around a window, title bar included.

// The frame around a top-level widget: as the window manager drew it once the widget is shown
// with one, else as it drew another shown window of the program, else none.
QMargins expectedFrameMargins(const QWidget* window);

// The top-left corner for a frame of `size` centred over `anchor` (a frame on the screen) and kept
// inside the available area of the anchor's screen; centred on the primary screen without one.
QPoint centredFrame(QSize size, const std::optional<QRect>& anchor);

// `frame`'s top-left corner when the user can reach its title bar there (a point of its top edge
// lies on a screen); otherwise the place centred on the primary screen, as after a monitor that
// held the window was unplugged.
QPoint reachableFrame(const QRect& frame);

// Moves a top-level widget so that its frame's top-left corner lands at `topLeft`. Before the
// window exists the window manager is asked to put the frame there; afterwards the client goes
// where the frame, as known or expected, puts it.
void placeFrame(QWidget* window, QPoint topLeft);

} // namespace tess::platform::desktop
