#pragma once

#include "exchange/exchange_context.h"
#include "tiles/tile.h"

namespace tess {

// Copy: writes the tile to the clipboard file and puts the file's path on the clipboard, with
// the wait cursor while the clipboard is set. Failures are reported under "Copy error:": running
// out of memory for the clipboard's text, a clipboard that does not take it, or a file that could
// not be written (then the clipboard is left alone). True when both steps succeeded.
bool copyToClipboard(ExchangeContext& context, const Tile& tile);

// Cut: a copy, then every cell becomes palette entry 0 and is drawn. A failed copy leaves the
// tile as it was, so nothing is lost.
bool cutToClipboard(ExchangeContext& context, Tile& tile);

// Paste: takes the clipboard file into the tile with the colour count and redraws it. The
// clipboard itself is not consulted. When there is nothing to paste (nothing copied yet, or the
// file is not taken) the tile keeps its picture and the reason is shown under "Paste error:".
bool pasteFromClipboard(ExchangeContext& context, Tile& tile, int colourCount);

// Whether the Paste menu item is enabled: the clipboard holds text equal, byte for byte and in
// the same letter case, to the clipboard file's path (up to a terminating NUL).
bool pasteAvailable(platform::Platform& platform);

} // namespace tess
