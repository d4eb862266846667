#pragma once

#include "core/bstring.h"
#include "core/grid.h"
#include "document/document.h"
#include "platform/geometry.h"
#include "platform/message.h"
#include "tiles/palette.h"
#include "tiles/tile.h"
#include "tiles/tile_format.h"
#include "tiles/view_paging.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

namespace platform {
class Platform;
}

// What a fill decodes from: the file, and the format and tile size chosen now.
struct ViewSource {
    const Document& document;
    const PixelFormat& format = defaultPixelFormat;
    std::int32_t tileSizeIndex = 0;
    TileDimensions tileShape{8, 8};

    std::int32_t tileBytes() const { return format.bytesPerTile(tileSizeIndex); }
};

// Where the view reports what the user reads off it: the status line of the selected tile. A
// grid without a status line (the Layout Canvas) has control 0.
struct StatusLine {
    platform::Platform& platform;
    platform::WindowHandle window = platform::noWindow;
    int control = 0;
};

// The scroll codes of the view's scroll bar that move it; every other code leaves it alone.
namespace ScrollCode {
constexpr int lineUp = 0;
constexpr int lineDown = 1;
constexpr int pageUp = 2;
constexpr int pageDown = 3;
} // namespace ScrollCode

// A planned move of the view: where the new page starts and where the selection goes.
struct ViewMove {
    std::int32_t start = 0;
    Selection selected;
    Selection previous;
};

// The grid of small tiles over the open file. Tile k of the page, in the slot the order gives it
// (slotOfIndex), covers the file bytes [start + k x B, start + (k + 1) x B) while those bytes lie
// in the file; the slots of later tiles are empty. The tiles themselves are kept between moves and
// only decoded again: they are built when the view's geometry changes, since every other move only
// changes their colours.
class TileView {
  public:
    // The shape of a fresh main window: 15 x 10 slots for 8x8 tiles, spacing 1.04.
    TileView() { setShape(15, 10, 1.04); }
    TileView(const TileView&) = delete;
    TileView& operator=(const TileView&) = delete;

    // A new grid shape with 3-pixel cells of a fixed spacing (the Layout Canvas's); every slot
    // becomes empty and the kept tiles are dropped.
    void setShape(std::int32_t rows, std::int32_t columns, double cellSpacing);
    // The main view's shape and look: its rows and columns (rounded down to whole blocks of the
    // order), its zoom and grid; the cells' spacing follows the look and the tile shape. A change
    // empties every slot and drops the kept tiles.
    void setLayout(ViewShape shape, ViewLook look);
    ViewLook look() const { return look_; }
    // The top-left corner of tile (0, 0).
    void setOrigin(std::int32_t left, std::int32_t top);
    // How many columns the window shows, from firstColumn on (0: all); the view keeps all its
    // columns for paging and the selection, and draws and hits only the shown ones. A narrower
    // window scrolls the others in sideways. Both are kept within the columns.
    void setShownColumns(std::int32_t count);
    void setFirstColumn(std::int32_t column);
    std::int32_t shownColumns() const;
    std::int32_t firstColumn() const { return firstColumn_; }
    bool shown(std::int32_t column) const
    {
        return column >= firstColumn_ && column < firstColumn_ + shownColumns();
    }

    std::int32_t rows() const { return rows_; }
    std::int32_t columns() const { return columns_; }
    double cellSpacing() const { return cellSpacing_; }
    ViewShape shape() const { return {rows_, columns_, order_}; }
    TileOrder order() const { return order_; }
    std::int32_t left() const { return left_; }
    std::int32_t top() const { return top_; }

    // The slots; a slot points at a tile the view owns, or is null.
    const Grid<Tile*>& grid() const { return slots_; }
    // The tile in a slot; null for an empty slot or a position outside the grid.
    Tile* tileAt(std::int32_t row, std::int32_t column) const;
    Tile* tileAt(Selection slot) const { return tileAt(slot.row, slot.column); }
    // The slot of the page's last tile: the bottom right one in every order, as rows and columns
    // are whole blocks.
    Tile* lastSlot() const { return tileAt(rows_ - 1, columns_ - 1); }
    // The tile the selection names, or null.
    Tile* selectedTile() const { return tileAt(selected); }

    // Empties every slot; the tiles are kept for the next fill.
    void clear();
    // Empties every slot and gives the tiles back.
    void release();

    // Shows the file from `start` on (see the class comment). A file shorter than start + B
    // leaves the view empty.
    void fill(std::int32_t start, const ViewSource& source);
    // Puts a fresh tile of `tileShape` in every slot, every pixel index 0 (the Layout Canvas's
    // tiles, which hold pictures rather than file bytes).
    void fillBlank(TileDimensions tileShape);
    // Every tile present, row by row, all cells.
    void draw(DrawTarget target) const;

    // The slot under a point (bounds inclusive, the upper or left tile wins a shared edge);
    // either part is -1 when missed. May name an empty slot of the last row.
    Selection hitTest(std::int32_t x, std::int32_t y) const;
    // Four characters "1"/"0": whether the grid has a position left of, above, right of and
    // below (row, column); a column out of sight counts as none.
    std::string neighbourFlags(std::int32_t row, std::int32_t column) const;
    // Draws the selection frame around the slot's tile, shows its status text and draws the tile
    // on top; false, drawing nothing, for an empty slot.
    bool highlight(Selection slot, std::string_view flags, DrawTarget target,
                   const StatusLine& status, const Document& document) const;
    // Draws again the up to eight tiles around a position, which covers its frame.
    void redrawNeighbours(Selection slot, DrawTarget target) const;
    // Whether drawing `tile` paints over part of the selected tile's frame: the frame reaches
    // into its neighbours' places, so any of them drawn alone takes a strip of it away.
    bool coversFrame(const Tile& tile) const;
    // The selection frame and the selected tile drawn again, the status line left as it is;
    // nothing for an empty slot.
    void redrawFrame(DrawTarget target) const;
    // Moves the selection there with its frame; an empty slot falls back to the previous
    // selection.
    void select(Selection slot, DrawTarget target, const StatusLine& status,
                const Document& document);
    // Highlights the selection after the view moved; an empty slot falls back to the previous
    // selection as select does.
    void highlightAfterMove(DrawTarget target, const StatusLine& status, const Document& document);

    // Where a scroll code moves the view, or nothing when it may not move (the view is empty
    // there, or the move would leave baseOffset or the file).
    std::optional<ViewMove> planScroll(int code, std::int32_t tileBytes,
                                       const Document& document) const;

    Selection selected;
    Selection previous;

    // The frame's colour: red 100, green 255, blue 100.
    static constexpr Colour selectionFrameColour = 0x0064FF64;

  private:
    struct Geometry {
        TileDimensions tileShape;
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t cellSize = 0;
        double spacing = 0;
        // The steps between tiles' origins; 0: the classic step, the tile's size times 1.04.
        std::int32_t stepX = 0;
        std::int32_t stepY = 0;
        // The column drawn at `left`: those before it lie left of the view, never drawn.
        std::int32_t firstColumn = 0;
        bool operator==(const Geometry&) const = default;
    };
    // The geometry a fill of tiles of that shape builds.
    Geometry geometryFor(TileDimensions tileShape) const;
    // The rectangle the frame fills around the slot's tile, pushed out on the sides `flags`
    // names; nothing for an empty slot.
    std::optional<Rect> frameRect(Selection slot, std::string_view flags) const;
    // Builds the slot's tile when the geometry changed since it was built.
    Tile& slotTile(std::int32_t index);
    void setGeometry(const Geometry& geometry);

    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    double cellSpacing_ = 1.0;
    // Set by setLayout: the look decides the cells and steps; otherwise 3-pixel cells of
    // cellSpacing_.
    bool looked_ = false;
    ViewLook look_;
    TileOrder order_ = TileOrder::RowByRow;
    std::int32_t shownColumns_ = 0;
    std::int32_t firstColumn_ = 0;
    std::int32_t left_ = 7;
    std::int32_t top_ = 7;
    Geometry built_;
    std::int32_t tileWidth_ = 0;
    std::int32_t tileHeight_ = 0;
    Grid<Tile*> slots_;
    // One block, so that a page's tiles lie one after another in memory: decoding and drawing a
    // page go through them in that order. A tile not built yet has no cells.
    std::unique_ptr<Tile[]> tiles_;
    std::size_t tileCount_ = 0;
};

} // namespace tess
