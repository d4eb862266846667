#include "app/format_change.h"

#include "app/application.h"

namespace tess {

// The rebuilding after a change of format or tile size arrives with its own issue; until then the
// combos' choices are only read when a colour count is needed.
void changePixelFormat(Application& /*app*/) {}
void changeTileSize(Application& /*app*/) {}

} // namespace tess
