/*
 * Deletes each view-grid tile and nulls its cell, so a repeat deletes nothing.
 */
#include "app/main_window_state.h"

namespace tess {

void MainWindowState::deleteViewTiles()
{
    for (Tile*& tile : viewGrid.cells()) {
        delete tile;
        tile = nullptr;
    }
}

} // namespace tess
