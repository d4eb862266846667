#pragma once

namespace tess {

struct Application;

// Help (F1) and the About box.
void helpCommand(Application& app);
void aboutCommand(Application& app);

} // namespace tess
