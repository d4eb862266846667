/*
 * Tests the sheet tool's command line in two ways: runTool runs the whole program and captures its
 * exit status and both streams, and parseSheetArguments turns an argument vector into parsed
 * options or leaves a reason in an error string. The refusal test checks the status, the message
 * and a pointer to --help for each malformed line. The reading test checks every parsed field, the
 * defaults, format names and aliases, the largest accepted values and each palette kind. The help
 * test checks that the usage text names every option, format, alias and palette kind, and keeps
 * the palette kind lines within 80 columns.
 */
#include "sheet_test_support.h"

#include "sheet/sheet_options.h"
#include "tiles/palette_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tess {
namespace {

using sheet::parseSheetArguments;
using test::runTool;

// Every malformed command line is refused with exit status 2 and a message that names what is
// wrong; nothing is read or written (the files named here do not exist, which would be a
// status 1 if they were touched).
TEST(SheetOptions, BadCommandLinesAreRefused)
{
    // The message is a fragment searched for in the error stream, so the program may print more
    // around it.
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Paths that cannot exist, so a command that got as far as opening a file would end with a
    // different status than the one expected here.
    const std::string rom = "/nonexistent/rom.bin";
    const std::string png = "/nonexistent/sheet.png";
    // Each limit is tested at its first refused value: count and header stop at 2147483647,
    // columns at 268435455, row at 15. A 23-digit count still gets the range message and not a
    // parse error. The clash between --bpp and --format is listed in both orders so the check
    // cannot depend on which comes first.
    const Case cases[] = {
        {{}, "no command"},
        {{"extract", rom, png}, "unknown command 'extract'"},
        {{"rip", rom, "--offset", "0", "--bpp", "2"}, "needs two files"},
        {{"rip", rom, png, "extra", "--offset", "0", "--bpp", "2"}, "needs two files"},
        {{"rip", rom, png, "--bpp", "2"}, "--offset is missing"},
        {{"rip", rom, png, "--offset", "0"}, "--bpp or --format is missing"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--format", "nes"},
         "--bpp and --format exclude each other"},
        {{"rip", rom, png, "--offset", "0", "--format", "nes", "--bpp", "2"},
         "--bpp and --format exclude each other"},
        {{"rip", rom, png, "--offset", "0", "--format", "genesis"},
         "--format genesis: unknown format; the formats are snes1 (1bpp), snes2 (gb), snes3, "
         "snes4, nes, sms, md, gba4, snes8, gba8 (mode7)"},
        {{"rip", rom, png, "--offset", "0", "--format", "NES"}, "--format NES: unknown format"},
        {{"rip", rom, png, "--offset", "0", "--format"}, "--format needs a value"},
        {{"rip", rom, png, "--offset", "0", "--format", "nes", "--size", "8x12"},
         "8x12 tiles come only in 1 or 2"},
        {{"rip", rom, png, "--offset", "0", "--format", "gba8", "--size", "8x12"},
         "8x12 tiles come only in 1 or 2"},
        {{"rip", rom, png, "--offset", "X200", "--bpp", "2"}, "Offset is not recognized."},
        {{"rip", rom, png, "--offset", "-", "--bpp", "2"}, "Offset is not recognized."},
        {{"rip", rom, png, "--offset", "0", "--bpp", "5"}, "bits per pixel must be 1, 2, 3 or 4"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "0"}, "bits per pixel must be"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2x"}, "bits per pixel must be"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--size", "16x16"}, "8x8 or 8x12"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "3", "--size", "8x12"},
         "8x12 tiles come only in 1 or 2"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "4", "--size", "8x12"},
         "8x12 tiles come only in 1 or 2"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--count", "0"},
         "--count 0: the count must be a whole number above 0"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--count", "-3"},
         "--count -3: the count must be a whole number above 0"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--count", "2147483648"},
         "--count 2147483648: the count can be at most 2147483647"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--count", "99999999999999999999999"},
         "the count can be at most 2147483647"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--columns", "0"},
         "--columns 0: the columns must be a whole number above 0"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--columns", "268435456"},
         "--columns 268435456: the columns can be at most 268435455"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--columns", "2147483647"},
         "--columns 2147483647: the columns can be at most 268435455"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--dry-run"},
         "unknown option --dry-run for rip"},
        {{"insert", rom, png, "--offset", "0", "--bpp", "2", "--columns", "4"},
         "unknown option --columns for insert"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--lorom", "--hirom"},
         "exclude each other"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--header", "0"},
         "only with --lorom or --hirom"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--lorom", "--header", "abc"},
         "--header abc: the header size must be a whole number"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--lorom", "--header", "2147483648"},
         "--header 2147483648: the header size can be at most 2147483647"},
        {{"rip", rom, png, "--offset", "0", "--offset", "1", "--bpp", "2"},
         "--offset is given twice"},
        {{"rip", rom, png, "--bpp", "2", "--offset"}, "--offset needs a value"},
        {{"insert", rom, png, "--offset", "0", "--bpp", "2", "--dry-run=yes"},
         "--dry-run takes no value"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "2", "--verbose"}, "unknown option --verbose"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "4", "--row", "16"},
         "--row 16: the row can be at most 15"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "4", "--row", "-1"},
         "--row -1: the row must be a whole number"},
        {{"insert", rom, png, "--offset", "0", "--bpp", "4", "--row", "one"},
         "--row one: the row must be a whole number"},
        {{"rip", rom, png, "--offset", "0", "--format", "gba8", "--row", "0"},
         "--row applies only to formats of 16 colours or fewer; gba8 takes all 256 entries"},
        {{"insert", rom, png, "--offset", "0", "--format", "snes8", "--palette", "p.pal", "--row",
          "1"},
         "--row applies only to formats of 16 colours or fewer; snes8"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "4", "--palette-kind", "jasc"},
         "--palette-kind applies only with --palette"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "4", "--palette", "p", "--palette-kind",
          "pal"},
         "--palette-kind pal: unknown kind; the kinds are jasc (JASC palette), riff (RIFF "
         "palette), gpl (GIMP palette), act (Adobe colour table), rgb (raw RGB palette), cgram "
         "(SNES CGRAM dump)"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "4", "--palette="}, "--palette needs a file"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "4", "--palette"}, "--palette needs a value"},
        {{"rip", rom, png, "--offset", "0", "--bpp", "4", "--palette", "a", "--palette", "b"},
         "--palette is given twice"},
    };
    // Runs the whole program for each case, not just the parser, so the exit status and the
    // streams are what a user sees.
    for (const Case& c : cases) {
        const auto run = runTool(c.arguments);
        std::string line;
        // The joined arguments serve only to label a failing expectation.
        for (const auto& a : c.arguments) {
            line += a + " ";
        }
        // Every refusal shares one status, exitBadInput, whatever the cause.
        EXPECT_EQ(run.status, sheet::exitBadInput) << line;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << line << "\n" << run.err;
        // Every refusal must point the user to --help.
        EXPECT_NE(run.err.find("--help"), std::string::npos) << line;
        // Refusals write only to the error stream; the output stream stays empty.
        EXPECT_TRUE(run.out.empty()) << line;
    }
}

// A full command line, options in any order and in both spellings.
TEST(SheetOptions, ReadsEveryOption)
{
    // Files and options are mixed, and options are written both as "--bpp=2" and as two tokens.
    // The first bare argument is taken as the ROM and the second as the sheet.
    const std::vector<std::string> arguments = {
        "insert",   "--bpp=2", "game.sfc", "--size", "8x12",    "--offset", "x8000",
        "font.png", "--lorom", "--header", "0",      "--count", "96",       "--dry-run"};
    std::string error;
    // The result is tested in a boolean context and read through ->; on failure the reason is left
    // in error.
    const auto options = parseSheetArguments(arguments, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->command, sheet::SheetCommand::Insert);
    EXPECT_EQ(options->romPath, "game.sfc");
    EXPECT_EQ(options->sheetPath, "font.png");
    // A leading x marks hexadecimal, so "x8000" gives 0x8000 (32768).
    EXPECT_EQ(options->offsetNumber, 0x8000);
    // --bpp n selects pixelFormats[n - 1]; here 2 gives entry 1, and 3 below gives entry 2.
    EXPECT_EQ(options->format, &pixelFormats[1]);
    // 8x12 is tile size index 1; the default 8x8 is index 0.
    EXPECT_EQ(options->tileSizeIndex, 1);
    EXPECT_EQ(options->count, 96);
    EXPECT_TRUE(options->dryRun);
    EXPECT_EQ(options->offsetMode, OffsetMode::LoRom);
    // An explicit --header 0 overrides the 512-byte default checked below.
    EXPECT_EQ(options->snesHeaderSize, 0);

    // "-0" is accepted as an offset, while a lone "-" is refused in the first test.
    const auto defaults = parseSheetArguments(
        std::vector<std::string>{"rip", "a", "b.bmp", "--offset", "-0", "--bpp", "3"}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->format, &pixelFormats[2]);
    EXPECT_EQ(defaults->tileSizeIndex, 0);
    // Defaults when not given: 16 columns, no count, StandardHex offsets and a 512-byte header.
    EXPECT_EQ(defaults->columns, 16);
    EXPECT_FALSE(defaults->count);
    EXPECT_EQ(defaults->offsetMode, OffsetMode::StandardHex);
    EXPECT_EQ(defaults->snesHeaderSize, 512);

    // --format by name or alias, in both spellings; --bpp 1-4 are the SNES formats.
    struct Named {
        // One token such as "--format=md", or two tokens for the separate spelling.
        std::vector<std::string> format;
        const char* name;
    };
    // Aliases resolve to the canonical name: mode7 to gba8 and gb to snes2.
    for (const Named& n : {Named{{"--format", "nes"}, "nes"}, Named{{"--format=md"}, "md"},
                           Named{{"--format", "mode7"}, "gba8"}, Named{{"--format=gb"}, "snes2"},
                           Named{{"--format", "snes8"}, "snes8"}, Named{{"--bpp", "4"}, "snes4"},
                           Named{{"--bpp=1"}, "snes1"}}) {
        std::vector<std::string> line = {"rip", "a", "b.png", "--offset", "0"};
        line.insert(line.end(), n.format.begin(), n.format.end());
        const auto named = parseSheetArguments(line, error);
        ASSERT_TRUE(named) << error;
        // The format name is a C string, so it is compared by content with STREQ.
        EXPECT_STREQ(named->format->name, n.name) << n.format.front();
    }

    // The largest values each option takes.
    const auto largest = parseSheetArguments(
        std::vector<std::string>{"rip", "a", "b.png", "--offset", "0", "--bpp", "1", "--hirom",
                                 "--columns", "268435455", "--count", "2147483647", "--header",
                                 "2147483647"},
        error);
    // These are the largest values accepted, one below the values refused in the first test.
    // --hirom is given so that --header is allowed.
    ASSERT_TRUE(largest) << error;
    EXPECT_EQ(largest->columns, 268435455);
    EXPECT_EQ(largest->count, 2147483647);
    EXPECT_EQ(largest->snesHeaderSize, 2147483647);

    // The palette options, and every kind by its name.
    EXPECT_TRUE(defaults->palettePath.empty());
    // Without --palette the kind is empty and the row is 0.
    EXPECT_FALSE(defaults->paletteKind);
    EXPECT_EQ(defaults->row, 0);
    // Each --palette-kind key and the kind it parses to; the keys gpl and rgb map to Gimp and
    // RawRgb.
    const std::pair<const char*, PaletteKind> kinds[] = {
        {"jasc", PaletteKind::Jasc}, {"riff", PaletteKind::Riff},  {"gpl", PaletteKind::Gimp},
        {"act", PaletteKind::Act},   {"rgb", PaletteKind::RawRgb}, {"cgram", PaletteKind::Cgram},
    };
    // --row=15 is the highest row accepted for nes, a format of 16 colours or fewer.
    for (const auto& [name, kind] : kinds) {
        const auto palette = parseSheetArguments(
            std::vector<std::string>{"insert", "a", "b.png", "--offset", "0", "--format", "nes",
                                     "--palette", "p.pal", "--palette-kind", name, "--row=15"},
            error);
        ASSERT_TRUE(palette) << error;
        EXPECT_EQ(palette->palettePath, "p.pal");
        EXPECT_EQ(palette->paletteKind, kind) << name;
        EXPECT_EQ(palette->row, 15);
    }
}

// --help, wherever it stands, prints the usage on the output stream and explains every option.
TEST(SheetOptions, HelpExplainsEveryOption)
{
    // Help is asked for alone, after a command and as -h, and each form must succeed with status
    // 0.
    for (const auto& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"rip", "--help"},
          std::vector<std::string>{"-h"}}) {
        const auto run = runTool(arguments);
        EXPECT_EQ(run.status, 0);
        // The usage goes only to the output stream.
        EXPECT_TRUE(run.err.empty());
        for (const char* word :
             {"rip", "insert", "--offset", "--bpp", "--format", "--size", "--count", "--columns",
              "--dry-run", "--lorom", "--hirom", "--header", "--palette", "--palette-kind", "--row",
              "--help", "Exit status"}) {
            EXPECT_NE(run.out.find(word), std::string::npos) << word;
        }
        // Three spaces before a name and one space after it tie the match to a table entry rather
        // than any other place the name appears.
        for (const PixelFormat& format : pixelFormats) {
            EXPECT_NE(run.out.find(std::string("   ") + format.name + " "), std::string::npos)
                << format.name;
        }
        // Each alias must be shown with "also" before it, next to the format it names.
        for (const auto& [alias, target] : pixelFormatAliases) {
            EXPECT_NE(run.out.find(std::string("also ") + alias), std::string::npos) << alias;
        }
        // Every palette kind of the table, by the name --palette-kind takes, with its extensions.
        for (const PaletteKindRow& row : paletteKindRows) {
            // The key must start a line indented by 19 spaces. Its extensions are then searched in
            // the 160 characters from that point.
            const auto at = run.out.find("\n                   " + std::string(row.key) + " ");
            EXPECT_NE(at, std::string::npos) << row.key;
            for (const std::string_view extension : row.extensions) {
                // Empty extension slots are skipped, since finding an empty string would match
                // anywhere.
                if (!extension.empty()) {
                    // Within the kind's line or two.
                    EXPECT_NE(run.out.substr(at, 160).find(extension), std::string::npos)
                        << row.key << " " << extension;
                }
            }
        }
        // The list of kinds is broken into lines as the rest of the options are.
        std::size_t lineStart = run.out.find("  --palette FILE");
        // Walks each line from the --palette entry up to the --palette-kind entry, which covers
        // the whole list of kinds.
        while (lineStart < run.out.find("  --palette-kind")) {
            // end is the newline's position, so end - lineStart is the line's length without the
            // newline.
            const std::size_t end = run.out.find('\n', lineStart);
            // 80 characters is the limit each line of this stretch must keep.
            EXPECT_LE(end - lineStart, 80u) << run.out.substr(lineStart, end - lineStart);
            lineStart = end + 1;
        }
    }
}

} // namespace
} // namespace tess
