#pragma once

#include <cstdint>

namespace tess {

struct Application;

void toggleLayoutCanvasCommand(Application& app);
void extractToCanvasCommand(Application& app);
void insertFromCanvasCommand(Application& app);

// Draws a shown canvas's tiles again with its selection (after an undo or redo changed them).
void redrawLayoutCanvas(Application& app);

// Closes a shown canvas window and remembers where it was; nothing when it is hidden.
void hideLayoutCanvas(Application& app);

// The canvas grid of a new tile size; a shown canvas starts again empty in that shape.
void reshapeLayoutCanvas(Application& app, std::int32_t rows, std::int32_t columns);

} // namespace tess
