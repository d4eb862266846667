#pragma once

#include "exchange/exchange_context.h"
#include "tiles/tile.h"

#include <string>

namespace tess {

// The per-user scratch folder, systemDirectory() + "/temp/", with its trailing separator.
std::string scratchDirectory(platform::Platform& platform);
// The file that holds the last tile copied or cut; its path is what goes on the clipboard.
std::string clipboardFilePath(platform::Platform& platform);
// The file through which one tile's picture is copied into another.
std::string transferFilePath(platform::Platform& platform);

// Creates the scratch folder (and the data folder above it) with mode 0700 when missing. False
// when it cannot be made, or when it exists but is not a folder of this user's that only this
// user can write: then nothing is written to or read from it, so no one else can plant or read
// the scratch files.
bool prepareScratchDirectory(platform::Platform& platform);

// Writes the tile to the transfer file; false when it could not be written.
bool saveToScratch(ExchangeContext& context, const Tile& tile);
// Takes the transfer file into the tile with the colour count; false (tile unchanged) when the
// file is missing or not taken.
bool loadFromScratch(ExchangeContext& context, Tile& tile, int colourCount);
// Copies the picture of `from` into `to` through the transfer file, anchored at the bottom-left
// and reduced to the colour count. When the save fails the transfer file is not read (it would
// hold an older picture) and `to` keeps its picture. Nothing is drawn.
bool transferTile(ExchangeContext& context, const Tile& from, Tile& to, int colourCount);

} // namespace tess
