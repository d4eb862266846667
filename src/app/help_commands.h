#pragma once

#include <string_view>

namespace tess {

struct Application;

// Help (F1) and the About box.
void helpCommand(Application& app);
void aboutCommand(Application& app);

// The desktop's opener that shows the manual.
constexpr std::string_view helpOpener = "xdg-open";

} // namespace tess
