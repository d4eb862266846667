/*
 * Reads and writes the program's preferences under a settings key of its own per running instance:
 * the main window's place and size, the offset mode, the Layout Canvas and Palette window places,
 * the remembered palettes, the view settings and the recent-files list. loadPreferences fills the
 * Application's state from the key. Where a stored value is missing or out of range it keeps the
 * current one, and when the key cannot be opened it saves the current values instead.
 * savePreferences writes everything back. The recent-files list is kept most recent first, with
 * unused slots holding placeholder text. countInstances must run first, since its number picks the
 * key.
 */
#include "app/preferences.h"

#include "app/application.h"
#include "app/palette_commands.h"
#include "platform/menu_store.h"
#include "resources/resource_ids.h"

#include <optional>

namespace tess {

namespace {

constexpr std::string_view windowClassName = "Tessarine wndclass";
// Command of slot 1; slot n gets firstRecentFileCommand - 1 + n, so slot 3 is command 40041.
constexpr int firstRecentFileCommand = 40039;
constexpr int recentFilesPosition = resources::MenuIndex::recentFiles;

// Value names run from "MRU_File1" to the slot count; slots are numbered from 1.
std::string slotValueName(int slot)
{
    return "MRU_File" + std::to_string(slot);
}

// Text an unused slot holds, written to the store like a path, so every slot has a value to read
// back.
std::string placeholder(int slot)
{
    return "dummy" + std::to_string(slot);
}

// A slot holds at most 260 characters, like the fixed buffers the list was kept in.
std::string cutToSlot(std::string_view path)
{
    // Names longer than maxPathLength are cut, and addRecentFile compares the cut form, so two
    // long paths sharing their first maxPathLength characters count as one entry.
    return std::string(path.substr(0, Preferences::maxPathLength));
}

// A text value that does not fit its 261-byte read buffer cannot be read.
std::optional<std::string> readText(platform::SettingsKey& key, std::string_view name)
{
    // A value longer than maxPathLength is treated as missing, so the caller falls back as it
    // would for an absent value.
    std::optional<std::string> value = key.readString(name);
    if (value && value->size() > Preferences::maxPathLength) {
        return std::nullopt;
    }
    return value;
}

void readNumber(platform::SettingsKey& key, std::string_view name, std::int32_t& setting)
{
    // A missing value leaves the setting untouched; a present one is narrowed to 32 bits.
    if (const auto value = key.readNumber(name)) {
        setting = static_cast<std::int32_t>(*value);
    }
}

// A window place or size far beyond any screen (a damaged value) is as unreadable as a missing
// one: the window's edges worked out from it would pass the largest number.
constexpr std::int32_t farthestPlace = 1 << 20;

void readPlace(platform::SettingsKey& key, std::string_view name, std::int32_t& setting)
{
    // Starting from the current setting means a missing value keeps it; a value beyond ±1,048,576
    // is dropped as well.
    std::int32_t value = setting;
    readNumber(key, name, value);
    if (value >= -farthestPlace && value <= farthestPlace) {
        setting = value;
    }
}

// The view's zoom, columns, order and grid; a value out of its range keeps the setting.
void readViewSettings(platform::SettingsKey& key, MainWindowState& m)
{
    std::int32_t zoom = m.viewLook.zoom;
    readNumber(key, "ViewZoom", zoom);
    if (zoom >= ViewLook::minZoom && zoom <= ViewLook::maxZoom) {
        m.viewLook.zoom = zoom;
    }
    std::int32_t columns = m.viewColumnsSetting;
    readNumber(key, "ViewColumns", columns);
    // 0 to 256 columns are accepted; anything else keeps the current setting.
    if (columns >= 0 && columns <= 256) {
        m.viewColumnsSetting = columns;
    }
    std::int32_t order = static_cast<std::int32_t>(m.viewOrder);
    readNumber(key, "ViewOrder", order);
    if (order >= 0 && order < tileOrderCount) {
        m.viewOrder = tileOrderFrom(order);
    }
    std::int32_t grid = m.viewLook.grid ? 1 : 0;
    readNumber(key, "ViewGrid", grid);
    if (grid == 0 || grid == 1) {
        m.viewLook.grid = grid == 1;
    }
}

// Negative values are stored as their 32-bit pattern: a place of -8 is written as 4294967288.
std::uint32_t asNumber(std::int32_t value)
{
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::string preferencesKeyPath(int instanceNumber)
{
    // Instance 0 uses the key ending in "\0", the next running instance "\1", and so on.
    return "Software\\Tessarine\\1.0\\" + std::to_string(instanceNumber);
}

void countInstances(Application& app)
{
    // The instance number is how many top-level windows carry this program's window class; 0 when
    // none is found.
    app.preferences.instanceNumber = 0;
    for (const std::string& name : app.platform.topLevelWindowClasses()) {
        if (name == windowClassName) {
            ++app.preferences.instanceNumber;
        }
    }
}

void resetRecentFiles(Preferences& preferences)
{
    for (int slot = 1; slot <= Preferences::slotCount; ++slot) {
        // The array is indexed from 0 while slots and placeholders count from 1.
        preferences.recentFiles[static_cast<std::size_t>(slot - 1)] = placeholder(slot);
    }
    preferences.recentFileCount = 0;
}

void loadPreferences(Application& app, platform::WindowHandle owner)
{
    auto key =
        app.platform.openSettingsKey(preferencesKeyPath(app.preferences.instanceNumber), false);
    // No key yet: after the notice, saving the current values creates it, and nothing is read.
    if (!key) {
        app.platform.messageBox(owner,
                                "Tessarine is being started for the first time.\n It is "
                                "attempting to write values to the registry.",
                                "Notice:", platform::MessageButtons::Ok,
                                platform::MessageIcon::Information);
        savePreferences(app, owner);
        return;
    }

    const auto browser = readText(*key, "BrowserName");
    // A missing or over-long browser name falls back to the default one.
    app.process.browserName.assign(browser ? browser->c_str() : defaultBrowserName.data());

    Preferences& p = app.preferences;
    readPlace(*key, "iWindowX", p.windowX);
    readPlace(*key, "iWindowY", p.windowY);
    readPlace(*key, "iWindowWidth", p.windowWidth);
    readPlace(*key, "iWindowHeight", p.windowHeight);
    std::int32_t maximized = p.windowMaximized ? 1 : 0;
    readNumber(*key, "iWindowMaximized", maximized);
    // Any stored value other than 1 means not maximized.
    p.windowMaximized = maximized == 1;

    // A mode or a count outside its range is as unreadable as a missing value: it would pick no
    // mode, or list slots that do not exist.
    std::int32_t mode = static_cast<std::int32_t>(app.document.offsetMode);
    readNumber(*key, "iOffsetMode", mode);
    // Only modes 0 to 2 are taken; any other number keeps the current offset mode.
    if (mode >= 0 && mode <= 2) {
        app.document.offsetMode = static_cast<OffsetMode>(mode);
    }
    readPlace(*key, "LayoutX", app.canvas.canvasRect.left);
    readPlace(*key, "LayoutY", app.canvas.canvasRect.top);
    readPlace(*key, "PaletteX", app.palettes.windowRect.left);
    readPlace(*key, "PaletteY", app.palettes.windowRect.top);
    readRememberedPalettes(*key, app.palettes);
    readViewSettings(*key, app.main);
    std::int32_t count = p.recentFileCount;
    readNumber(*key, "iMRU_count", count);
    // A count above the slot count would list slots that do not exist, so it keeps the current
    // count.
    if (count >= 0 && count <= Preferences::slotCount) {
        p.recentFileCount = count;
    }

    bool lastSlotRead = false;
    for (int slot = 1; slot <= Preferences::slotCount; ++slot) {
        const auto path = readText(*key, slotValueName(slot));
        // Each unreadable slot gets its placeholder, so the array is fully set even when reads
        // fail.
        p.recentFiles[static_cast<std::size_t>(slot - 1)] = path ? *path : placeholder(slot);
        // Overwritten on each pass, so only the last slot's read decides whether the error box
        // appears.
        lastSlotRead = path.has_value();
    }
    if (!lastSlotRead) {
        app.platform.messageBox(owner, "Some values could not be initialized.",
                                "Registry error:", platform::MessageButtons::Ok,
                                platform::MessageIcon::Error);
    }
}

void savePreferences(Application& app, platform::WindowHandle owner)
{
    auto key =
        app.platform.openSettingsKey(preferencesKeyPath(app.preferences.instanceNumber), true);
    // Stays false when the key cannot be opened, so that failure and a failed flush give the same
    // message.
    bool stored = false;
    if (key) {
        const Preferences& p = app.preferences;
        key->writeString("BrowserName", app.process.browserName.text());
        key->writeNumber("iWindowX", asNumber(p.windowX));
        key->writeNumber("iWindowY", asNumber(p.windowY));
        key->writeNumber("iWindowWidth", asNumber(p.windowWidth));
        key->writeNumber("iWindowHeight", asNumber(p.windowHeight));
        key->writeNumber("iWindowMaximized", asNumber(p.windowMaximized ? 1 : 0));
        key->writeNumber("iOffsetMode",
                         asNumber(static_cast<std::int32_t>(app.document.offsetMode)));
        key->writeNumber("LayoutX", asNumber(app.canvas.canvasRect.left));
        key->writeNumber("LayoutY", asNumber(app.canvas.canvasRect.top));
        key->writeNumber("PaletteX", asNumber(app.palettes.windowRect.left));
        key->writeNumber("PaletteY", asNumber(app.palettes.windowRect.top));
        writeRememberedPalettes(*key, app.palettes);
        key->writeNumber("ViewZoom", asNumber(app.main.viewLook.zoom));
        key->writeNumber("ViewColumns", asNumber(app.main.viewColumnsSetting));
        key->writeNumber("ViewOrder", asNumber(static_cast<std::int32_t>(app.main.viewOrder)));
        key->writeNumber("ViewGrid", asNumber(app.main.viewLook.grid ? 1 : 0));
        // The count is written before the slots; all slots are written, placeholders included.
        key->writeNumber("iMRU_count", asNumber(p.recentFileCount));
        for (int slot = 1; slot <= Preferences::slotCount; ++slot) {
            key->writeString(slotValueName(slot),
                             p.recentFiles[static_cast<std::size_t>(slot - 1)]);
        }
        // The single writes are not checked, but values that never reach the store are reported.
        stored = key->flush();
    }
    if (!stored) {
        app.platform.messageBox(owner, "Preferences could not be saved to the registry.",
                                "Registry error:", platform::MessageButtons::Ok,
                                platform::MessageIcon::Error);
    }
}

void addRecentFile(Application& app, platform::WindowHandle owner)
{
    Preferences& p = app.preferences;
    // Cut to slot length first, so it matches a name stored in an earlier, cut form.
    const std::string name = cutToSlot(app.document.currentFileName.str());
    int found = -1;
    for (int i = 0; i < p.recentFileCount; ++i) {
        if (p.recentFiles[static_cast<std::size_t>(i)] == name) {
            found = i;
            break;
        }
    }
    // Everything above the slot that is given up moves one place down.
    int last = found;
    if (found < 0) {
        if (p.recentFileCount < Preferences::slotCount) {
            ++p.recentFileCount;
        }
        // For a new name, last is the final used slot after the count grows; when the list is
        // already full, that slot's entry is overwritten by the shift and so dropped.
        last = p.recentFileCount - 1;
    }
    for (int i = last; i > 0; --i) {
        p.recentFiles[static_cast<std::size_t>(i)] = p.recentFiles[static_cast<std::size_t>(i - 1)];
    }
    p.recentFiles[0] = name;
    // Every addition is saved at once, so the list survives even if the program ends without
    // saving.
    savePreferences(app, owner);
}

void removeRecentFile(Application& app, platform::WindowHandle owner, int slot)
{
    Preferences& p = app.preferences;
    // Slots are numbered from 1; a slot outside the listed ones changes nothing and shows no
    // message.
    if (slot < 1 || slot > p.recentFileCount) {
        return;
    }
    app.platform.messageBox(
        owner, "This file could not be accessed and\nwill be removed from the list.",
        "Notice:", platform::MessageButtons::Ok, platform::MessageIcon::Information);
    // Entries after the removed slot move up one place; the old last slot keeps its text but lies
    // beyond the new count.
    for (int i = slot; i < p.recentFileCount; ++i) {
        p.recentFiles[static_cast<std::size_t>(i - 1)] = p.recentFiles[static_cast<std::size_t>(i)];
    }
    --p.recentFileCount;
    savePreferences(app, owner);
}

void fillRecentFilesMenu(platform::MenuStore& menus, platform::MenuHandle fileMenu,
                         const Preferences& preferences)
{
    const platform::MenuHandle recent = menus.subMenu(fileMenu, recentFilesPosition);
    if (recent == platform::noMenu) {
        return;
    }
    // The submenu is emptied and rebuilt, so calling this again after any list change leaves no
    // stale items.
    while (menus.itemCount(recent) > 0) {
        menus.removeItem(recent, 0);
    }
    for (int slot = 1; slot <= preferences.recentFileCount; ++slot) {
        const std::string& path = preferences.recentFiles[static_cast<std::size_t>(slot - 1)];
        // Built piece by piece: GCC 12 at -O3 warns falsely about the chained operator+.
        std::string text = "&";
        text += std::to_string(slot);
        text += ' ';
        text += path;
        // Labels read "&1 path", making the slot number the item's access key; the command id maps
        // the item back to its slot.
        menus.appendItem(recent, firstRecentFileCommand - 1 + slot, text);
    }
}

} // namespace tess
