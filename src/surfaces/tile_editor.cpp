/*
 * Builds the zoomed editor as a new heap Tile using the editor's fixed cell size and spacing, and
 * hands its ownership to the caller.
 */
#include "surfaces/tile_editor.h"

namespace tess {

std::unique_ptr<Tile> buildTileEditor(std::int32_t rows, std::int32_t columns, std::int32_t left,
                                      std::int32_t top)
{
    auto editor = std::make_unique<Tile>();
    editor->build(rows, columns, left, top, editorSpacing, editorCellSize);
    return editor;
}

} // namespace tess
