/*
 * Reads, recognises and writes palette files in six formats, driven by one table whose rows give
 * each format's key, names, extensions and its sniff, read and write functions. paletteKindsOf
 * runs every row's sniff over the bytes: a header match settles the format at once, otherwise
 * every format whose size fits is offered. readPalette refuses empty input and hands the bytes to
 * the row's reader, which returns either colours or a sentence for the user; the text readers
 * share line and word helpers. writePalette caps the colours at the file limit and passes them to
 * the row's writer; rows without one produce no bytes.
 */
#include "tiles/palette_files.h"

#include "core/file_system.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tess {

namespace {

constexpr std::string_view jascMagic = "JASC-PAL";
constexpr std::string_view gimpMagic = "GIMP Palette";
// Matched only at the very start of the text, by the text readers and the header sniffs.
constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

// An Adobe colour table: 256 RGB triples, and in the longer form a big-endian count of the
// colours used and the transparent entry.
constexpr std::size_t actSize = 768;
constexpr std::size_t actSizeWithCount = 772;
constexpr std::size_t smallestDetectedCgram = 32; // 16 colours, one SNES palette row
// The largest sizes the binary readers accept: 2 bytes a colour for CGRAM, 3 for raw RGB, each at
// the file colour limit.
constexpr std::size_t largestCgram = 2 * maxPaletteFileColours;
constexpr std::size_t largestRawRgb = 3 * maxPaletteFileColours;

std::string_view asText(std::span<const std::uint8_t> bytes)
{
    // A view over the same bytes, with no copy; it is valid only while the span's storage is.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The text of a text palette, without the byte order mark some editors put before it.
std::string_view textOf(std::span<const std::uint8_t> bytes)
{
    std::string_view text = asText(bytes);
    if (text.starts_with(utf8Bom)) {
        text.remove_prefix(utf8Bom.size());
    }
    return text;
}

bool isRiffPalette(std::span<const std::uint8_t> bytes)
{
    const std::string_view text = asText(bytes);
    // A RIFF form holds the id in bytes 0-3, the length in 4-7 and the form type in 8-11; fewer
    // than 12 bytes cannot hold that.
    return text.size() >= 12 && text.starts_with("RIFF") && text.substr(8, 4) == "PAL ";
}

std::uint32_t littleEndian32(const std::uint8_t* p)
{
    // Byte 0 is the least significant: bytes 10 00 00 00 give 16.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t littleEndian16(const std::uint8_t* p)
{
    // The bytes are promoted to int before the shift, so the high byte is kept.
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    // CR counts as a blank at both ends, so a CR left after linesOf's single strip, as with CR CR
    // LF endings, still goes.
    while (!text.empty() && (isBlank(text.front()) || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The text's lines, each without its LF or CR LF.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // A last line without LF is still taken; text ending in LF adds no empty last line,
        // because the loop stops once the text is empty.
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A whole number of decimal digits alone; one too large for 32 bits reads as INT32_MAX.
std::optional<std::int32_t> wholeNumber(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Saturating keeps long digit strings from overflowing; e.g. "99999999999" reads as
        // INT32_MAX, which fails every range check in this file.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), INT32_MAX);
    }
    return static_cast<std::int32_t>(value);
}

// The first blank-separated word of `text`, which loses it and the blanks before and after.
std::string_view takeWord(std::string_view& text)
{
    // An all-blank text gives an empty word, which wholeNumber rejects.
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end])) {
        ++end;
    }
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    // Trailing blanks go too, so after the third channel `rest` starts at the next word or is
    // empty.
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    return word;
}

// "r g b" at the start of a line: three numbers 0-255 separated by blanks. `rest` gets what
// follows them.
std::optional<Colour> colourWords(std::string_view line, std::string_view& rest)
{
    std::uint8_t channels[3];
    for (std::uint8_t& channel : channels) {
        const auto value = wholeNumber(takeWord(line));
        // A missing, non-digit or over-255 channel fails; signs and points are not digits, so "-1"
        // and "1.5" fail too.
        if (!value || *value > 255) {
            return std::nullopt;
        }
        channel = static_cast<std::uint8_t>(*value);
    }
    rest = line;
    return rgb(channels[0], channels[1], channels[2]);
}

std::string quoted(std::string_view text)
{
    // At most 40 characters are shown; e.g. a 45-character line becomes its first 40 followed by
    // ...". Control bytes become ? so the message stays on one line.
    constexpr std::size_t longest = 40;
    std::string out = "\"";
    for (char c : text.substr(0, longest)) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return out + (text.size() > longest ? "...\"" : "\"");
}

std::string colourCountText(std::int64_t count)
{
    // Singular only for exactly 1: "1 colour", but "0 colours".
    return std::to_string(count) + (count == 1 ? " colour" : " colours");
}

// The digits of a whole number without its leading zeros, the longest cut short.
std::string numberAsWritten(std::string_view digits)
{
    constexpr std::size_t longest = 20;
    // The size guard keeps a lone zero, so "000" gives "0" and "00042" gives "42".
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    return digits.size() > longest ? std::string(digits.substr(0, longest)) + "..."
                                   : std::string(digits);
}

PaletteRead failed(std::string error)
{
    // No colours, and the message as the error.
    return {{}, std::move(error)};
}

// The error for a count outside 1-256, or nothing.
std::optional<std::string> countRefusal(std::string_view kind, std::int64_t count, bool says)
{
    // `says` picks the wording for a count the file declares rather than one counted in it. A
    // count from 1 up to the limit gives no refusal.
    if (count == 0) {
        return "The " + std::string(kind) + (says ? " says it holds" : " holds") + " no colours.";
    }
    if (count > maxPaletteFileColours) {
        return "The " + std::string(kind) + (says ? " says " : " holds ") + colourCountText(count) +
               "; a palette has at most 256.";
    }
    return std::nullopt;
}

std::string lineRefusal(std::string_view kind, std::size_t lineIndex, std::string_view line)
{
    // Callers pass a zero-based index into linesOf's result, which starts at the file's first
    // line, so adding 1 gives the line number an editor shows.
    return "Line " + std::to_string(lineIndex + 1) + " of the " + std::string(kind) + ", " +
           quoted(line) + ", is not a colour: red, green and blue from 0 to 255.";
}

PaletteRead readJasc(std::span<const std::uint8_t> bytes)
{
    const std::string_view kind = paletteKindName(PaletteKind::Jasc);
    const std::vector<std::string_view> lines = linesOf(textOf(bytes));
    // The magic must be a whole trimmed line here, not just a prefix as in the sniff.
    if (lines.empty() || trimmed(lines[0]) != jascMagic) {
        return failed("The first line of the file is not \"JASC-PAL\", so it is no JASC palette.");
    }
    if (lines.size() < 3) {
        return failed("The JASC palette ends before its colour count.");
    }
    if (trimmed(lines[1]) != "0100") {
        return failed("The JASC palette's version is " + quoted(trimmed(lines[1])) +
                      "; only 0100 is known.");
    }
    const std::string_view countText = trimmed(lines[2]);
    const auto said = wholeNumber(countText);
    if (!said) {
        // A minus before digits gets its own message; anything else that is not plain digits is
        // called not a whole number.
        if (countText.starts_with('-') && wholeNumber(countText.substr(1))) {
            return failed("The JASC palette's colour count " + quoted(countText) +
                          " is below zero; a palette has 1 to 256 colours.");
        }
        return failed("The JASC palette's colour count " + quoted(countText) +
                      " is not a whole number.");
    }
    // Checked before countRefusal so that a saturated count is reported in its own digits; e.g.
    // "0012345678901" is shown as 12345678901.
    if (*said > maxPaletteFileColours) {
        // Told as written: a count too large for a number must not turn into another one.
        return failed("The JASC palette says " + numberAsWritten(countText) +
                      " colours; a palette has at most 256.");
    }
    if (auto refusal = countRefusal(kind, *said, true)) {
        return failed(*refusal);
    }
    PaletteRead read;
    std::int64_t held = 0;
    // Blank lines anywhere after the count are skipped; every other line must be exactly one
    // colour, with nothing after it.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::string_view line = trimmed(lines[i]);
        if (line.empty()) {
            continue;
        }
        std::string_view rest;
        const auto colour = colourWords(line, rest);
        if (!colour || !rest.empty()) {
            return failed(lineRefusal(kind, i, line));
        }
        // Colours past the stated count are counted but not kept, so the mismatch message can give
        // the real total.
        if (++held <= *said) {
            read.colours.push_back(*colour);
        }
    }
    // Too few and too many both fail; e.g. a count of 16 with 15 colour lines says 16 colours but
    // holds 15.
    if (held != *said) {
        return failed("The JASC palette says " + colourCountText(*said) + " but holds " +
                      std::to_string(held) + ".");
    }
    return read;
}

PaletteRead readGimp(std::span<const std::uint8_t> bytes)
{
    const std::string_view kind = paletteKindName(PaletteKind::Gimp);
    const std::vector<std::string_view> lines = linesOf(textOf(bytes));
    if (lines.empty() || trimmed(lines[0]) != gimpMagic) {
        return failed(
            "The first line of the file is not \"GIMP Palette\", so it is no GIMP palette.");
    }
    PaletteRead read;
    std::int64_t held = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = trimmed(lines[i]);
        // Comment lines start with #, and this is how the writer's own # line is skipped.
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        // The header lines come before the first colour.
        if (held == 0 && (line.starts_with("Name:") || line.starts_with("Columns:"))) {
            continue;
        }
        // Text after the three channels is the entry's name and is ignored.
        std::string_view name;
        const auto colour = colourWords(line, name);
        if (!colour) {
            return failed(lineRefusal(kind, i, line));
        }
        // Lines past the limit are still parsed and counted, so a bad later line still fails and
        // the number left out can be computed.
        if (++held <= maxPaletteFileColours) {
            read.colours.push_back(*colour);
        }
    }
    // A refusal here means either no colours, which fails, or more than the limit, which keeps the
    // first entries and records the rest; e.g. 300 colour lines keep 256 and set leftOut to 44.
    if (auto refusal = countRefusal(kind, held, false)) {
        if (held == 0) {
            return failed(*refusal);
        }
        read.leftOut = held - maxPaletteFileColours;
    }
    return read;
}

PaletteRead readRiff(std::span<const std::uint8_t> bytes)
{
    const std::string_view kind = paletteKindName(PaletteKind::Riff);
    if (!isRiffPalette(bytes)) {
        return failed("The file does not start with a RIFF header of the form \"PAL \", so it "
                      "is no RIFF palette.");
    }
    // The length field counts the bytes after the first 8, so it is widened to 64 bits before 8 is
    // added, which keeps the sum from wrapping. E.g. a length of 80 ends the form at byte 88, and
    // any bytes after that end are ignored.
    const std::uint64_t riffEnd = std::uint64_t{littleEndian32(bytes.data() + 4)} + 8;
    if (riffEnd > bytes.size()) {
        return failed("The RIFF palette is cut short: its header says " + std::to_string(riffEnd) +
                      " bytes but the file has " + std::to_string(bytes.size()) + ".");
    }
    // Chunks follow the form, each padded to an even length; the colours are in "data", and any
    // other chunk is passed over.
    std::uint64_t at = 12;
    while (at < riffEnd) {
        // Makes sure the 8-byte chunk header lies before the form's end, and so within the bytes,
        // before it is read.
        if (riffEnd - at < 8) {
            return failed("The RIFF palette is cut short inside a chunk header at byte " +
                          std::to_string(at) + ".");
        }
        const std::string_view id = asText(bytes).substr(at, 4);
        const std::uint64_t size = littleEndian32(bytes.data() + at + 4);
        const std::uint64_t body = at + 8;
        // Compared by subtraction so that a huge size cannot wrap; each chunk must end within the
        // form.
        if (size > riffEnd - body) {
            return failed("The RIFF palette's " + quoted(id) + " chunk says " +
                          std::to_string(size) + " bytes but only " +
                          std::to_string(riffEnd - body) + " follow.");
        }
        if (id != "data") {
            // An odd-sized chunk is followed by one pad byte; e.g. a 5-byte chunk at 12 moves on
            // to 12 + 8 + 5 + 1 = 26.
            at = body + size + (size & 1);
            continue;
        }
        if (size < 4) {
            return failed("The RIFF palette's data chunk is too short for its version and "
                          "colour count.");
        }
        // The data body starts with a 16-bit version and a 16-bit colour count, both
        // little-endian.
        const std::uint16_t version = littleEndian16(bytes.data() + body);
        if (version != 0x0300) {
            const char digits[] = "0123456789ABCDEF";
            std::string hex = "0x";
            // Four upper-case hex digits, high nibble first, so 256 prints as 0x0100.
            for (int shift = 12; shift >= 0; shift -= 4) {
                hex += digits[(version >> shift) & 0xF];
            }
            return failed("The RIFF palette's version is " + hex + "; only 0x0300 is known.");
        }
        const std::uint16_t count = littleEndian16(bytes.data() + body + 2);
        if (auto refusal = countRefusal(kind, count, true)) {
            return failed(*refusal);
        }
        // Each entry takes 4 bytes, so 16 colours need a data size of 4 + 64 = 68; any other size
        // fails.
        if (size - 4 != std::uint64_t{count} * 4) {
            return failed("The RIFF palette says " + colourCountText(count) + " (" +
                          std::to_string(count * 4) + " bytes) but its data chunk holds " +
                          std::to_string(size - 4) + " bytes of colours.");
        }
        PaletteRead read;
        // Only the first data chunk is read: the function returns from inside the walk.
        for (std::uint16_t i = 0; i < count; ++i) {
            // Red, green, blue and a flags byte, which says how Windows treats the entry.
            const std::uint8_t* entry = bytes.data() + body + 4 + 4 * std::size_t{i};
            read.colours.push_back(rgb(entry[0], entry[1], entry[2]));
        }
        return read;
    }
    // Reached when the walk gets to the form's end without a data chunk.
    return failed("The RIFF palette has no \"data\" chunk, which holds the colours.");
}

// The caller makes sure `bytes` holds 3 * count bytes, each colour as red, green and blue in that
// order.
std::vector<Colour> rgbTriples(std::span<const std::uint8_t> bytes, std::size_t count)
{
    std::vector<Colour> colours;
    for (std::size_t i = 0; i < count; ++i) {
        colours.push_back(rgb(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]));
    }
    return colours;
}

PaletteRead readAct(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != actSize && bytes.size() != actSizeWithCount) {
        return failed("An Adobe colour table is 768 or 772 bytes long; this file has " +
                      std::to_string(bytes.size()) + ".");
    }
    std::size_t count = maxPaletteFileColours;
    // In the 772-byte form the two bytes after the triples give the used count, high byte first;
    // e.g. 00 10 keeps the first 16 triples.
    if (bytes.size() == actSizeWithCount) {
        // 0 or a count above 256 is what writers put when every entry is used.
        const std::size_t used = std::size_t{bytes[actSize]} << 8 | bytes[actSize + 1];
        if (used > 0 && used < count) {
            count = used;
        }
    }
    return {rgbTriples(bytes, count), {}};
}

PaletteRead readRawRgb(std::span<const std::uint8_t> bytes)
{
    // A size of 0 passes this test; readPalette refuses empty files before any reader runs.
    if (bytes.size() % 3 != 0 || bytes.size() > largestRawRgb) {
        return failed("A raw RGB palette is 3 bytes a colour and at most 256 colours (768 "
                      "bytes); this file has " +
                      std::to_string(bytes.size()) + " bytes.");
    }
    return {rgbTriples(bytes, bytes.size() / 3), {}};
}

PaletteRead readCgram(std::span<const std::uint8_t> bytes)
{
    // Any even size up to the limit is read, including sizes below the 32 bytes detection needs,
    // so smaller dumps load when their kind is chosen by hand.
    if (bytes.size() % 2 != 0) {
        return failed("A SNES CGRAM dump is 2 bytes a colour; this file has " +
                      std::to_string(bytes.size()) + " bytes, an odd number.");
    }
    if (bytes.size() > largestCgram) {
        return failed("A SNES CGRAM dump holds at most 256 colours (512 bytes); this file has " +
                      std::to_string(bytes.size()) + " bytes.");
    }
    return {coloursFromCgram(bytes), {}};
}

// The bytes of a text file. Built as text first: GCC 12 at -O3 warns falsely of an overflow when
// text is inserted piece by piece into an empty byte vector.
std::vector<std::uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::string channelsText(Colour colour, bool aligned)
{
    std::string text;
    for (const std::uint8_t channel : {redOf(colour), greenOf(colour), blueOf(colour)}) {
        std::string number = std::to_string(channel);
        if (aligned) {
            // Right-aligns each channel in 3 columns: (5, 80, 255) gives "  5  80 255".
            number.insert(0, 3 - number.size(), ' ');
        }
        text += (text.empty() ? "" : " ") + number;
    }
    return text;
}

std::vector<std::uint8_t> writeJasc(std::span<const Colour> colours)
{
    // CR LF line ends; the count written is the number of colours passed, which writePalette caps.
    std::string text = "JASC-PAL\r\n0100\r\n" + std::to_string(colours.size()) + "\r\n";
    for (const Colour colour : colours) {
        text += channelsText(colour, false) + "\r\n";
    }
    return bytesOf(text);
}

std::vector<std::uint8_t> writeGimp(std::span<const Colour> colours)
{
    // A fixed header of name, columns and an empty comment line, all of which readGimp skips.
    std::string text = "GIMP Palette\nName: Tessarine\nColumns: 16\n#\n";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Each colour is named by its index after a tab; the reader takes that text as the entry's
        // name.
        text += channelsText(colours[i], true) + "\tIndex " + std::to_string(i) + "\n";
    }
    return bytesOf(text);
}

std::vector<std::uint8_t> writeCgram(std::span<const Colour> colours)
{
    std::vector<std::uint8_t> out;
    for (const Colour colour : colours) {
        // Written low byte first, the order coloursFromCgram reads.
        const std::uint16_t word = bgr555Of(colour);
        out.push_back(static_cast<std::uint8_t>(word & 0xFF));
        out.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return out;
}

PaletteSniff jascSniff(std::span<const std::uint8_t> bytes)
{
    // A prefix test on the text after any byte order mark; readJasc then demands the magic as a
    // whole line.
    return textOf(bytes).starts_with(jascMagic) ? PaletteSniff::Header : PaletteSniff::No;
}

PaletteSniff riffSniff(std::span<const std::uint8_t> bytes)
{
    return isRiffPalette(bytes) ? PaletteSniff::Header : PaletteSniff::No;
}

PaletteSniff gimpSniff(std::span<const std::uint8_t> bytes)
{
    return textOf(bytes).starts_with(gimpMagic) ? PaletteSniff::Header : PaletteSniff::No;
}

PaletteSniff actSniff(std::span<const std::uint8_t> bytes)
{
    // Size alone cannot prove the format, so this only puts it forward.
    return bytes.size() == actSize || bytes.size() == actSizeWithCount ? PaletteSniff::Size
                                                                       : PaletteSniff::No;
}

// 768 bytes are left to the Adobe colour table, which reads them as the same 256 colours.
PaletteSniff rawRgbSniff(std::span<const std::uint8_t> bytes)
{
    const std::size_t size = bytes.size();
    // Strictly below 768; e.g. a 48-byte file matches here and also as CGRAM, so both kinds are
    // offered.
    return size > 0 && size % 3 == 0 && size < largestRawRgb ? PaletteSniff::Size
                                                             : PaletteSniff::No;
}

PaletteSniff cgramSniff(std::span<const std::uint8_t> bytes)
{
    const std::size_t size = bytes.size();
    // Even and from 32 to 512 bytes; a 768-byte file falls outside this and is left to the colour
    // table.
    return size % 2 == 0 && size >= smallestDetectedCgram && size <= largestCgram
               ? PaletteSniff::Size
               : PaletteSniff::No;
}

std::string joinedList(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Commas between items and "or" before the last: a, b and c give "a, b or c"; a single
        // item stands alone.
        text += i == 0 ? "" : i + 1 == items.size() ? " or " : ", ";
        text += items[i];
    }
    return text;
}

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        // ASCII letters only, so extension matching does not depend on the locale.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

} // namespace

// Order matters: paletteKindsOf lists size matches in this order, paletteKindForSaving takes the
// first writable row with a matching extension, and paletteKindRow falls back to the first row.
const std::array<PaletteKindRow, 6> paletteKindRows = {{
    {.kind = PaletteKind::Jasc,
     .key = "jasc",
     .name = "JASC palette",
     .listName = "JASC",
     .listNote = "",
     .sizes = "",
     .help = "JASC-PAL text (.pal), known by its first line",
     .extensions = {".pal"},
     .sniff = jascSniff,
     .read = readJasc,
     .write = writeJasc},
    {.kind = PaletteKind::Riff,
     .key = "riff",
     .name = "RIFF palette",
     .listName = "RIFF",
     .listNote = "",
     .sizes = "",
     .help = "Microsoft RIFF palette (.pal), known by its header",
     .extensions = {".pal"},
     .sniff = riffSniff,
     .read = readRiff,
     .write = nullptr},
    {.kind = PaletteKind::Gimp,
     .key = "gpl",
     .name = "GIMP palette",
     .listName = "GIMP",
     .listNote = "",
     .sizes = "",
     .help = "GIMP palette (.gpl), known by its first line; of a longer one the first 256 "
             "colours are taken",
     .extensions = {".gpl"},
     .sniff = gimpSniff,
     .read = readGimp,
     .write = writeGimp},
    {.kind = PaletteKind::Act,
     .key = "act",
     .name = "Adobe colour table",
     .listName = "Adobe colour table",
     .listNote = "",
     .sizes = "768 or 772",
     .help = "Adobe colour table (.act), 768 or 772 bytes",
     .extensions = {".act"},
     .sniff = actSniff,
     .read = readAct,
     .write = nullptr},
    {.kind = PaletteKind::RawRgb,
     .key = "rgb",
     .name = "raw RGB palette",
     .listName = "raw RGB",
     .listNote = "3 bytes a colour",
     .sizes = "a multiple of 3 up to 768",
     .help = "raw 24-bit RGB (.pal), 3 bytes a colour, up to 768 bytes (48 for 16 colours, 192 "
             "for the NES)",
     .extensions = {".pal"},
     .sniff = rawRgbSniff,
     .read = readRawRgb,
     .write = nullptr},
    {.kind = PaletteKind::Cgram,
     .key = "cgram",
     .name = "SNES CGRAM dump",
     .listName = "SNES CGRAM",
     .listNote = "2 bytes a colour, 32 to 512 bytes",
     .sizes = "an even number from 32 to 512",
     .help = "SNES CGRAM dump (.bin, .cgr, .cgram), 2 bytes a colour, 15-bit BGR, 32 to 512 bytes",
     .extensions = {".bin", ".cgr", ".cgram"},
     .sniff = cgramSniff,
     .read = readCgram,
     .write = writeCgram},
}};

const PaletteKindRow& paletteKindRow(PaletteKind kind)
{
    for (const PaletteKindRow& row : paletteKindRows) {
        if (row.kind == kind) {
            return row;
        }
    }
    // An unknown kind gets the first row, the JASC one, instead of failing.
    return paletteKindRows.front();
}

std::vector<PaletteKind> writablePaletteKinds()
{
    // In table order this gives JASC, GIMP and CGRAM, the rows with a writer.
    std::vector<PaletteKind> kinds;
    for (const PaletteKindRow& row : paletteKindRows) {
        if (row.write != nullptr) {
            kinds.push_back(row.kind);
        }
    }
    return kinds;
}

PaletteKind paletteKindForSaving(std::string_view fileName)
{
    const std::string name = lowerCase(fileName);
    for (const PaletteKindRow& row : paletteKindRows) {
        for (const std::string_view extension : row.extensions) {
            // The name must be longer than the extension, so a bare ".pal" does not match. The
            // first writable row with .pal is JASC, so "X.PAL" saves as JASC and "x.bin" as CGRAM.
            if (row.write != nullptr && !extension.empty() && name.ends_with(extension) &&
                name.size() > extension.size()) {
                return row.kind;
            }
        }
    }
    // A name with no writable extension is saved as JASC.
    return PaletteKind::Jasc;
}

std::string paletteFilePatterns()
{
    std::vector<std::string_view> seen;
    std::string patterns;
    for (const PaletteKindRow& row : paletteKindRows) {
        for (const std::string_view extension : row.extensions) {
            // Skips repeated extensions, so the rows above give
            // "*.pal;*.gpl;*.act;*.bin;*.cgr;*.cgram".
            if (extension.empty() || std::find(seen.begin(), seen.end(), extension) != seen.end()) {
                continue;
            }
            seen.push_back(extension);
            patterns += (patterns.empty() ? "*" : ";*") + std::string(extension);
        }
    }
    return patterns;
}

std::string paletteKindList()
{
    std::vector<std::string> items;
    for (const PaletteKindRow& row : paletteKindRows) {
        items.push_back(std::string(row.listName) +
                        (row.listNote.empty() ? "" : " (" + std::string(row.listNote) + ")"));
    }
    return joinedList(items);
}

std::string_view paletteKindKey(PaletteKind kind)
{
    return paletteKindRow(kind).key;
}

std::optional<PaletteKind> paletteKindFromKey(std::string_view key)
{
    // Keys must match exactly, case included.
    for (const PaletteKindRow& row : paletteKindRows) {
        if (row.key == key) {
            return row.kind;
        }
    }
    return std::nullopt;
}

std::string_view paletteKindName(PaletteKind kind)
{
    return paletteKindRow(kind).name;
}

std::vector<PaletteKind> paletteKindsOf(std::span<const std::uint8_t> bytes)
{
    std::vector<PaletteKind> bySize;
    for (const PaletteKindRow& row : paletteKindRows) {
        // The first header match wins outright and drops any earlier size matches; e.g. a 48-byte
        // file without a header gives raw RGB, then CGRAM.
        switch (row.sniff(bytes)) {
        case PaletteSniff::Header:
            return {row.kind};
        case PaletteSniff::Size:
            bySize.push_back(row.kind);
            break;
        case PaletteSniff::No:
            break;
        }
    }
    return bySize;
}

PaletteRead readPalette(std::span<const std::uint8_t> bytes, PaletteKind kind)
{
    // Empty input is refused here, so no reader ever sees zero bytes.
    if (bytes.empty()) {
        return failed("The file is empty, so it is no " + std::string(paletteKindName(kind)) + ".");
    }
    return paletteKindRow(kind).read(bytes);
}

PaletteFileBytes readPaletteFileBytes(const std::string& path)
{
    PaletteFileBytes out;
    InputFile file(path);
    if (!file.isOpen()) {
        // A missing file is told apart from other open failures, which report the system's error
        // text.
        out.missing = file.missing();
        out.reason = out.missing ? std::string("there is no such file")
                                 : std::string(std::strerror(file.openError()));
        return out;
    }
    if (!file.isRegular()) {
        out.reason = "it is a folder, a device or a pipe, not a plain file";
        return out;
    }
    // Checked before anything is allocated, so an oversized file is never read into memory.
    if (file.size() > maxPaletteFileSize) {
        out.reason = "it is larger than 1 MiB, too large for a palette";
        out.tooLarge = true;
        return out;
    }
    // Read up to the size it has, not the limit: a buffer as long as the limit would be cleared
    // at every load. A file that holds more than its size says (those under /proc) is refused.
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0)));
    // The clamp above keeps a negative size from becoming a huge allocation; this test then
    // refuses that size.
    if (file.size() < 0 || !file.readExactly(bytes.data(), bytes.size())) {
        out.reason = "it could not be read whole (it changed while it was read, or it holds "
                     "more than its size says)";
        return out;
    }
    out.bytes = std::move(bytes);
    return out;
}

std::vector<std::uint8_t> writePalette(std::span<const Colour> colours, PaletteKind kind)
{
    const PaletteKindRow& row = paletteKindRow(kind);
    if (row.write == nullptr) {
        return {};
    }
    // Only the colours up to the file limit are written; a kind without a writer gives an empty
    // byte vector.
    return row.write(colours.first(std::min<std::size_t>(colours.size(), maxPaletteFileColours)));
}

Colour colourFromBgr555(std::uint16_t word)
{
    // Scales 5 bits to 8 by repeating the top bits in the low ones: 31 gives 255, 25 gives 200 | 6
    // = 206, 0 gives 0.
    const auto widen = [](unsigned v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); };
    // Red sits in bits 0-4, green in 5-9 and blue in 10-14; bit 15 is ignored.
    return rgb(widen(word & 0x1Fu), widen((word >> 5) & 0x1Fu), widen((word >> 10) & 0x1Fu));
}

std::uint16_t bgr555Of(Colour colour)
{
    // Keeps the top 5 bits of each channel, so 255 comes back as 255 but 200 comes back as 206.
    return static_cast<std::uint16_t>((redOf(colour) >> 3) | (greenOf(colour) >> 3) << 5 |
                                      (blueOf(colour) >> 3) << 10);
}

std::vector<Colour> coloursFromCgram(std::span<const std::uint8_t> bytes)
{
    std::vector<Colour> colours;
    colours.reserve(bytes.size() / 2);
    // Stops before a lone last byte, so an odd-length span drops that byte.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        colours.push_back(colourFromBgr555(littleEndian16(bytes.data() + i)));
    }
    return colours;
}

} // namespace tess
