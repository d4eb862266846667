#include "app/help_commands.h"

#include "app/application.h"

namespace tess {

// Help and the About box arrive with their own issue; until then they do nothing.
void helpCommand(Application& /*app*/) {}
void aboutCommand(Application& /*app*/) {}

} // namespace tess
