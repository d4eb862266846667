#include "app/file_commands.h"

#include "app/application.h"

namespace tess {

BString windowTitleFor(const BString& fileName)
{
    return "[" + fileName + "] - Tessarine";
}

// The file commands arrive with their own issue; until then their identifiers reach these
// handlers, which do nothing.
void openCommand(Application& /*app*/) {}
void openRecentFileCommand(Application& /*app*/, int /*slot*/) {}
void revertCommand(Application& /*app*/) {}
void closeCommand(Application& /*app*/) {}
void saveCommand(Application& /*app*/) {}
void saveAsCommand(Application& /*app*/) {}

// The header-length question and the filling of the view come with the tile view. Until then an
// opened file is loaded and named in the title, and the window shows no tiles of it.
void presentOpenedFile(Application& /*app*/) {}

} // namespace tess
