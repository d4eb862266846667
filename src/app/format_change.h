#pragma once

namespace tess {

struct Application;

// A new choice in the format combo or the tile-size combo.
void changePixelFormat(Application& app);
void changeTileSize(Application& app);

} // namespace tess
