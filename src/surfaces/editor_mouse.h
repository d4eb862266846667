#pragma once

#include "platform/message.h"
#include "surfaces/palette_panel.h"
#include "tiles/tile.h"

namespace tess {

// The colours of the two mouse buttons and the painting drags; part of the main window's state.
struct PaintingState {
    Colour leftColour = 0;
    Colour rightColour = 0;
    bool leftDragging = false;
    bool rightDragging = false;
};

// What the mouse reaches in the main window besides the tile view. Either object may be missing
// (its construction failed); the routing then leaves it alone.
struct EditorSurfaces {
    Tile* editor = nullptr;
    PalettePanel* panel = nullptr;
    PaintingState& painting;
    DrawTarget target;
};

enum class MouseRouting {
    Done,       // the editor or the panel took the message, or it was not theirs
    OfferToView // a left press that hit no editor cell: the tile view may select a tile there
};

// Mouse messages of the main window for the editor and the palette panel: a press on an editor
// cell starts a drag and paints the cell; a press elsewhere picks the swatch's colour (keeping
// the old one when no swatch was hit) and redraws that button's colour cell; moves paint while a
// drag is on, the left drag first; every release ends its drag, wherever it happens.
MouseRouting routeEditorMouse(EditorSurfaces surfaces, const platform::Message& message);

} // namespace tess
