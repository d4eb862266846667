#pragma once

#include "exchange/exchange_context.h"
#include "tiles/picture.h"

#include <optional>

#include <string>

namespace tess {

// The save and open dialogs of the two commands.
platform::FileDialogRequest exportDialogRequest(platform::WindowHandle owner);
platform::FileDialogRequest importDialogRequest(platform::WindowHandle owner);

// The chosen name as written: when its last four characters, upper-cased, are not ".BMP",
// ".bmp" is appended (whatever the name's length).
std::string withBmpExtension(std::string name);

// Export: the save dialog, then the picture is written to the chosen name: a name ending in
// ".png" (any case) as an indexed PNG whose palette is the format's `colourCount` colours, any
// other as a 24-bit BMP (see withBmpExtension). Cancelling does nothing; a file that cannot be
// written is reported under "Export error:". True when a file was written.
bool exportCommand(ExchangeContext& context, const Picture& picture, int colourCount);

// Import: the open dialog, then the chosen file's picture, rows x columns in the colour count.
// A file that starts as a PNG does is read as one (see importPng: exactly the tile's size, an
// indexed file's indices kept); any other as a BMP (see importBmp). Cancelling gives nothing; a
// file that is not taken gives nothing and is reported under "Import error:".
std::optional<Picture> importCommand(ExchangeContext& context, std::int32_t rows,
                                     std::int32_t columns, int colourCount);

} // namespace tess
