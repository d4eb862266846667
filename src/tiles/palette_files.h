#pragma once

#include "platform/geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

// The kinds of palette file the program reads. Three are known by their first bytes (JASC,
// RIFF, GIMP); the other three are plain colours, known only by their size.
enum class PaletteKind { Jasc, Riff, Gimp, Act, RawRgb, Cgram };

// Every kind, in the order of the enum and of paletteKindRows.
inline constexpr std::array<PaletteKind, 6> paletteKinds = {
    PaletteKind::Jasc, PaletteKind::Riff,   PaletteKind::Gimp,
    PaletteKind::Act,  PaletteKind::RawRgb, PaletteKind::Cgram,
};

// The most colours a palette file gives the program: one per entry of the palette.
constexpr int maxPaletteFileColours = 256;
// The largest palette file read: larger than any palette of 256 colours, however it is written.
constexpr std::int64_t maxPaletteFileSize = 1 << 20;

// A palette file read: its colours, or an error saying what is wrong with the file.
struct PaletteRead {
    std::vector<Colour> colours; // 1 to 256 of them when read, none on an error
    std::string error;           // empty when read
    // Colours the file holds past the first 256, which are left out (a GIMP palette may hold
    // more: GIMP's own "Named Colors" has 448).
    std::int64_t leftOut = 0;

    bool ok() const { return error.empty(); }
};

// How a kind is known from a file's bytes: not at all, by a header of its own (the file is then
// that kind and no other, even when it turns out damaged), or by its size alone.
enum class PaletteSniff { No, Header, Size };

// One kind of palette file, everything the program knows of it. The Load Palette filter, Save
// Palette As's choice by extension, the messages that list the kinds and the sheet tool's help are
// built from these rows, so a new kind is a reader and a row.
struct PaletteKindRow {
    PaletteKind kind = PaletteKind::Jasc;
    // "jasc": the short name the sheet tool's --palette-kind takes and the preferences remember.
    std::string_view key;
    // "JASC palette": the kind as messages name it.
    std::string_view name;
    // "JASC", "Adobe colour table": the kind in the lists of kinds.
    std::string_view listName;
    // What a list of every kind adds in brackets for a kind known by its size ("3 bytes a
    // colour"); empty for none.
    std::string_view listNote;
    // The sizes a file of a kind known by its size has, "a multiple of 3 up to 768"; empty for the
    // kinds with a header.
    std::string_view sizes;
    // The sheet tool's help: what the file is and how it is known.
    std::string_view help;
    // The extensions its files have, lower case with the dot; the first is the one it is saved
    // with. The unused places are empty.
    std::array<std::string_view, 3> extensions;
    PaletteSniff (*sniff)(std::span<const std::uint8_t> bytes) = nullptr;
    // Reads a file of the kind that is not empty.
    PaletteRead (*read)(std::span<const std::uint8_t> bytes) = nullptr;
    // The bytes of a file of the kind holding 1 to 256 colours; nullptr for the kinds not written.
    std::vector<std::uint8_t> (*write)(std::span<const Colour> colours) = nullptr;
};

// Every kind's row, in the order of paletteKinds.
extern const std::array<PaletteKindRow, 6> paletteKindRows;
const PaletteKindRow& paletteKindRow(PaletteKind kind);

// The kinds writePalette makes, in the order of the rows.
std::vector<PaletteKind> writablePaletteKinds();
// The kind Save Palette As writes a file of this name as: the writable kind one of whose
// extensions the name has, whatever its case; a JASC palette for any other name.
PaletteKind paletteKindForSaving(std::string_view fileName);
// Every extension of the kinds, each once, in the order of the rows: "*.pal;*.gpl;...".
std::string paletteFilePatterns();
// "JASC, RIFF, GIMP, Adobe colour table, raw RGB (3 bytes a colour) or SNES CGRAM (...)".
std::string paletteKindList();

// "JASC palette", "RIFF palette", "GIMP palette", "Adobe colour table", "raw RGB palette",
// "SNES CGRAM dump": the kind as messages name it.
std::string_view paletteKindName(PaletteKind kind);
// "jasc", "riff", "gpl", "act", "rgb", "cgram": the kind's short name, as the sheet tool's
// --palette-kind takes it and the preferences remember it.
std::string_view paletteKindKey(PaletteKind kind);
// The kind of a short name; nothing for any other text.
std::optional<PaletteKind> paletteKindFromKey(std::string_view key);

// The kinds a file's bytes may be, by their content alone. A file that starts with a kind's
// header ("JASC-PAL", "RIFF" with the form "PAL ", "GIMP Palette"; a UTF-8 byte order mark
// before the text ones is skipped) is that kind and no other, even when it turns out damaged.
// Any other file goes by its size:
//  - 768 or 772 bytes: an Adobe colour table. 768 bytes of raw RGB read as the same 256 colours,
//    so such a file is given as Act only;
//  - a multiple of 3 from 3 to 765 bytes: raw RGB (48 bytes for 16 colours, 192 for the
//    64-colour NES palettes);
//  - an even size from 32 to 512 bytes: a CGRAM dump.
// A size that fits both of the last two (96 bytes: 32 RGB colours or 48 CGRAM words) gives
// both, RawRgb first, so that the caller can ask which is meant. Empty: no kind fits.
std::vector<PaletteKind> paletteKindsOf(std::span<const std::uint8_t> bytes);

// Reads the bytes as a file of the given kind, whatever paletteKindsOf says of them. A file that
// gives no colour, or breaks its kind's rules anywhere, is an error, a sentence such as "The JASC
// palette says 16 colours but holds 12."; there is no partial result. A file that says more than
// 256 colours is an error too, except a GIMP palette, which gives its first 256 and says in
// `leftOut` how many more it holds.
PaletteRead readPalette(std::span<const std::uint8_t> bytes, PaletteKind kind);

// The bytes of a palette file, or why they cannot be had: a sentence without its full stop such
// as "there is no such file" or "it is a folder, a device or a pipe, not a plain file".
struct PaletteFileBytes {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string reason;   // empty when read
    bool missing = false; // nothing is at the path
    bool tooLarge = false;
};
// Reads a palette file whole: a plain file of at most maxPaletteFileSize bytes. Opening does not
// block, so naming a FIFO cannot hang.
PaletteFileBytes readPaletteFileBytes(const std::string& path);

// The bytes of a palette file of the given kind holding `colours` (the first 256 of them):
//  - Jasc: "JASC-PAL", "0100", the count and "r g b" lines, each line ending in CR LF;
//  - Gimp: "GIMP Palette", "Name: Tessarine", "Columns: 16", then "r g b" lines with a name;
//  - Cgram: a little-endian BGR555 word per colour (bgr555Of: the low 3 bits of each channel
//    are lost).
// The other kinds are not written: empty for them.
std::vector<std::uint8_t> writePalette(std::span<const Colour> colours, PaletteKind kind);

// A 15-bit colour, red in bits 0-4, green 5-9, blue 10-14, as emulators show it: each 5-bit
// channel v becomes (v << 3) | (v >> 2), so 0 is 0 and 31 is 255. Bit 15 is ignored.
Colour colourFromBgr555(std::uint16_t word);
// Back: the top 5 bits of each 8-bit channel; bit 15 is 0. colourFromBgr555 of it gives the
// colour again when the colour is one colourFromBgr555 makes.
std::uint16_t bgr555Of(Colour colour);

// The bytes read as little-endian BGR555 words, a colour for each whole word (an odd last byte
// is left out), however many there are: for taking a palette from the open file's bytes.
std::vector<Colour> coloursFromCgram(std::span<const std::uint8_t> bytes);

} // namespace tess
