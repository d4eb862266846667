#pragma once

#include "app/palette_state.h"
#include "platform/settings.h"

#include <string>

namespace tess {

struct Application;

// The colours the current format draws with, from the loaded entries and the chosen row.
void refreshColours(Application& app);
// After the loaded colours or the chosen row changed: everything that shows colours is drawn
// again (the view, editor, palette panel, Layout Canvas and Palette window); the painting
// indices stay. Nothing in the file changes.
void showNewColours(Application& app);

// File menu: read a palette file (its kind found from its bytes), read BGR555 colours from the
// open file, write the palette as a file.
void loadPaletteCommand(Application& app);
void paletteFromFileCommand(Application& app);
void savePaletteCommand(Application& app);

// The open file remembers the current source and row (the preferences are saved).
void rememberPalette(Application& app);

// The palette remembered for the file just opened, or the default palette when none is. Returns
// a note for the status line when the remembered source cannot be read any more (the default
// palette is shown then); empty otherwise.
std::string restoreFilePalette(Application& app);

// The remembered palettes, as the preferences keep them in the instance's key.
void readRememberedPalettes(platform::SettingsKey& key, PaletteState& palettes);
void writeRememberedPalettes(platform::SettingsKey& key, const PaletteState& palettes);

// The Palette window: F7 shows and hides it; it closes with the main window.
void togglePaletteWindowCommand(Application& app);
void hidePaletteWindow(Application& app);
// Draws the shown window's swatches, the chosen row and the picked entry.
void drawPaletteWindow(Application& app);

// The full, normalised form of a path, as remembered palettes are keyed by.
std::string fullPathOf(const std::string& path);

} // namespace tess
