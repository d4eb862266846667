/*
 * Keeps a grid of slots over one page of the open file, plus one block of tiles that the slots
 * point into. setShape or setLayout fixes the grid. fill decodes consecutive tile-sized runs of
 * the file into the slots in the order's sequence. draw and hitTest work on the shown columns
 * only. Tiles are rebuilt only when the geometry changes, which depends on shape, look, origin and
 * first column; otherwise a fill just decodes into them again. The selection frame is filled
 * behind the selected tile and pushed out toward its neighbours, and planScroll works out the next
 * page's start and selection for a scroll code.
 */
#include "surfaces/tile_view.h"

#include "core/error_box.h"
#include "platform/platform.h"
#include "tiles/codec.h"
#include "tiles/tile_status.h"

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

// The Layout Canvas's tiles have the view's classic 3-pixel cells.
constexpr std::int32_t canvasCellSize = ViewLook::defaultZoom;
// How far the selection frame reaches past a tile on each side that has a neighbour.
constexpr std::int32_t frameWidth = 3;

} // namespace

void TileView::setShape(std::int32_t rows, std::int32_t columns, double cellSpacing)
{
    // A zero or negative count gives an empty grid, so both the slot grid and the tile block have
    // no elements.
    rows_ = rows > 0 ? rows : 0;
    columns_ = columns > 0 ? columns : 0;
    cellSpacing_ = cellSpacing;
    // Clearing looked_ sends geometryFor back to 3-pixel cells at cellSpacing_; setLayout sets the
    // look again right after calling this.
    looked_ = false;
    look_ = ViewLook{};
    order_ = TileOrder::RowByRow;
    shownColumns_ = 0;
    firstColumn_ = 0;
    slots_ = Grid<Tile*>(rows_, columns_);
    tileCount_ = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_);
    // The new array holds unbuilt tiles, one per slot, so every earlier tile pointer is gone and
    // each slot must be filled again.
    tiles_ = std::make_unique<Tile[]>(tileCount_);
    built_ = Geometry{};
}

void TileView::setLayout(ViewShape shape, ViewLook look)
{
    // The counts are cut down to whole blocks of the order, which lastSlot relies on to find the
    // page's last tile.
    const BlockSize block = blockSize(shape.order);
    const std::int32_t rows = wholeBlocks(shape.rows, block.rows);
    const std::int32_t columns = wholeBlocks(shape.columns, block.columns);
    // An unchanged layout returns early so the built tiles and their slots survive. Any change
    // goes through setShape, which empties the slots and drops the tiles.
    if (looked_ && rows == rows_ && columns == columns_ && shape.order == order_ && look == look_) {
        return;
    }
    // The spacing given here has no effect while looked_ is set, because geometryFor then takes
    // the spacing from the look.
    setShape(rows, columns, 1.0);
    looked_ = true;
    look_ = look;
    order_ = shape.order;
}

TileView::Geometry TileView::geometryFor(TileDimensions tileShape) const
{
    // The starting geometry uses 3-pixel cells at cellSpacing_ with steps of 0, which makes
    // slotTile space tiles by the measured tile size and the classic step.
    Geometry geometry{tileShape, left_, top_, canvasCellSize, cellSpacing_, 0, 0, firstColumn_};
    if (looked_) {
        geometry.cellSize = look_.zoom;
        geometry.spacing = look_.cellSpacing(tileShape.rows);
        // A non-classic look places tiles edge to edge, plus a 1-pixel line when the grid is on.
        // For example, 8 columns at zoom 2 with a grid give stepX = 17.
        if (!look_.classic()) {
            const std::int32_t line = look_.grid ? 1 : 0;
            geometry.stepX = tileShape.columns * look_.zoom + line;
            geometry.stepY = tileShape.rows * look_.zoom + line;
        }
    }
    return geometry;
}

void TileView::setOrigin(std::int32_t left, std::int32_t top)
{
    left_ = left;
    top_ = top;
}

void TileView::setShownColumns(std::int32_t count)
{
    // A count of zero or less, or one covering every column, means all columns are shown. The
    // first column is then clamped again against the new count.
    shownColumns_ = count > 0 && count < columns_ ? count : 0;
    setFirstColumn(firstColumn_);
}

std::int32_t TileView::shownColumns() const
{
    return shownColumns_ > 0 ? shownColumns_ : columns_;
}

void TileView::setFirstColumn(std::int32_t column)
{
    // The first column stays within 0 to columns minus shown: with 10 columns and 4 shown it lies
    // in 0 to 6, and with all shown it is 0.
    firstColumn_ = std::clamp(column, 0, columns_ - shownColumns());
}

Tile* TileView::tileAt(std::int32_t row, std::int32_t column) const
{
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_) {
        return nullptr;
    }
    return slots_.at(row, column);
}

void TileView::clear()
{
    // Only the pointers are reset; the tiles keep their cells for the next fill.
    for (Tile*& slot : slots_.cells()) {
        slot = nullptr;
    }
}

void TileView::release()
{
    clear();
    for (std::size_t k = 0; k < tileCount_; ++k) {
        tiles_[k].destroy();
    }
    built_ = Geometry{};
}

void TileView::setGeometry(const Geometry& geometry)
{
    // An equal geometry keeps every built tile. A changed one destroys them all, so slotTile
    // rebuilds each at its new place when it is first needed.
    if (geometry == built_) {
        return;
    }
    for (std::size_t k = 0; k < tileCount_; ++k) {
        tiles_[k].destroy();
    }
    built_ = geometry;
    // A template tile at (0, 0) measures a view tile: W = trunc(columns x 3 x spacing - spacing).
    Tile measure;
    measure.build(geometry.tileShape.rows, geometry.tileShape.columns, 0, 0, geometry.spacing,
                  geometry.cellSize);
    // This measured size gives the classic spacing in slotTile whenever stepX or stepY is 0.
    tileWidth_ = measure.width();
    tileHeight_ = measure.height();
}

Tile& TileView::slotTile(std::int32_t index)
{
    Tile& tile = tiles_[static_cast<std::size_t>(index)];
    // A tile without cells has not been built since the last geometry change; it is built here
    // once and reused by later fills.
    if (tile.cellGrid() == nullptr) {
        const std::int32_t row = index / columns_;
        // The column is counted from the view's first drawn column: with 10 columns and
        // firstColumn 2, index 23 is row 2 and lies one tile right of left. Columns before
        // firstColumn get negative positions, left of the view.
        const std::int32_t column = index % columns_ - built_.firstColumn;
        const auto x =
            built_.stepX > 0
                ? built_.left + column * built_.stepX
                : static_cast<std::int32_t>(tileWidth_ * column * classicTileStep + built_.left);
        const auto y =
            built_.stepY > 0
                ? built_.top + row * built_.stepY
                : static_cast<std::int32_t>(tileHeight_ * row * classicTileStep + built_.top);
        tile.build(built_.tileShape.rows, built_.tileShape.columns, x, y, built_.spacing,
                   built_.cellSize);
    }
    return tile;
}

void TileView::fill(std::int32_t start, const ViewSource& source)
{
    clear();
    setGeometry(geometryFor(source.tileShape));
    // A format with no bytes per tile leaves the view empty, its slots already cleared above.
    const std::int64_t tileBytes = source.tileBytes();
    const std::int64_t size = fileSize(source.document);
    if (tileBytes <= 0) {
        return;
    }
    // A shape the format has no layout of shows nothing.
    const TileLayout* layout =
        tileLayoutFor(source.tileShape.rows, source.tileShape.columns, source.format);
    if (layout == nullptr) {
        return;
    }
    std::int64_t offset = start;
    const std::int32_t slotCount = rows_ * columns_;
    const ViewShape order = shape();
    // Decoding goes on while a whole tile still fits in the file. With a 100-byte file, start 0
    // and 32-byte tiles, three slots fill and the rest stay empty.
    for (std::int32_t k = 0; k < slotCount && offset + tileBytes <= size; ++k) {
        // The k-th tile of the page goes to the slot the order assigns it, turned into a flat
        // index shared by tiles_ and the slot grid.
        const Selection slot = slotOfIndex(k, order);
        const std::int32_t place = slot.row * columns_ + slot.column;
        Tile& tile = slotTile(place);
        // A failed decode stops the fill: the slots filled so far stay, and this slot and all
        // later ones stay empty.
        if (!decodeTile(tile, static_cast<std::int32_t>(offset), *layout, source.document)) {
            break;
        }
        // A slot points at its tile only once the decode has succeeded.
        slots_.cells()[place] = &tile;
        offset += tileBytes;
    }
}

void TileView::fillBlank(TileDimensions tileShape)
{
    clear();
    setGeometry(geometryFor(tileShape));
    const std::int32_t slotCount = rows_ * columns_;
    for (std::int32_t k = 0; k < slotCount; ++k) {
        // Each tile is destroyed first so that slotTile builds it again with fresh cells rather
        // than keeping an earlier picture.
        tiles_[static_cast<std::size_t>(k)].destroy();
        slots_.cells()[k] = &slotTile(k);
    }
}

void TileView::draw(DrawTarget target) const
{
    const std::int32_t shown = shownColumns();
    // When every column is shown, the slot grid is drawn as it is. Otherwise a temporary grid of
    // just the shown columns is copied, starting at firstColumn_.
    if (shown == columns_) {
        drawTileGrid(slots_, target);
        return;
    }
    // The tiles of the shown columns only: the others lie outside the view's room.
    Grid<Tile*> visible(rows_, shown);
    for (std::int32_t row = 0; row < rows_; ++row) {
        for (std::int32_t column = 0; column < shown; ++column) {
            visible.at(row, column) = slots_.at(row, firstColumn_ + column);
        }
    }
    drawTileGrid(visible, target);
}

Selection TileView::hitTest(std::int32_t x, std::int32_t y) const
{
    Selection hit;
    // An empty slot at row 0 of the first shown column gives no hit at all.
    if (tileAt(0, firstColumn_) == nullptr) {
        return hit;
    }
    // The row is searched down the first shown column and stops at its first empty slot. The first
    // tile whose top to bottom range holds y wins, so the upper tile takes a shared edge.
    for (std::int32_t row = 0; row < rows_; ++row) {
        const Tile* tile = tileAt(row, firstColumn_);
        if (tile == nullptr) {
            break;
        }
        if (tile->top <= y && y <= tile->bottom) {
            hit.row = row;
            break;
        }
    }
    if (hit.row < 0) {
        return hit;
    }
    // The column is searched along row 0 within the shown range only, so the result can name a
    // slot that is empty in a lower row.
    for (std::int32_t column = firstColumn_; column < firstColumn_ + shownColumns(); ++column) {
        const Tile* tile = tileAt(0, column);
        if (tile == nullptr) {
            break;
        }
        if (tile->left <= x && x <= tile->right) {
            hit.column = column;
            break;
        }
    }
    return hit;
}

std::string TileView::neighbourFlags(std::int32_t row, std::int32_t column) const
{
    // A column out of sight is no neighbour: nothing there would draw over the frame's band.
    std::string flags;
    // The flags run left, above, right, below. For row 0 at firstColumn_, with rows below and more
    // shown columns to its right, they read "0011".
    flags += column > firstColumn_ ? '1' : '0';
    flags += row > 0 ? '1' : '0';
    flags += column == firstColumn_ + shownColumns() - 1 ? '0' : '1';
    flags += row == rows_ - 1 ? '0' : '1';
    return flags;
}

std::optional<Rect> TileView::frameRect(Selection slot, std::string_view flags) const
{
    const Tile* tile = tileAt(slot);
    if (tile == nullptr) {
        return std::nullopt;
    }
    const auto pushed = [&flags](std::size_t side) {
        // A side missing from a short flags string counts as '0', so the frame does not reach out
        // there.
        return side < flags.size() && flags[side] == '1' ? frameWidth : 0;
    };
    // With flags "1111", the rectangle is the tile grown by frameWidth pixels on every side.
    return Rect{tile->left - pushed(0), tile->top - pushed(1), tile->right + pushed(2),
                tile->bottom + pushed(3)};
}

bool TileView::highlight(Selection slot, std::string_view flags, DrawTarget target,
                         const StatusLine& status, const Document& document) const
{
    const std::optional<Rect> frame = frameRect(slot, flags);
    if (!frame) {
        return false;
    }
    // A failed fill shows an error box, but the status text and the tile are still drawn.
    if (!target.surface.fillRect(*frame, selectionFrameColour)) {
        showErrorBox(target.platform, "rectangle failure");
    }
    const Tile* tile = tileAt(slot);
    // Control 0, the Layout Canvas's case, skips the status text.
    if (status.control != 0) {
        status.platform.setControlText(status.window, status.control,
                                       tileStatusText(*tile, document));
    }
    // The cells go on top: what stays of the frame is the band around them.
    tile->draw(target);
    return true;
}

bool TileView::coversFrame(const Tile& tile) const
{
    // The selected tile itself lies inside its frame's band.
    if (&tile == tileAt(selected)) {
        return false;
    }
    const std::optional<Rect> frame =
        frameRect(selected, neighbourFlags(selected.row, selected.column));
    // The overlap test uses strict bounds, so a tile that only touches the frame's edge does not
    // count.
    return frame && tile.left < frame->right && frame->left < tile.right &&
           tile.top < frame->bottom && frame->top < tile.bottom;
}

void TileView::redrawFrame(DrawTarget target) const
{
    const std::optional<Rect> frame =
        frameRect(selected, neighbourFlags(selected.row, selected.column));
    if (!frame) {
        return;
    }
    if (!target.surface.fillRect(*frame, selectionFrameColour)) {
        showErrorBox(target.platform, "rectangle failure");
    }
    tileAt(selected)->draw(target);
}

void TileView::redrawNeighbours(Selection slot, DrawTarget target) const
{
    for (std::int32_t row = slot.row - 1; row <= slot.row + 1; ++row) {
        for (std::int32_t column = slot.column - 1; column <= slot.column + 1; ++column) {
            // The centre and any column out of sight are skipped; positions outside the grid and
            // empty slots give null and draw nothing.
            if ((row == slot.row && column == slot.column) || !shown(column)) {
                continue;
            }
            if (const Tile* tile = tileAt(row, column)) {
                tile->draw(target);
            }
        }
    }
}

void TileView::select(Selection slot, DrawTarget target, const StatusLine& status,
                      const Document& document)
{
    // The old position's neighbours are drawn again to wipe the old frame's band before the new
    // frame goes on.
    previous = selected;
    selected = slot;
    redrawNeighbours(previous, target);
    // For an empty slot, the selection goes back to the previous one and its frame is drawn again,
    // since the neighbour redraw above erased it.
    if (!highlight(selected, neighbourFlags(selected.row, selected.column), target, status,
                   document)) {
        selected = previous;
        redrawNeighbours(previous, target);
        highlight(previous, neighbourFlags(previous.row, previous.column), target, status,
                  document);
    }
}

void TileView::highlightAfterMove(DrawTarget target, const StatusLine& status,
                                  const Document& document)
{
    if (highlight(selected, neighbourFlags(selected.row, selected.column), target, status,
                  document)) {
        return;
    }
    // The selected slot may have become empty when the new page is shorter; the previous selection
    // is then used, as in select.
    selected = previous;
    redrawNeighbours(previous, target);
    highlight(previous, neighbourFlags(previous.row, previous.column), target, status, document);
}

std::optional<ViewMove> TileView::planScroll(int code, std::int32_t tileBytes,
                                             const Document& document) const
{
    const Tile* first = tileAt(0, 0);
    const Tile* last = lastSlot();
    const std::int64_t b = tileBytes;
    const std::int64_t size = fileSize(document);
    if (b <= 0) {
        return std::nullopt;
    }
    // A line is one band of whole blocks across the view: one row of slots row by row.
    const std::int32_t band = blockSize(order_).rows;
    ViewMove move;
    switch (code) {
    case ScrollCode::lineUp: {
        if (first == nullptr) {
            return std::nullopt;
        }
        // Line up moves back one band of rows. With 10 columns, a band of 1 and 32-byte tiles, the
        // start drops by 320 bytes; a start before baseOffset or 0 refuses the move.
        const std::int64_t start = first->startOffset - std::int64_t{columns_} * band * b;
        if (start < document.baseOffset || start < 0) {
            return std::nullopt;
        }
        move.start = static_cast<std::int32_t>(start);
        // The selection moves down a band so that it stays on the same file bytes. If that would
        // leave the grid, it stays where it is.
        if (selected.row + band > rows_ - 1) {
            move.selected = selected;
            move.previous = selected;
        } else {
            move.selected = {selected.row + band, selected.column};
            move.previous = {0, firstColumn_};
        }
        return move;
    }
    case ScrollCode::lineDown: {
        // Line down is refused unless more file bytes follow the last tile's end.
        if (last == nullptr || !(last->endOffset + b < size)) {
            return std::nullopt;
        }
        const Tile* second = tileAt(band, 0);
        // The new start is the first tile of the band's row, or is computed from the first tile
        // when that slot is empty.
        move.start =
            second != nullptr
                ? second->startOffset
                : static_cast<std::int32_t>(first->startOffset + std::int64_t{columns_} * band * b);
        // The selection moves up a band to stay on its tile; inside the top band it stays where it
        // is.
        if (selected.row < band) {
            move.selected = selected;
            move.previous = selected;
        } else {
            move.selected = {selected.row - band, selected.column};
            move.previous = {0, firstColumn_};
        }
        return move;
    }
    case ScrollCode::pageUp: {
        if (first == nullptr) {
            return std::nullopt;
        }
        const std::int64_t page = pageBytes(shape(), tileBytes);
        // Page up clamps at baseOffset rather than refusing, so a short step back still reaches
        // the start.
        std::int64_t start = first->startOffset - page;
        if (start < document.baseOffset) {
            start = document.baseOffset;
        }
        move.start = static_cast<std::int32_t>(start);
        move.selected = {0, firstColumn_};
        move.previous = {0, firstColumn_};
        return move;
    }
    case ScrollCode::pageDown: {
        // Page down needs a whole tile after the page. The new page starts at the last tile's end,
        // and the selection goes to the top-left shown slot.
        if (last == nullptr || !(last->endOffset + b <= size)) {
            return std::nullopt;
        }
        move.start = last->endOffset;
        move.selected = {0, firstColumn_};
        move.previous = {0, firstColumn_};
        return move;
    }
    default:
        // Thumb drags and the other codes do not move the view.
        return std::nullopt;
    }
}

} // namespace tess
