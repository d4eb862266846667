#include "app/current_format.h"

#include "app/application.h"
#include "resources/resource_ids.h"

namespace tess {

std::int32_t currentColourCount(Application& app)
{
    const MainWindowState& m = app.main;
    if (m.formatIndex < 0 || m.formatIndex >= m.formatColourCounts.size()) {
        return 2;
    }
    return m.formatColourCounts[m.formatIndex];
}

void recordFormatChoice(Application& app)
{
    MainWindowState& m = app.main;
    const int selection =
        app.platform.comboSelection(m.window, resources::MainControl::formatCombo);
    if (selection >= 0 && selection < m.formatColourCounts.size()) {
        m.formatIndex = selection;
    }
}

} // namespace tess
