#include "app/application.h"
#include "app/current_format.h"
#include "app/main_window.h"
#include "app/palette_commands.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <cstdio>

namespace tess {

namespace {

using platform::Message;

// The grid of 16 x 16 swatches: each entry has a box of 16 pixels, its colour filling the middle
// 12; the picked entry's box is ringed black and white, and the entries the current format draws
// with are framed black.
constexpr int gridLeft = 8;
constexpr int gridTop = 8;
constexpr int box = 16;
constexpr Colour frameColour = 0x00000000;
constexpr Colour ringColour = 0x00FFFFFF;

Rect boxRect(int entry, int inset)
{
    const int x = gridLeft + entry % paletteSize * box;
    const int y = gridTop + entry / paletteSize * box;
    return {x + inset, y + inset, x + box - inset, y + box - inset};
}

// The entry under a point of the window, or -1.
int entryAt(int x, int y)
{
    if (x < gridLeft || y < gridTop || x >= gridLeft + paletteSize * box ||
        y >= gridTop + paletteRows * box) {
        return -1;
    }
    return (y - gridTop) / box * paletteSize + (x - gridLeft) / box;
}

// The entries the current format draws with, as the window frames them: the chosen row's first
// entries (from the chosen group of 4 for 2 and 4 colours); the whole chosen row for the
// 256-colour formats, the row their palette panel shows.
struct UsedEntries {
    int first = 0;
    int count = 0;
};

UsedEntries usedEntries(const Application& app)
{
    const int colours = currentFormat(app).colourCount;
    if (colours > paletteSize) {
        return {app.palettes.choice.row * paletteSize, paletteSize};
    }
    return {firstEntryOf(app.palettes.choice, colours), colours};
}

std::string describeEntry(const PaletteState& palettes, int entry)
{
    const Colour colour = entryColour(palettes.entries, entry);
    char text[160];
    std::snprintf(text, sizeof text, "Entry %d (row %d, column %d): red %d, green %d, blue %d",
                  entry, entry / paletteSize, entry % paletteSize, redOf(colour), greenOf(colour),
                  blueOf(colour));
    std::string line = text;
    if (palettes.source.fifteenBit()) {
        std::snprintf(text, sizeof text, ", BGR555 %04X", bgr555Of(colour));
        line += text;
    }
    return line;
}

// A click on an entry with the left or right button: the entry's row (and group of 4) becomes the
// one the format draws with, and the button paints with the entry where the format has it.
void pickEntry(Application& app, int entry, bool left)
{
    PaletteState& palettes = app.palettes;
    const int colours = currentFormat(app).colourCount;
    palettes.picked = entry;
    PaletteChoice choice = palettes.choice;
    choice.row = entry / paletteSize;
    // Groups of 4 count for 2 and 4 colours only; a larger format starts its row at its start.
    choice.quarter = colours <= 4 ? entry % paletteSize / 4 : 0;
    const bool moved =
        choice.row != palettes.choice.row || choice.quarter != palettes.choice.quarter;
    palettes.choice = choice;
    const int index = colours > paletteSize ? entry : entry - firstEntryOf(choice, colours);
    if (index >= 0 && index < colours) {
        PaintingState& painting = app.main.painting;
        (left ? painting.leftIndex : painting.rightIndex) = static_cast<std::uint8_t>(index);
    }
    if (moved) {
        showNewColours(app);
        rememberPalette(app);
    } else {
        // Only the button's colour square changes in the main window.
        placePalettePanel(app);
        drawPalettePanel(app);
        drawPaletteWindow(app);
    }
}

// The desktop's colour dialog on an entry; a 15-bit palette keeps the nearest 15-bit colour.
void editEntry(Application& app, int entry)
{
    PaletteState& palettes = app.palettes;
    if (entry < 0 || entry >= palettes.entries.size()) {
        return;
    }
    palettes.picked = entry;
    drawPaletteWindow(app);
    const std::optional<Colour> chosen =
        app.platform.chooseColour(palettes.window, palettes.entries[entry]);
    if (!chosen) {
        return;
    }
    palettes.entries[entry] =
        palettes.source.fifteenBit() ? colourFromBgr555(bgr555Of(*chosen)) : *chosen;
    showNewColours(app);
}

void initPaletteWindow(Application& app, platform::WindowHandle window)
{
    platform::Platform& p = app.platform;
    PaletteState& palettes = app.palettes;
    palettes.window = window;
    palettes.windowShown = true;
    if (palettes.windowRect.left != 0 || palettes.windowRect.top != 0) {
        p.moveWindow(window, palettes.windowRect.left, palettes.windowRect.top);
    } else {
        // Flush against the main window's right edge, bottom-aligned: the Layout Canvas opens
        // top-aligned there.
        const Rect main = p.windowRect(app.main.window);
        const Rect own = p.windowRect(window);
        p.moveWindow(window, main.right, main.bottom - (own.bottom - own.top));
    }
    palettes.surface = &p.surface(window);
    drawPaletteWindow(app);
}

void paletteWindowDestroyed(Application& app, platform::WindowHandle window)
{
    PaletteState& palettes = app.palettes;
    if (palettes.window != window) {
        return;
    }
    if (palettes.surface != nullptr) {
        palettes.surface->release();
        palettes.surface = nullptr;
    }
    if (app.platform.isWindow(window)) {
        palettes.windowRect = app.platform.windowRect(window);
    }
    palettes.window = platform::noWindow;
    palettes.windowShown = false;
}

std::intptr_t paletteProcedure(Application& app, platform::WindowHandle window,
                               const Message& message)
{
    PaletteState& palettes = app.palettes;
    switch (message.type) {
    case Message::Type::InitDialog:
        initPaletteWindow(app, window);
        return 0;
    case Message::Type::Paint:
        drawPaletteWindow(app);
        return 0;
    case Message::Type::LButtonDown:
    case Message::Type::RButtonDown: {
        const int entry = entryAt(message.x, message.y);
        if (entry >= 0 && palettes.surface != nullptr) {
            pickEntry(app, entry, message.type == Message::Type::LButtonDown);
        }
        return 0;
    }
    case Message::Type::LButtonDblClk:
        if (palettes.surface != nullptr) {
            editEntry(app, entryAt(message.x, message.y));
        }
        return 0;
    case Message::Type::Command:
        // Enter edits the picked entry; Escape closes the window.
        if (message.id == resources::DialogControl::ok && palettes.surface != nullptr) {
            editEntry(app, palettes.picked);
        } else if (message.id == resources::DialogControl::cancel) {
            hidePaletteWindow(app);
        }
        return 0;
    case Message::Type::Close:
        hidePaletteWindow(app);
        return 1;
    case Message::Type::Destroy:
        paletteWindowDestroyed(app, window);
        return 0;
    default:
        return 0;
    }
}

} // namespace

void drawPaletteWindow(Application& app)
{
    const PaletteState& palettes = app.palettes;
    if (!palettes.windowShown || palettes.surface == nullptr) {
        return;
    }
    platform::Surface& s = *palettes.surface;
    s.fillRect({gridLeft - 2, gridTop - 2, gridLeft + paletteSize * box + 2,
                gridTop + paletteRows * box + 2},
               platform::dialogBackground);
    const UsedEntries used = usedEntries(app);
    const Rect first = boxRect(used.first, 0);
    const Rect last = boxRect(used.first + used.count - 1, 0);
    s.fillRect({first.left, first.top, last.right, last.bottom}, frameColour);
    s.fillRect({first.left + 1, first.top + 1, last.right - 1, last.bottom - 1},
               platform::dialogBackground);
    for (int entry = 0; entry < fullPaletteSize; ++entry) {
        const Colour colour = entryColour(palettes.entries, entry);
        if (entry == palettes.picked) {
            s.fillRect(boxRect(entry, 1), frameColour);
            s.fillRect(boxRect(entry, 2), ringColour);
            s.fillRect(boxRect(entry, 3), colour);
        } else {
            s.fillRect(boxRect(entry, 2), colour);
        }
    }
    app.platform.setControlText(palettes.window, resources::PaletteControl::status,
                                describeEntry(palettes, palettes.picked));
}

void togglePaletteWindowCommand(Application& app)
{
    if (app.palettes.windowShown) {
        hidePaletteWindow(app);
        return;
    }
    const platform::DialogTemplate* dialog = resources::dialogTemplate(resources::paletteDialogId);
    if (dialog == nullptr) {
        return;
    }
    app.platform.createDialog(
        *dialog, app.main.window,
        [&app](platform::WindowHandle window, const Message& message) {
            return paletteProcedure(app, window, message);
        },
        0);
}

void hidePaletteWindow(Application& app)
{
    PaletteState& palettes = app.palettes;
    if (!palettes.windowShown) {
        return;
    }
    const platform::WindowHandle window = palettes.window;
    palettes.windowRect = app.platform.windowRect(window);
    app.platform.destroyWindow(window);
    paletteWindowDestroyed(app, window);
}

} // namespace tess
