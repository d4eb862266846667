#pragma once

#include "app/dialog_text.h"
#include "app/edit_step.h"
#include "core/grid.h"
#include "core/shared_array.h"
#include "platform/geometry.h"
#include "platform/message.h"
#include "platform/surface.h"
#include "surfaces/editor_mouse.h"
#include "surfaces/palette_panel.h"
#include "surfaces/tile_view.h"
#include "tiles/tile.h"
#include "tiles/tile_format.h"
#include "tiles/view_paging.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tess {

// Everything the main window owns and shows. The layout is computed once at initialisation.
struct MainWindowState {
    MainWindowState() = default;
    MainWindowState(const MainWindowState&) = delete;
    MainWindowState& operator=(const MainWindowState&) = delete;

    platform::WindowHandle window = platform::noWindow;
    // The window's pixels, kept from initialisation until the exit goes ahead (its device
    // context); all drawing of the main window goes through it.
    platform::Surface* mainDc = nullptr;
    Rect clientRect{};
    // The client area and the controls' places as the template made them: a larger window lays
    // them out again from these and the added size.
    Rect templateClient{};
    std::vector<std::pair<int, Rect>> templateControls;

    std::int32_t viewLeft = 7;
    std::int32_t viewTop = 7;
    // The room the view's tiles may take from (viewLeft, viewTop): up to the scroll bar and down
    // to the status line.
    std::int32_t viewRoomWidth = 0;
    std::int32_t viewRoomHeight = 0;
    // Where the column bar goes under the view when the columns asked for do not fit; the view's
    // room then ends above it.
    Rect columnBarPlace{};
    // How the user wants the view: zoom and grid, columns (0: as many as fit) and tile order.
    // The view's own shape follows from them, the room and the tile size.
    ViewLook viewLook;
    std::int32_t viewColumnsSetting = 0;
    TileOrder viewOrder = TileOrder::RowByRow;
    std::int32_t editorLeft = 0;
    std::int32_t editorTop = 0;
    std::int32_t paletteLeft = 0;
    std::int32_t paletteTop = 0;

    std::int32_t tileSizeIndex = 0;
    // The format of the last valid selection of the format combo: an edited combo text reports
    // no selection, and must not change it.
    const PixelFormat* format = &defaultPixelFormat;

    // The tile view over the file: its shape, its tiles and the selection.
    TileView view;
    std::unique_ptr<Tile> editor;
    std::unique_ptr<PalettePanel> palettePanel;
    PaintingState painting;
    // The paint stroke under way (from a press on the editor until no button drags), made into
    // one step of the history when it ends.
    std::unique_ptr<EditStep> stroke;
    // The last text typed into the "Jump to" dialog, kept for the rest of the run.
    DialogText jumpText;
};

} // namespace tess
