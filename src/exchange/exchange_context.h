#pragma once

#include "core/error_box.h"
#include "platform/message.h"
#include "platform/platform.h"
#include "tiles/palette.h"
#include "tiles/pixel_cell.h"

namespace tess {

// What the exchange commands need from the running program: the platform for dialogs, boxes,
// cursors, the clipboard and the folders; the palette imports reduce to; the window that owns the
// dialogs and boxes; and the surface the edited tile is drawn on.
struct ExchangeContext {
    platform::Platform& platform;
    const Palette& palette;
    platform::WindowHandle owner = platform::noWindow;
    platform::Surface& surface;

    DrawTarget target() const { return {platform, surface}; }
};

// A failed exchange command's box, owned by the context's window.
inline void showError(const ExchangeContext& context, std::string_view text,
                      std::string_view caption)
{
    showErrorBox(context.platform, context.owner, text, caption);
}

} // namespace tess
