#pragma once

namespace tess {

struct Application;

void toggleLayoutCanvasCommand(Application& app);
void extractToCanvasCommand(Application& app);
void insertFromCanvasCommand(Application& app);

// Closes a shown canvas window and remembers where it was; nothing when it is hidden.
void hideLayoutCanvas(Application& app);

} // namespace tess
