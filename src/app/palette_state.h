#pragma once

#include "platform/geometry.h"
#include "platform/message.h"
#include "platform/surface.h"
#include "tiles/palette.h"
#include "tiles/palette_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tess {

// Where the loaded colours came from, as the preferences remember it for a file.
struct PaletteSource {
    enum class Kind { Default, File, Rom };
    Kind kind = Kind::Default;
    // File: the palette file's full path and the kind it was read as.
    std::string path;
    PaletteKind fileKind = PaletteKind::Jasc;
    // Rom: `count` BGR555 words at file offset `offset`, into the entries from `firstEntry` on.
    std::int64_t offset = 0;
    int count = 0;
    int firstEntry = 0;

    // Colours of this source are 15-bit: an edited colour is kept as the nearest 15-bit one.
    bool fifteenBit() const
    {
        return kind == Kind::Rom || (kind == Kind::File && fileKind == PaletteKind::Cgram);
    }
};

// The text a source is remembered as: "file:<kind>:<path>" or "rom:<offset>:<count>:<entry>";
// empty for the default palette.
std::string sourceText(const PaletteSource& source);
// The source a remembered text names; nothing when it names none.
std::optional<PaletteSource> sourceFromText(std::string_view text);

// Where the view over a file was: its tile size and format (the combos' selections), the
// view's first tile and the selected tile, as file offsets (whatever the zoom).
struct RememberedView {
    bool kept = false;
    std::int32_t tileSizeIndex = 0;
    std::int32_t formatIndex = 0;
    std::int32_t start = 0;
    std::int32_t selected = 0;
};

// The palette of one opened file, and its view, as the preferences keep them.
struct RememberedPalette {
    std::string file; // the opened file's full path
    PaletteSource source;
    PaletteChoice choice;
    // The remembered text of a source that names none (damaged, or out of every range): kept as
    // it is, so that opening the file can say why its palette is not shown.
    std::string damaged;
    RememberedView view;
};

// The loaded palette: all 256 entries, the part of it the current format shows, where it came
// from, and the Palette window.
struct PaletteState {
    static constexpr int rememberedLimit = 32; // files whose palette the preferences keep

    Palette entries; // always 256 entries once the program has started
    PaletteChoice choice;
    PaletteSource source;
    // The entry the Palette window's Enter and double-click edit (the last one clicked).
    int picked = 0;
    // The Palette window while it is shown, and where it was when last closed ((0, 0): none
    // saved; kept in the preferences as "PaletteX" and "PaletteY").
    bool windowShown = false;
    platform::WindowHandle window = platform::noWindow;
    platform::Surface* surface = nullptr;
    Rect windowRect{};
    // What the "Palette from File" dialog was left with, for the next time it opens.
    struct FromFileTexts {
        std::string offset;
        std::string count = "16";
    };
    FromFileTexts fromFile;
    // The files whose palette is remembered, the most recently used first.
    std::vector<RememberedPalette> remembered;
};

} // namespace tess
