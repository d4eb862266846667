// Feeds arbitrary bytes to the palette file readers, as every kind. A read gives 1 to 256
// colours or an error, never both; a kind the detection names by size alone always reads; and
// what was read, written in each kind that can be written, reads back as the same colours (CGRAM
// keeps 15 bits of each).
#include "tiles/palette_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const std::vector<tess::PaletteKind> detected = tess::paletteKindsOf(bytes);
    for (const tess::PaletteKind kind : tess::paletteKinds) {
        const tess::PaletteRead read = tess::readPalette(bytes, kind);
        if (read.ok() == read.colours.empty() || read.colours.size() > 256) {
            std::abort();
        }
        const bool isDetected = std::find(detected.begin(), detected.end(), kind) != detected.end();
        const bool bySize = kind == tess::PaletteKind::Act || kind == tess::PaletteKind::RawRgb ||
                            kind == tess::PaletteKind::Cgram;
        if (isDetected && bySize && !read.ok()) {
            std::abort();
        }
        if (!read.ok()) {
            continue;
        }
        for (const tess::PaletteKind written : tess::writablePaletteKinds()) {
            const tess::PaletteRead again =
                tess::readPalette(tess::writePalette(read.colours, written), written);
            std::vector<tess::Colour> expected = read.colours;
            if (written == tess::PaletteKind::Cgram) {
                for (tess::Colour& c : expected) {
                    c = tess::colourFromBgr555(tess::bgr555Of(c));
                }
            }
            if (!again.ok() || again.colours != expected) {
                std::abort();
            }
        }
    }
    return 0;
}
