#include "app/view_commands.h"

#include "app/application.h"

namespace tess {

// The tile view arrives with its own issue; until then the view stays empty and these handlers do
// nothing.
void scrollView(Application& /*app*/, int /*code*/) {}
void selectViewTileAt(Application& /*app*/, int /*x*/, int /*y*/) {}
void extractCommand(Application& /*app*/) {}
void insertCommand(Application& /*app*/) {}
void cursorUpCommand(Application& /*app*/) {}
void cursorDownCommand(Application& /*app*/) {}
void cursorLeftCommand(Application& /*app*/) {}
void cursorRightCommand(Application& /*app*/) {}
void pageUpCommand(Application& /*app*/) {}
void pageDownCommand(Application& /*app*/) {}
void jumpCommand(Application& /*app*/) {}
void offsetModeCommand(Application& /*app*/) {}

} // namespace tess
