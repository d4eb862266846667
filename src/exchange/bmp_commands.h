#pragma once

#include "exchange/exchange_context.h"
#include "tiles/tile.h"

#include <string>

namespace tess {

// The save and open dialogs of the two commands.
platform::FileDialogRequest exportDialogRequest(platform::WindowHandle owner);
platform::FileDialogRequest importDialogRequest(platform::WindowHandle owner);

// The chosen name as written: when its last four characters, upper-cased, are not ".BMP",
// ".bmp" is appended (whatever the name's length).
std::string withBmpExtension(std::string name);

// Export: the save dialog, then the tile is written to the chosen name. Cancelling does nothing;
// a file that cannot be written is reported under "Export error:". True when a file was written.
bool exportCommand(ExchangeContext& context, const Tile& tile);

// Import: the open dialog, then the picture is taken into the tile with the colour count and the
// tile is redrawn. A file that is not taken leaves the tile as it was and is reported under
// "Import error:". True when the tile changed.
bool importCommand(ExchangeContext& context, Tile& tile, int colourCount);

} // namespace tess
