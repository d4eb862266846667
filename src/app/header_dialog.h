#pragma once

namespace tess {

struct Application;

// Asks where the tile grid of a file just opened starts: "Snes - 512 bytes" or a custom offset
// typed as a number or an address of the offset mode. Ends only through OK, which sets baseOffset;
// returns nonzero then. Returns 0 when its text buffer could not be had.
int runHeaderLengthDialog(Application& app);

} // namespace tess
