#pragma once

#include "platform/message.h"
#include "surfaces/palette_panel.h"
#include "tiles/tile.h"

#include <cstdint>

namespace tess {

// The palette indices of the two mouse buttons and the painting drags; part of the main window's
// state.
struct PaintingState {
    std::uint8_t leftIndex = 0;
    std::uint8_t rightIndex = 1;
    bool leftDragging = false;
    bool rightDragging = false;

    bool dragging() const { return leftDragging || rightDragging; }
};

// What the mouse reaches in the main window besides the tile view. Either object may be missing
// (its construction failed); the routing then leaves it alone. The editor is only read: painting
// is handed back to the caller, which owns the editor's picture.
struct EditorSurfaces {
    const Tile* editor = nullptr;
    PalettePanel* panel = nullptr;
    PaintingState& painting;
    DrawTarget target;
};

// What a mouse message asks of the main window.
struct MouseOutcome {
    enum class Routing {
        Done,       // the editor or the panel took the message, or it was not theirs
        OfferToView // a left press that hit no editor cell: the tile view may select a tile there
    };
    Routing routing = Routing::Done;
    // An editor pixel to paint with an index, when `paint` is set.
    bool paint = false;
    Tile::CellPosition cell;
    std::uint8_t index = 0;
};

// Mouse messages of the main window for the editor and the palette panel: a press on an editor
// cell starts a drag and paints the cell; a press elsewhere picks the swatch's index (keeping the
// old one when no swatch was hit) and redraws that button's colour cell; moves paint while a drag
// is on, the left drag first; every release ends its drag, wherever it happens.
MouseOutcome routeEditorMouse(EditorSurfaces surfaces, const platform::Message& message);

} // namespace tess
