#pragma once

#include "document/document.h"
#include "tiles/picture.h"
#include "tiles/tile.h"
#include "tiles/tile_format.h"
#include "tiles/tile_status.h"
#include "tiles/view_paging.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tess {

// Whether a tile of `layout` at `offset` lies wholly inside the file.
bool tileInFile(const TileLayout& layout, std::int32_t offset, const Document& document);

// Reads the tile stored at `offset` into `picture` (reshaped to the layout's rows x 8). Refuses,
// changing nothing, when the tile's bytes do not lie wholly inside the file.
bool decodePicture(Picture& picture, std::int32_t offset, const TileLayout& layout,
                   const Document& document);

// The bytes a picture is stored as (index bits at or above the format's depth are dropped), or
// nothing when the picture's shape is not the layout's.
std::optional<std::vector<std::uint8_t>> encodePicture(const Picture& picture,
                                                       const TileLayout& layout);

// Decodes the tile's picture from `offset` and records startOffset and endOffset. The tile's shape
// picks the layout (8 columns; 8 rows, or 12 rows where the format has them). Refuses, changing
// nothing, when the format has no layout of that shape or the tile's bytes do not lie wholly
// inside the file.
bool decodeTile(Tile& tile, std::int32_t offset, const PixelFormat& format,
                const Document& document);
// The same with the layout looked up once for a page of tiles of its shape; refuses, changing
// nothing, when the tile is not of the layout's shape or its bytes are not all in the file.
bool decodeTile(Tile& tile, std::int32_t offset, const TileLayout& layout,
                const Document& document);

} // namespace tess
