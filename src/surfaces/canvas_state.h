#pragma once

#include "platform/geometry.h"
#include "platform/message.h"
#include "platform/surface.h"
#include "surfaces/tile_view.h"

#include <cstdint>

namespace tess {

// What the program keeps of the Layout Canvas window between its openings: whether it is shown,
// its window while it is, and where it was when last closed (its left and top are kept in the
// preferences as "LayoutX" and "LayoutY"; (0, 0) means no saved place).
struct CanvasState {
    bool canvasShown = false;
    platform::WindowHandle window = platform::noWindow;
    Rect canvasRect{};
    std::int32_t canvasRows = 10;
    std::int32_t canvasColumns = 10;
    // The canvas's tiles, laid out like the tile view's, with its selection; and its pixels
    // while the window is shown.
    TileView grid;
    platform::Surface* canvasDc = nullptr;
};

} // namespace tess
