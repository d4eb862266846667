#pragma once

#include "tiles/palette.h"
#include "tiles/tile.h"

#include <cstdint>
#include <memory>

namespace tess {

// The zoomed editor is an ordinary Tile of 15-pixel cells, spaced so that one background pixel
// shows between neighbours.
constexpr std::int32_t editorCellSize = 15;
constexpr double editorSpacing = 1.07;
// The palette panel's swatches are as large as the editor's cells.
constexpr std::int32_t paletteSwatchSize = 15;

// A fresh editor of rows x columns cells at (left, top), every pixel palette index 0.
std::unique_ptr<Tile> buildTileEditor(std::int32_t rows, std::int32_t columns, std::int32_t left,
                                      std::int32_t top);

} // namespace tess
