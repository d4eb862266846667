#pragma once

#include "exchange/exchange_context.h"
#include "tiles/picture.h"

#include <optional>

namespace tess {

// Copy: writes the picture to the clipboard file and puts the file's path on the clipboard, with
// the wait cursor while the clipboard is set. Failures are reported under "Copy error:": running
// out of memory for the clipboard's text, a clipboard that does not take it, or a file that could
// not be written (then the clipboard is left alone). True when both steps succeeded.
bool copyToClipboard(ExchangeContext& context, const Picture& picture);

// Paste: the picture of the clipboard file, rows x columns in the colour count (as an import
// takes it). The clipboard itself is not consulted. When there is nothing to paste (nothing copied
// yet, or the file is not taken) the reason is shown under "Paste error:" and nothing comes back.
std::optional<Picture> pasteFromClipboard(ExchangeContext& context, std::int32_t rows,
                                          std::int32_t columns, int colourCount);

// Whether the Paste menu item is enabled: the clipboard holds text equal, byte for byte and in
// the same letter case, to the clipboard file's path (up to a terminating NUL).
bool pasteAvailable(platform::Platform& platform);

} // namespace tess
