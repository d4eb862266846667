#pragma once

#include "core/error_box.h"
#include "platform/message.h"
#include "platform/platform.h"
#include "tiles/palette.h"

namespace tess {

// What the exchange commands need from the running program: the platform for dialogs, boxes,
// cursors, the clipboard and the folders; the palette pictures are written in and read back to;
// and the window that owns the dialogs and boxes.
struct ExchangeContext {
    platform::Platform& platform;
    const Palette& palette;
    platform::WindowHandle owner = platform::noWindow;
};

// A failed exchange command's box, owned by the context's window.
inline void showError(const ExchangeContext& context, std::string_view text,
                      std::string_view caption)
{
    showErrorBox(context.platform, context.owner, text, caption);
}

} // namespace tess
