#pragma once

#include "exchange/exchange_context.h"
#include "tiles/picture.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tess {

// Copy: writes the picture to the clipboard file and puts the file's path on the clipboard, and
// beside it the picture as an indexed PNG in the format's `colourCount` colours (as Export writes
// it) for other programs, with the wait cursor while the clipboard is set. Failures are reported
// under "Copy error:": running out of memory for the clipboard's text or picture, a clipboard
// that does not take them, or a file that could not be written (then the clipboard is left
// alone). True when every step succeeded.
bool copyToClipboard(ExchangeContext& context, const Picture& picture, int colourCount);

// What Paste brings: the picture, or nothing, and how many of another program's pixels had a
// colour the format lacks and took the nearest one instead.
struct Pasted {
    std::optional<Picture> picture;
    std::int32_t mappedPixels = 0;
};

// Paste: rows x columns in the colour count. When the clipboard holds a picture and no path of
// ours, the picture of another program: exactly the tile's size, opaque, every colour the nearest
// of the format's. Otherwise the picture of the clipboard file, as an import takes it. When there
// is nothing to paste (nothing copied yet, or the picture or file is not taken) the reason is
// shown under "Paste error:" and no picture comes back.
Pasted pasteFromClipboard(ExchangeContext& context, std::int32_t rows, std::int32_t columns,
                          int colourCount);

// The status line's note after a paste that mapped `mappedPixels` pixels to the nearest
// colours; empty when none was.
std::string mappedPixelsNote(std::int32_t mappedPixels);

// Whether the Paste menu item is enabled: the clipboard holds text equal, byte for byte and in
// the same letter case, to the clipboard file's path (up to a terminating NUL), or a picture.
bool pasteAvailable(platform::Platform& platform);

} // namespace tess
