/*
 * Turns the sheet tool's command line into SheetOptions and builds its help text.
 * parseSheetArguments first looks for --help anywhere, then reads the command. It then walks the
 * remaining arguments once, storing each option's text or flag and collecting the two file names.
 * Only after that walk are the texts checked and converted, in a fixed order, so the first rule
 * broken is the one reported. readWholeNumber and readCount read the numeric options within their
 * ranges. The help text is fixed text around a list of palette kinds, built from paletteKindRows
 * and wrapped to 80 columns.
 */
#include "sheet/sheet_options.h"

#include "sheet/offset_text.h"
#include "tiles/palette.h"
#include "tiles/palette_files.h"
#include "tiles/tile_format.h"

#include <string>
#include <vector>

namespace tess::sheet {

namespace {

// The help before the palette file's kinds, which are listed from their table.
constexpr std::string_view helpStart =
    R"(Usage:
  tessarine-sheet rip    ROM SHEET --offset O (--bpp 1|2|3|4 | --format F)
                         [--size 8x8|8x12] [--count N] [--columns C]
                         [--lorom|--hirom [--header N]]
                         [--palette FILE [--palette-kind K]] [--row R]
  tessarine-sheet insert ROM SHEET --offset O (--bpp 1|2|3|4 | --format F)
                         [--size 8x8|8x12] [--count N] [--dry-run]
                         [--lorom|--hirom [--header N]]
                         [--palette FILE [--palette-kind K]] [--row R]
  tessarine-sheet --help

rip     reads tiles from ROM and writes them to SHEET, an indexed PNG whose palette
        is the format's colours, or a 24-bit BMP when SHEET ends in .bmp. Tiles run
        left to right, then top to bottom; a partial last row is padded with
        colour 0.
insert  reads SHEET (a PNG, indexed or not, or a 24-bit BMP), gives every pixel
        the index of the format's colour it equals and writes the tiles into ROM
        from the offset on. An indexed PNG's pixel keeps its index when the
        file's palette has the format's colour there, else it goes by colour (so
        a palette another program reordered still works); any other sheet goes
        by colour, a colour the format has twice taking the first of them.
        ROM is replaced whole or not at all, and left alone when nothing in it
        changes. A pixel of a colour outside the format's palette, a sheet that
        is not whole tiles or is larger than the tiles from the offset to the
        end of ROM (a partial last row aside), and tiles that would run past the
        end of ROM are errors, and then nothing is written.
SHEET and ROM must be two different files.

Options:
  --offset O     where the first tile starts: decimal (512), or hexadecimal with
                 a leading lower-case x (x200). With --lorom or --hirom it is a
                 SNES address. It must lie inside the file.
  --bpp B        bits per pixel of the SNES planar formats: 1 (2 colours), 2 (4),
                 3 (8) or 4 (16); the same as --format snes1 .. snes4.
  --format F     the pixel format by name (instead of --bpp):
                   snes1   2 colours, one plane, a byte per row (also 1bpp)
                   snes2   4 colours, SNES, Game Boy (also gb)
                   snes3   8 colours, SNES
                   snes4   16 colours, SNES, PC Engine
                   nes     4 colours, NES
                   sms     16 colours, Master System, Game Gear
                   md      16 colours, Mega Drive
                   gba4    16 colours, GBA, DS
                   snes8   256 colours, SNES
                   gba8    256 colours, GBA, DS, SNES Mode 7 (also mode7)
  --size S       tile size, 8x8 (default) or 8x12 (8 wide, 12 high; snes1 and
                 snes2 only).
  --count N      rip: how many tiles (default: every whole tile from the offset to
                 the end of the file). insert: write only the first N tiles of
                 the sheet (default: all of them, padding included).
  --columns C    rip: tiles per row of the sheet (default 16; fewer when there
                 are fewer tiles).
  --dry-run      insert: write nothing; print how many tiles and bytes would
                 change.
  --lorom        read the offset as a LoROM address: 0x8000 is the first byte
                 after the copier header.
  --hirom        read the offset as a HiROM address: 0xC00000 is the first byte
                 after the copier header.
  --header N     size of the copier header before the cartridge data, in bytes
                 (default 512); only with --lorom or --hirom.
  --palette FILE the format's colours come from this palette file instead of
                 the program's own palette. Its kind is known from its first
                 bytes or its size; --palette-kind names it:
)";

// This part follows the palette kind list; sheetHelpText joins the three parts.
constexpr std::string_view helpEnd =
    R"(                 Entries the file does not have keep the program's colours.
  --palette-kind K
                 read FILE as kind K, one of the names above, for a size two
                 kinds share (such as 96 bytes: 32 RGB colours or 48 CGRAM
                 colours).
  --row R        formats of 16 colours or fewer: take their colours from entry
                 R * 16 of the palette on, R from 0 (default) to 15; the row
                 must start within the palette file's colours. The 256-colour
                 formats take all 256 entries and no --row.
  --help         show this text.

Example:
  tessarine-sheet rip game.sfc font.png --offset x8000 --lorom --bpp 2 --count 96
  tessarine-sheet insert game.sfc font.png --offset x8000 --lorom --bpp 2 --count 96
  tessarine-sheet rip game.gen sprites.png --offset x20000 --format md --count 64
  tessarine-sheet rip game.sfc hud.png --offset x10000 --bpp 4 --palette game.pal --row 2

Exit status: 0 done, 2 bad arguments or input (nothing written), 1 a file could
not be read or written.
)";

// A whole number made of decimal digits only; one too large for 64 bits reads as INT64_MAX, so
// that the caller can say how large it may be.
std::optional<std::int64_t> readWholeNumber(std::string_view text)
{
    // An empty text is no number. Signs and blanks are refused too, so -1 and +3 both read as
    // nothing.
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        // value > (INT64_MAX - digit) / 10 holds exactly when value * 10 + digit would pass
        // INT64_MAX. From then on the value stays at INT64_MAX, so twenty nines read as INT64_MAX
        // and fail any 32-bit maximum.
        value = value > (INT64_MAX - digit) / 10 ? INT64_MAX : value * 10 + digit;
    }
    return value;
}

// A whole number within [minimum, maximum], or nothing with `error` saying which rule it breaks.
std::optional<std::int32_t> readCount(const std::string& option, const std::string& text,
                                      const char* what, std::int32_t minimum, std::int32_t maximum,
                                      std::string& error)
{
    const auto value = readWholeNumber(text);
    // A text that is no number and one below the minimum share a message. With minimum 1, --count
    // 0 gives "--count 0: the count must be a whole number above 0"; with minimum 0 the message
    // names no bound.
    if (!value || *value < minimum) {
        error = option + " " + text + ": " + what + " must be a whole number" +
                (minimum > 0 ? " above " + std::to_string(minimum - 1) : std::string());
        return std::nullopt;
    }
    // A saturated value ends up here, so a huge number is told its maximum rather than being
    // called no number.
    if (*value > maximum) {
        error = option + " " + text + ": " + what + " can be at most " + std::to_string(maximum);
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// Every format's name, its aliases in brackets: "snes1 (1bpp), snes2 (gb), ...".
std::string formatNameList()
{
    std::string list;
    for (const PixelFormat& format : pixelFormats) {
        if (!list.empty()) {
            list += ", ";
        }
        list += format.name;
        std::string aliases;
        // Aliases are found by scanning the alias table for entries whose target is this format's
        // name; a format with no alias gets no brackets.
        for (const auto& [alias, target] : pixelFormatAliases) {
            if (std::string_view(target) == format.name) {
                aliases += aliases.empty() ? "" : ", ";
                aliases += alias;
            }
        }
        if (!aliases.empty()) {
            list += " (" + aliases + ")";
        }
    }
    return list;
}

// `text` broken into lines of at most 80 characters at blanks, the first line starting with
// `first`, the others with as many blanks.
std::string wrapped(std::string_view first, std::string_view text)
{
    constexpr std::size_t width = 80;
    const std::string indent(first.size(), ' ');
    std::string out;
    std::string line(first);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view word = text.substr(start, end - start);
        // A word moves to a new line only when the current line already holds a word, so a word
        // longer than the width gets a line of its own rather than being split. indent has the
        // same length as first, so a line longer than indent has a word on it.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line = indent;
        }
        if (line.size() > indent.size()) {
            line += ' ';
        }
        line += word;
        // start moves past the blank; after the last word it passes text.size(), which ends the
        // loop.
        start = end + 1;
    }
    return out + line + "\n";
}

// The palette file's kinds, a line or two each: "jasc    JASC-PAL text (.pal), ...".
std::string paletteKindHelp()
{
    std::string text;
    for (const PaletteKindRow& row : paletteKindRows) {
        std::string first = "                   " + std::string(row.key);
        // The key starts at column 19 and its help at column 27. A key too long to fit before
        // column 27 gets one blank after it instead.
        first.resize(first.size() < 27 ? 27 : first.size() + 1, ' ');
        text += wrapped(first, row.help);
    }
    return text;
}

// "jasc (JASC palette), riff (RIFF palette), ...".
std::string paletteKindNames()
{
    std::string list;
    for (const PaletteKind kind : paletteKinds) {
        list += list.empty() ? "" : ", ";
        list += std::string(paletteKindKey(kind)) + " (" + std::string(paletteKindName(kind)) + ")";
    }
    return list;
}

} // namespace

std::string sheetHelpText()
{
    return std::string(helpStart) + paletteKindHelp() + std::string(helpEnd);
}

std::optional<SheetOptions> parseSheetArguments(std::span<const std::string> arguments,
                                                std::string& error)
{
    SheetOptions options;
    for (const std::string& argument : arguments) {
        // --help or -h anywhere returns the default options with no error, before the command or
        // any other argument is checked.
        if (argument == "--help" || argument == "-h") {
            return options;
        }
    }
    if (arguments.empty()) {
        error = "no command given (rip or insert; --help explains them)";
        return std::nullopt;
    }
    if (arguments[0] == "rip") {
        options.command = SheetCommand::Rip;
    } else if (arguments[0] == "insert") {
        options.command = SheetCommand::Insert;
    } else {
        error = "unknown command '" + arguments[0] + "' (rip or insert; --help explains them)";
        return std::nullopt;
    }
    // rip decides which command takes --columns and which takes --dry-run.
    const bool rip = options.command == SheetCommand::Rip;

    std::vector<std::string> positional;
    std::vector<std::string> seen;
    std::optional<std::string> offsetText, bppText, formatText, sizeText, countText, columnsText,
        headerText, paletteText, paletteKindText, rowText;
    bool lorom = false;
    bool hirom = false;
    // This walk only collects each value option's text, each flag, and every other argument as a
    // file name; checking waits until all arguments are seen.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        // Only a leading -- marks an option. Any other text, such as - or a single-dash word other
        // than -h, counts as a file name.
        if (name.size() < 2 || name.compare(0, 2, "--") != 0) {
            positional.push_back(name);
            continue;
        }
        std::optional<std::string> inlineValue;
        // --name=value splits at the first =, so --palette=a=b.pal gives a=b.pal as the value.
        if (const auto equals = name.find('='); equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        // Duplicates are caught by name after the split, so --count 3 together with --count=4 is
        // refused, as is a repeated flag or unknown option.
        for (const std::string& earlier : seen) {
            if (earlier == name) {
                error = name + " is given twice";
                return std::nullopt;
            }
        }
        seen.push_back(name);

        std::optional<std::string>* valueSlot = nullptr;
        if (name == "--offset") {
            valueSlot = &offsetText;
        } else if (name == "--bpp") {
            valueSlot = &bppText;
        } else if (name == "--format") {
            valueSlot = &formatText;
        } else if (name == "--size") {
            valueSlot = &sizeText;
        } else if (name == "--count") {
            valueSlot = &countText;
        } else if (name == "--columns" && rip) {
            valueSlot = &columnsText;
        } else if (name == "--header") {
            valueSlot = &headerText;
        } else if (name == "--palette") {
            valueSlot = &paletteText;
        } else if (name == "--palette-kind") {
            valueSlot = &paletteKindText;
        } else if (name == "--row") {
            valueSlot = &rowText;
        }
        if (valueSlot) {
            // A value option takes the next argument whatever it is, so --offset --bpp reads --bpp
            // as the offset text.
            if (inlineValue) {
                *valueSlot = *inlineValue;
            } else if (i + 1 < arguments.size()) {
                *valueSlot = arguments[++i];
            } else {
                error = name + " needs a value";
                return std::nullopt;
            }
            continue;
        }
        // --lorom and --hirom are flags for both commands, --dry-run only for insert.
        bool* flag = name == "--lorom"             ? &lorom
                     : name == "--hirom"           ? &hirom
                     : name == "--dry-run" && !rip ? &options.dryRun
                                                   : nullptr;
        if (!flag) {
            error = "unknown option " + name + " for " + arguments[0];
            return std::nullopt;
        }
        if (inlineValue) {
            error = name + " takes no value";
            return std::nullopt;
        }
        *flag = true;
    }

    // Exactly two file names are needed: ROM first, then SHEET.
    if (positional.size() != 2) {
        error = arguments[0] + " needs two files, ROM and SHEET";
        return std::nullopt;
    }
    options.romPath = positional[0];
    options.sheetPath = positional[1];

    if (!offsetText) {
        error = "--offset is missing";
        return std::nullopt;
    }
    // Only the text is read here. Whether the offset lies inside the ROM can be known only once
    // the file's size is, in placeRomTiles.
    const auto number = readOffsetText(*offsetText);
    if (!number) {
        error = "--offset " + *offsetText + ": Offset is not recognized.";
        return std::nullopt;
    }
    // offsetText is kept as typed, for messages that quote it.
    options.offsetText = *offsetText;
    options.offsetNumber = *number;

    if (bppText && formatText) {
        error = "--bpp and --format exclude each other (--bpp 1-4 names the SNES formats)";
        return std::nullopt;
    }
    if (!bppText && !formatText) {
        error = "--bpp or --format is missing";
        return std::nullopt;
    }
    if (bppText) {
        const auto bpp = readWholeNumber(*bppText);
        if (!bpp || *bpp < 1 || *bpp > 4) {
            error = "--bpp " + *bppText + ": bits per pixel must be 1, 2, 3 or 4";
            return std::nullopt;
        }
        // --bpp N takes entry N - 1 of pixelFormats, so the first four entries stand for 1 to 4
        // bits.
        options.format = &pixelFormats[static_cast<std::size_t>(*bpp - 1)];
    } else {
        options.format = formatNamed(*formatText);
        if (!options.format) {
            error =
                "--format " + *formatText + ": unknown format; the formats are " + formatNameList();
            return std::nullopt;
        }
    }

    if (sizeText) {
        bool found = false;
        // There is no break: every matching entry is taken, and the last one wins.
        for (std::size_t k = 0; k < tileSizeItemTexts.size(); ++k) {
            if (*sizeText == tileSizeItemTexts[k]) {
                options.tileSizeIndex = static_cast<std::int32_t>(k);
                found = true;
            }
        }
        if (!found) {
            error = "--size " + *sizeText + ": the tile size must be 8x8 or 8x12";
            return std::nullopt;
        }
    }
    const TileDimensions shape =
        tileSizeDimensionValues[static_cast<std::size_t>(options.tileSizeIndex)];
    // This is checked for the default size too when --size is absent, so any size and format pair
    // without a layout is refused here.
    if (!tileLayoutFor(shape.rows, shape.columns, *options.format)) {
        error = "8x12 tiles come only in 1 or 2 bits per pixel (--bpp 1 or 2, --format snes1 or "
                "snes2)";
        return std::nullopt;
    }

    if (countText) {
        // --count runs from 1 to INT32_MAX; readCount fills error on failure.
        options.count = readCount("--count", *countText, "the count", 1, INT32_MAX, error);
        if (!options.count) {
            return std::nullopt;
        }
    }
    if (columnsText) {
        // Rows of the sheet must stay within 32-bit pixel widths.
        const auto columns =
            readCount("--columns", *columnsText, "the columns", 1, INT32_MAX / 8, error);
        if (!columns) {
            return std::nullopt;
        }
        options.columns = *columns;
    }

    if (lorom && hirom) {
        error = "--lorom and --hirom exclude each other";
        return std::nullopt;
    }
    // With neither flag, the offset is a plain file offset.
    options.offsetMode = lorom   ? OffsetMode::LoRom
                         : hirom ? OffsetMode::HiRom
                                 : OffsetMode::StandardHex;
    // --header is refused without --lorom or --hirom; with either of them, 0 is allowed.
    if (headerText) {
        if (options.offsetMode == OffsetMode::StandardHex) {
            error = "--header applies only with --lorom or --hirom";
            return std::nullopt;
        }
        const auto header =
            readCount("--header", *headerText, "the header size", 0, INT32_MAX, error);
        if (!header) {
            return std::nullopt;
        }
        options.snesHeaderSize = *header;
    }

    if (paletteText) {
        // An empty value comes from --palette= with nothing after the = or from an empty argument.
        if (paletteText->empty()) {
            error = "--palette needs a file name";
            return std::nullopt;
        }
        options.palettePath = *paletteText;
    }
    if (paletteKindText) {
        if (!paletteText) {
            error = "--palette-kind applies only with --palette";
            return std::nullopt;
        }
        // The text is matched against each kind's key; options.paletteKind left empty means no key
        // matched.
        for (const PaletteKind kind : paletteKinds) {
            if (*paletteKindText == paletteKindKey(kind)) {
                options.paletteKind = kind;
            }
        }
        if (!options.paletteKind) {
            error = "--palette-kind " + *paletteKindText + ": unknown kind; the kinds are " +
                    paletteKindNames();
            return std::nullopt;
        }
    }
    if (rowText) {
        // The range is checked before the format, so --row 20 with a 256-colour format reports the
        // range first.
        const auto row = readCount("--row", *rowText, "the row", 0, 15, error);
        if (!row) {
            return std::nullopt;
        }
        if (options.format->colourCount > paletteSize) {
            error = std::string("--row applies only to formats of 16 colours or fewer; ") +
                    options.format->name + " takes all 256 entries of the palette";
            return std::nullopt;
        }
        options.row = *row;
    }
    return options;
}

} // namespace tess::sheet
