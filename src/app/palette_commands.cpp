/*
 * Loads palettes from files, reads them from the open ROM, saves them, and remembers per open file
 * where its palette came from. The state lives in app.palettes: entries holds the full palette,
 * source says where it came from (default, a palette file, or a range of the ROM), and choice
 * holds the row and quarter in use. The load commands set entries and source, repaint through
 * showNewColours, and then call rememberPalette. rememberPalette stores the source under the open
 * file's full path and saves the preferences. restoreFilePalette applies a stored source again
 * through entriesOf, which rereads the file or the ROM. sourceText and sourceFromText convert a
 * source to and from the text that read/writeRememberedPalettes keep in the settings.
 */
#include "app/palette_commands.h"

#include "app/application.h"
#include "app/canvas_commands.h"
#include "app/current_format.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "app/view_commands.h"
#include "core/file_system.h"
#include "document/offset_text.h"
#include "exchange/safe_files.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace tess {

namespace {

namespace D = resources::DialogControl;
using platform::DialogResult;
using platform::Message;
using platform::MessageButtons;
using platform::MessageIcon;

constexpr const char* paletteCaption = "Palette error:";

void paletteError(Application& app, std::string_view text)
{
    app.platform.messageBox(app.main.window, text, paletteCaption, MessageButtons::Ok,
                            MessageIcon::Error);
}

void showStatusNote(Application& app, const std::string& note)
{
    // Skipped before the main window exists and for an empty note, so an earlier status text
    // stays.
    if (app.main.window != platform::noWindow && !note.empty()) {
        app.platform.setControlText(app.main.window, resources::MainControl::status, note);
    }
}

std::string countText(std::size_t count)
{
    // 1 gives "1 colour"; 0 or 2 give "0 colours" and "2 colours".
    return std::to_string(count) + (count == 1 ? " colour" : " colours");
}

// The colours of a palette file, the kind settled (asking when its size fits two); nothing when
// the user cancelled or the file cannot be read, which `error` then says.
struct FileColours {
    PaletteRead read;
    PaletteKind kind = PaletteKind::Jasc;
};

// "GIMP palette, 256 colours", and how many the file held past them.
std::string readText(PaletteKind kind, const PaletteRead& read)
{
    std::string text = std::string(paletteKindName(kind)) + ", " + countText(read.colours.size());
    if (read.leftOut > 0) {
        text += "; " + std::to_string(read.leftOut) + " more left out (a palette has at most 256)";
    }
    return text;
}

// Asks which of two kinds a file of an ambiguous size is: nothing when cancelled.
std::optional<PaletteKind> askKind(Application& app, std::size_t size, PaletteKind first,
                                   PaletteKind second)
{
    const std::string question =
        "This file of " + std::to_string(size) + " bytes can be read as a " +
        std::string(paletteKindName(first)) + " or as a " + std::string(paletteKindName(second)) +
        ".\n\nRead it as a " + std::string(paletteKindName(first)) + "?\n(No reads it as a " +
        std::string(paletteKindName(second)) + ".)";
    switch (app.platform.messageBox(app.main.window, question, "Palette kind:",
                                    MessageButtons::YesNoCancel, MessageIcon::Question)) {
    case DialogResult::Yes:
        return first;
    case DialogResult::No:
        return second;
    default:
        return std::nullopt;
    }
}

std::optional<FileColours> readPaletteFileAsking(Application& app, const std::string& path)
{
    const PaletteFileBytes file = readPaletteFileBytes(path);
    if (!file.bytes) {
        paletteError(app, "The palette file could not be read: " + file.reason + ".");
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& bytes = *file.bytes;
    // An empty list means no kind fits. With two or more, the user is asked about the first two
    // only, and any later kinds are never offered.
    const std::vector<PaletteKind> kinds = paletteKindsOf(bytes);
    if (kinds.empty()) {
        paletteError(app, "This file is not a palette: it is none of " + paletteKindList() + ".");
        return std::nullopt;
    }
    PaletteKind kind = kinds.front();
    if (kinds.size() > 1) {
        const std::optional<PaletteKind> chosen = askKind(app, bytes.size(), kinds[0], kinds[1]);
        if (!chosen) {
            return std::nullopt;
        }
        kind = *chosen;
    }
    // The chosen kind is read even if its parse then fails; the error is reported and nothing
    // changes.
    PaletteRead read = readPalette(bytes, kind);
    if (!read.ok()) {
        paletteError(app, read.error);
        return std::nullopt;
    }
    return FileColours{std::move(read), kind};
}

// The entries a palette of these colours gives: the colours from entry `first` on, the default
// palette everywhere else.
Palette entriesWith(const std::vector<Colour>& colours, int first)
{
    Palette entries;
    fillDefaultPalette(entries);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int entry = first + static_cast<int>(i);
        if (entry >= fullPaletteSize) {
            break;
        }
        entries[entry] = colours[i];
    }
    return entries;
}

// Where the remembered palette of the open file is kept; nullptr when it has none.
RememberedPalette* rememberedFor(PaletteState& palettes, const std::string& file)
{
    // An exact string match on the full path. rememberPalette keeps at most one record per file.
    for (RememberedPalette& r : palettes.remembered) {
        if (r.file == file) {
            return &r;
        }
    }
    return nullptr;
}

// The colours of a source; nothing, with `note` set, when they cannot be read any more.
std::optional<Palette> entriesOf(Application& app, const PaletteSource& source, std::string& note)
{
    switch (source.kind) {
    case PaletteSource::Kind::Default: {
        Palette entries;
        fillDefaultPalette(entries);
        return entries;
    }
    case PaletteSource::Kind::File: {
        // A file source is read again every time, so changes made to the file on disk show up.
        const PaletteFileBytes file = readPaletteFileBytes(source.path);
        if (!file.bytes) {
            note =
                "The palette file " + source.path +
                (file.missing ? std::string(" is gone") : " cannot be used (" + file.reason + ")") +
                ": default colours.";
            return std::nullopt;
        }
        const PaletteRead read = readPalette(*file.bytes, source.fileKind);
        if (!read.ok()) {
            note = "The palette file " + source.path + " cannot be read: default colours.";
            return std::nullopt;
        }
        // Colours from a palette file always start at entry 0.
        return entriesWith(read.colours, 0);
    }
    case PaletteSource::Kind::Rom: {
        const RomBuffer& rom = app.document.rom;
        // Compared without sums, which a remembered offset near the largest number would wrap.
        if (source.offset < 0 || source.offset > rom.size() || source.count < 1 ||
            source.count > (rom.size() - source.offset) / 2 || source.firstEntry < 0 ||
            source.count > fullPaletteSize - source.firstEntry) {
            note = "The palette's offset lies outside the file: default colours.";
            return std::nullopt;
        }
        const std::vector<Colour> colours = coloursFromCgram(std::span<const std::uint8_t>(
            rom.data() + source.offset, static_cast<std::size_t>(2 * source.count)));
        // ROM colours are laid over the entries already shown. restoreFilePalette resets them to
        // the defaults first, so another file's colours do not carry over.
        Palette entries = app.palettes.entries;
        // Entries that are not a full palette are rebuilt from the defaults, so the writes below
        // stay in range.
        if (entries.size() != fullPaletteSize) {
            entries.release();
            fillDefaultPalette(entries);
        }
        for (std::size_t i = 0; i < colours.size(); ++i) {
            entries[source.firstEntry + static_cast<int>(i)] = colours[i];
        }
        return entries;
    }
    }
    // Reached only for a kind value outside the three cases.
    return std::nullopt;
}

// The default palette, row 0.
void useDefaultPalette(PaletteState& palettes)
{
    // Releasing first means the default palette is filled into fresh storage. Source and choice go
    // back to their defaults, which is row 0.
    palettes.entries.release();
    fillDefaultPalette(palettes.entries);
    palettes.source = PaletteSource{};
    palettes.choice = PaletteChoice{};
}

// --- the "Palette from File" dialog ---

std::intptr_t fromFileProcedure(Application& app, PaletteState::FromFileTexts& texts,
                                platform::WindowHandle dialog, const Message& message)
{
    platform::Platform& p = app.platform;
    switch (message.type) {
    case Message::Type::InitDialog:
        p.setControlText(dialog, D::edit, texts.offset);
        p.setControlText(dialog, D::count, texts.count);
        p.setFocus(dialog, 0);
        return 0;
    case Message::Type::Command:
        if (message.id == D::ok) {
            // The texts are stored only on OK. A cancel keeps the previous texts for the next time
            // the dialog opens.
            texts.offset = p.controlText(dialog, D::edit);
            texts.count = p.controlText(dialog, D::count);
            p.endDialog(dialog, 1);
            return 1;
        }
        if (message.id == D::cancel) {
            p.endDialog(dialog, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// A text from the preferences as a note shows it: quoted, control characters as '?', a long one
// cut short.
std::string shownText(std::string_view text)
{
    constexpr std::size_t longest = 60;
    std::string out = "\"";
    for (const char c : text.substr(0, longest)) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL become '?'. Bytes above 0x7F are kept, so UTF-8 text still
        // shows.
        out += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    // A 70-character text shows its first 60 characters, followed by ...".
    return out + (text.size() > longest ? "...\"" : "\"");
}

std::string entryText(int entry)
{
    return std::to_string(entry);
}

} // namespace

std::string fullPathOf(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // On failure the path comes back unchanged. lexically_normal turns "/a/./b/../c" into "/a/c".
    return error ? path : full.lexically_normal().string();
}

std::string sourceText(const PaletteSource& source)
{
    switch (source.kind) {
    case PaletteSource::Kind::File:
        // The path goes last, so colons inside it survive: sourceFromText takes everything after
        // the second colon as the path.
        return "file:" + std::string(paletteKindKey(source.fileKind)) + ":" + source.path;
    case PaletteSource::Kind::Rom:
        // For example, "rom:4096:16:32" means 16 colours at offset 4096, placed from entry 32.
        return "rom:" + std::to_string(source.offset) + ":" + std::to_string(source.count) + ":" +
               std::to_string(source.firstEntry);
    case PaletteSource::Kind::Default:
        break;
    }
    // A default source gives empty text, and readRememberedPalettes reads empty text as the
    // default source again.
    return {};
}

std::optional<PaletteSource> sourceFromText(std::string_view text)
{
    // Returns the text up to the first colon and moves past that colon. With no colon left, it
    // returns everything and leaves the text empty.
    const auto field = [&text]() {
        const std::size_t colon = text.find(':');
        std::string_view part = text.substr(0, colon);
        text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
        return part;
    };
    const auto number = [](std::string_view digits, std::int64_t& value) {
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole field must be digits. An empty field is rejected. A leading '-' parses, but
        // the range checks below turn it away.
        return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    };
    PaletteSource source;
    const std::string_view kind = field();
    if (kind == "file") {
        const std::optional<PaletteKind> fileKind = paletteKindFromKey(field());
        if (!fileKind || text.empty()) {
            return std::nullopt;
        }
        source.kind = PaletteSource::Kind::File;
        source.fileKind = *fileKind;
        // Everything left, colons included, is the path. A missing path makes the source
        // unreadable.
        source.path = std::string(text);
        return source;
    }
    if (kind == "rom") {
        std::int64_t offset = 0;
        std::int64_t count = 0;
        std::int64_t first = 0;
        // The third number is the whole remaining text, so "rom:1:2:3:4" fails on "3:4". The range
        // checks match the ones entriesOf applies, except that the offset is not yet checked
        // against a ROM.
        if (!number(field(), offset) || !number(field(), count) || !number(text, first) ||
            offset < 0 || count < 1 || count > fullPaletteSize || first < 0 ||
            first > fullPaletteSize - count) {
            return std::nullopt;
        }
        source.kind = PaletteSource::Kind::Rom;
        source.offset = offset;
        source.count = static_cast<int>(count);
        source.firstEntry = static_cast<int>(first);
        return source;
    }
    return std::nullopt;
}

void refreshColours(Application& app)
{
    // The colours used for drawing depend on the current format's colour count as well as on the
    // entries and choice.
    app.palette =
        coloursFor(app.palettes.entries, app.palettes.choice, currentFormat(app).colourCount);
}

void showNewColours(Application& app)
{
    placePalettePanel(app);
    paintMainWindow(app);
    redrawLayoutCanvas(app);
    drawPaletteWindow(app);
}

void loadPaletteCommand(Application& app)
{
    platform::FileDialogRequest request;
    request.owner = app.main.window;
    request.title = "Load Palette";
    request.filters = {
        {"Palettes (" + paletteFilePatterns() + ")", paletteFilePatterns()},
        {"All Files (*.*)", "*.*"},
    };
    request.flags =
        platform::FileDialogFlag::FileMustExist | platform::FileDialogFlag::HideReadOnly;
    // The longest path the dialog may return.
    request.maxPathLength = 4096;
    const std::optional<std::string> chosen = app.platform.openFileDialog(request);
    if (!chosen) {
        return;
    }
    const std::optional<FileColours> read = readPaletteFileAsking(app, *chosen);
    if (!read) {
        return; // said why, or cancelled: the palette stays as it was
    }
    PaletteState& palettes = app.palettes;
    palettes.entries = entriesWith(read->read.colours, 0);
    palettes.source = PaletteSource{};
    palettes.source.kind = PaletteSource::Kind::File;
    // Stored as a full path, so reading it again later does not depend on the working directory.
    palettes.source.path = fullPathOf(*chosen);
    palettes.source.fileKind = read->kind;
    // A palette of one row shows in the first row.
    if (read->read.colours.size() <= static_cast<std::size_t>(paletteSize)) {
        palettes.choice = PaletteChoice{};
    }
    showNewColours(app);
    // Also saves the preferences, so the new source survives a restart.
    rememberPalette(app);
    showStatusNote(app, readText(read->kind, read->read));
}

void paletteFromFileCommand(Application& app)
{
    if (!app.document.fileLoaded) {
        return;
    }
    const platform::DialogTemplate* dialog =
        resources::dialogTemplate(resources::paletteFromFileDialogId);
    if (dialog == nullptr) {
        return;
    }
    PaletteState::FromFileTexts& texts = app.palettes.fromFile;
    if (app.platform.runModalDialog(
            *dialog, app.main.window,
            [&app, &texts](platform::WindowHandle window, const Message& message) {
                return fromFileProcedure(app, texts, window, message);
            },
            0) == 0) {
        return;
    }
    const char* offsetError = nullptr;
    // The offset text is read the same way as a jump: it follows the offset mode, and "+" or "-"
    // counts from the selected tile.
    const std::optional<std::int64_t> offset = typedOffsetTarget(app, texts.offset, offsetError);
    if (!offset) {
        paletteError(app, offsetError);
        return;
    }
    std::int64_t count = 0;
    // Counts outside 1 to 256, or text that does not read as a number, give the same message.
    if (!readOffsetText(texts.count, 16, count) || count < 1 || count > fullPaletteSize) {
        paletteError(app, "The number of colours must be 1 to 256.");
        return;
    }
    PaletteState& palettes = app.palettes;
    // Colours go in from the start of the chosen row; row 3 starts at entry 3*paletteSize.
    const int first = palettes.choice.row * paletteSize;
    if (first + count > fullPaletteSize) {
        paletteError(app, "From row " + std::to_string(palettes.choice.row) +
                              " on there is room for " +
                              countText(static_cast<std::size_t>(fullPaletteSize - first)) + ".");
        return;
    }
    // Each colour takes 2 bytes. An offset at the very end of the file leaves 0 available.
    const std::int64_t available = (fileSize(app.document) - *offset) / 2;
    if (available < count) {
        paletteError(app,
                     "Only " +
                         countText(static_cast<std::size_t>(std::max<std::int64_t>(available, 0))) +
                         " lie between the offset and the end of the file.");
        return;
    }
    PaletteSource source;
    source.kind = PaletteSource::Kind::Rom;
    source.offset = *offset;
    source.count = static_cast<int>(count);
    source.firstEntry = first;
    std::string note;
    // entriesOf repeats the bounds checks and lays the colours over the current entries, so the
    // other entries stay as shown.
    const std::optional<Palette> entries = entriesOf(app, source, note);
    if (!entries) {
        paletteError(app, note);
        return;
    }
    palettes.entries = *entries;
    palettes.source = source;
    showNewColours(app);
    rememberPalette(app);
    showStatusNote(app, countText(static_cast<std::size_t>(count)) + " read at offset " +
                            std::to_string(*offset) + " into entries " + entryText(first) + "-" +
                            entryText(first + static_cast<int>(count) - 1));
}

void savePaletteCommand(Application& app)
{
    platform::FileDialogRequest request;
    request.owner = app.main.window;
    request.title = "Save Palette As";
    request.filters = {
        {"JASC Palette (*.pal)", "*.pal"},
        {"GIMP Palette (*.gpl)", "*.gpl"},
        {"SNES CGRAM (*.bin)", "*.bin"},
    };
    request.flags =
        platform::FileDialogFlag::OverwritePrompt | platform::FileDialogFlag::HideReadOnly;
    request.maxPathLength = 4096;
    request.defaultExtension = "pal";
    const std::optional<std::string> chosen = app.platform.saveFileDialog(request);
    if (!chosen) {
        return;
    }
    // The kind goes by the name's extension; any other name is written as a JASC palette.
    const PaletteKind kind = paletteKindForSaving(*chosen);
    const PaletteState& palettes = app.palettes;
    // All entries are written, not just the rows in use.
    const std::vector<Colour> colours(&palettes.entries[0],
                                      &palettes.entries[0] + palettes.entries.size());
    const std::vector<std::uint8_t> bytes = writePalette(colours, kind);
    // An empty encoding is treated as a failed write.
    if (bytes.empty() || !writeFileAtomically(*chosen, bytes)) {
        paletteError(app, "The palette file could not be written.");
        return;
    }
    showStatusNote(app,
                   std::string(paletteKindName(kind)) + " written, " + countText(colours.size()));
}

void rememberPalette(Application& app)
{
    if (!app.document.fileLoaded) {
        return;
    }
    PaletteState& palettes = app.palettes;
    // The record is keyed by the same full-path form that restoreFilePalette looks up.
    const std::string file = fullPathOf(app.document.currentFileName.str());
    // The file's view, kept in the same record, stays as it was.
    const RememberedPalette* before = rememberedFor(palettes, file);
    // The view is copied out before the erase below, which would leave the pointer dangling.
    const RememberedView view = before != nullptr ? before->view : RememberedView{};
    // Every record for this file is removed, and a new one is inserted at the front. The list thus
    // holds at most one record per file, most recent first.
    std::erase_if(palettes.remembered, [&](const RememberedPalette& r) { return r.file == file; });
    // A default palette at row 0, quarter 0, with no view kept, is not stored, so the file is
    // forgotten.
    if (palettes.source.kind != PaletteSource::Kind::Default || palettes.choice.row != 0 ||
        palettes.choice.quarter != 0 || view.kept) {
        palettes.remembered.insert(
            palettes.remembered.begin(),
            RememberedPalette{file, palettes.source, palettes.choice, {}, view});
    }
    // Trimming drops records from the end, which are the least recently used.
    if (palettes.remembered.size() > static_cast<std::size_t>(PaletteState::rememberedLimit)) {
        palettes.remembered.resize(PaletteState::rememberedLimit);
    }
    savePreferences(app, app.main.window);
}

std::string restoreFilePalette(Application& app)
{
    PaletteState& palettes = app.palettes;
    const std::string file = fullPathOf(app.document.currentFileName.str());
    const RememberedPalette* remembered = rememberedFor(palettes, file);
    if (remembered == nullptr) {
        useDefaultPalette(palettes);
        return {};
    }
    const RememberedPalette found = *remembered;
    std::string note;
    // A ROM source adds to the default palette, not to the one another file showed.
    useDefaultPalette(palettes);
    // Text that named no source gives the default colours and a note quoting it.
    if (!found.damaged.empty()) {
        return "The remembered palette " + shownText(found.damaged) +
               " names no palette: default colours.";
    }
    // On failure the default palette set above stays, and the note explains why.
    const std::optional<Palette> entries = entriesOf(app, found.source, note);
    if (!entries) {
        return note;
    }
    palettes.entries = *entries;
    palettes.source = found.source;
    palettes.choice = found.choice;
    // An empty result means there is nothing to report.
    return {};
}

void readRememberedPalettes(platform::SettingsKey& key, PaletteState& palettes)
{
    // With no count stored, the list in memory is left as it is.
    const std::optional<std::uint32_t> count = key.readNumber("iPaletteCount");
    if (!count) {
        return;
    }
    palettes.remembered.clear();
    // Settings names are numbered from 1, and no more than the limit are read.
    const int n = static_cast<int>(std::min<std::uint32_t>(*count, PaletteState::rememberedLimit));
    for (int i = 1; i <= n; ++i) {
        const std::string number = std::to_string(i);
        const std::optional<std::string> file = key.readString("PaletteFile" + number);
        const std::optional<std::string> text = key.readString("PaletteSource" + number);
        const std::optional<std::uint32_t> row = key.readNumber("iPaletteRow" + number);
        const std::optional<std::uint32_t> quarter = key.readNumber("iPaletteQuarter" + number);
        // The row must be below paletteRows. A bad quarter only resets to 0 further down.
        if (!file || file->empty() || !text || !row || *row >= paletteRows) {
            continue; // a damaged entry is forgotten, the others stay
        }
        RememberedPalette r;
        r.file = *file;
        // Empty source text leaves the default source.
        if (!text->empty()) {
            const std::optional<PaletteSource> source = sourceFromText(*text);
            if (source) {
                r.source = *source;
            } else {
                r.damaged = *text;
            }
        }
        r.choice.row = static_cast<int>(*row);
        r.choice.quarter =
            quarter && *quarter < paletteRowQuarters ? static_cast<int>(*quarter) : 0;
        // The view's four values come together or not at all; the window checks them against
        // the file when it opens.
        const auto size = key.readNumber("iViewTileSize" + number);
        const auto format = key.readNumber("iViewFormat" + number);
        const auto start = key.readNumber("iViewStart" + number);
        const auto selected = key.readNumber("iViewSelected" + number);
        if (size && format && start && selected) {
            // Casts the stored numbers back to int32, reversing the casts in
            // writeRememberedPalettes.
            r.view = {true, static_cast<std::int32_t>(*size), static_cast<std::int32_t>(*format),
                      static_cast<std::int32_t>(*start), static_cast<std::int32_t>(*selected)};
        }
        palettes.remembered.push_back(std::move(r));
    }
}

void writeRememberedPalettes(platform::SettingsKey& key, const PaletteState& palettes)
{
    // Reading stops at this count, so values stored under higher numbers by a longer earlier list
    // are never read.
    key.writeNumber("iPaletteCount", static_cast<std::uint32_t>(palettes.remembered.size()));
    for (std::size_t i = 0; i < palettes.remembered.size(); ++i) {
        const RememberedPalette& r = palettes.remembered[i];
        const std::string number = std::to_string(i + 1);
        key.writeString("PaletteFile" + number, r.file);
        key.writeString("PaletteSource" + number,
                        r.damaged.empty() ? sourceText(r.source) : r.damaged);
        key.writeNumber("iPaletteRow" + number, static_cast<std::uint32_t>(r.choice.row));
        key.writeNumber("iPaletteQuarter" + number, static_cast<std::uint32_t>(r.choice.quarter));
        // The view's numbers are written only when kept. Reading needs all four, so either all of
        // them come back or none do.
        if (r.view.kept) {
            const auto asNumber = [](std::int32_t value) {
                // Conversion to unsigned wraps modulo 2^32, so -1 is stored as 4294967295 and
                // reads back as -1.
                return static_cast<std::uint32_t>(value);
            };
            key.writeNumber("iViewTileSize" + number, asNumber(r.view.tileSizeIndex));
            key.writeNumber("iViewFormat" + number, asNumber(r.view.formatIndex));
            key.writeNumber("iViewStart" + number, asNumber(r.view.start));
            key.writeNumber("iViewSelected" + number, asNumber(r.view.selected));
        }
    }
}

} // namespace tess
