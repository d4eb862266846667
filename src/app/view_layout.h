#pragma once

#include "tiles/view_geometry.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tess {

struct Application;
struct MainWindowState;
struct TileDimensions;

// The view's shape for tiles of that shape: as many rows as fit the view's room (above the column
// bar when the columns do not fit), and the chosen columns (0: as many as fit), in the chosen
// order.
ViewShape fittedViewShape(const MainWindowState& m, TileDimensions tileShape);
// How many columns of tiles of that shape the window shows side by side.
std::int32_t fittingColumns(const MainWindowState& m, TileDimensions tileShape);
// Gives the view the shape and look the main window's state asks for now; nothing is drawn.
void shapeView(Application& app);
// The same after a change of zoom, grid, columns, order or size: the view is filled again around
// the selected tile, which stays selected, and the window drawn (erased first unless `erased`
// says it is blank already).
void reshapeView(Application& app, bool erased = false);

// A columns text as typed in the "Columns" dialog: 0 to 256. Nothing for anything else.
std::optional<std::int32_t> columnsFromText(std::string_view text);

void zoomInCommand(Application& app);
void zoomOutCommand(Application& app);
void actualSizeCommand(Application& app);
void columnsCommand(Application& app);
void tileOrderCommand(Application& app, TileOrder order);
void tileGridCommand(Application& app);
// Ctrl+Home and Ctrl+End: the view's first page (from baseOffset) and its last, the first or
// last tile selected.
void viewHomeCommand(Application& app);
void viewEndCommand(Application& app);
// The open file's format, tile size, view start and selected tile go into its record of the
// preferences (with its palette), before another file replaces it or the program ends.
void rememberFileView(Application& app);
// A file just shown gets the format, tile size, view start and selected tile it was left with;
// values that no longer fit the file (a shorter file, another header) are passed over.
void restoreFileView(Application& app);

// The page shown again with `slot` selected, the columns scrolled sideways as little as keeps it
// in sight.
void showSlotInSight(Application& app, Selection slot);
// A scroll code of the column bar: a column per arrow, the shown columns per page, the thumb
// where it is dragged. A selection scrolled out of sight moves to the nearest shown column.
void scrollColumns(Application& app, int code);

// The scroll bar's thumb dragged to `position`: the view starts at that page, in whole rows from
// baseOffset.
void scrollViewTo(Application& app, int position);
// The mouse wheel over the view: `notches` (positive away from the user) moves three rows each,
// a page each with Shift, and zooms with Ctrl.
void wheelView(Application& app, int notches, unsigned modifiers);

} // namespace tess
