#include "sheet_test_support.h"

#include "document/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tess {
namespace {

using test::namesIn;
using test::randomBytes;
using test::readBytes;
using test::runTool;
using test::TempDir;
using test::writeBytes;

// A ROM of eight 4 bpp tiles and three trailing bytes, with its sheet ripped as PNG and BMP
// (32 x 16 pixels: two rows of four tiles).
class SheetErrors : public ::testing::Test {
  protected:
    void SetUp() override
    {
        writeBytes(rom, original);
        ASSERT_EQ(runTool({"rip", rom, dir.file("good.png"), "--offset", "0", "--bpp", "4",
                           "--columns", "4", "--count", "8"})
                      .status,
                  0);
        ASSERT_EQ(runTool({"rip", rom, dir.file("good.bmp"), "--offset", "0", "--bpp", "4",
                           "--columns", "4", "--count", "8"})
                      .status,
                  0);
        const auto image = test::readSheet(dir.file("good.png"));
        for (std::uint8_t index : image.indices) {
            const sheet::Rgba c = test::programColours(16)[index];
            for (int k = 0; k < 3; ++k) {
                rgb.push_back(static_cast<std::uint8_t>(c >> (8 * k)));
            }
        }
    }

    // The good sheet's pixels as RGB with some pixels changed.
    std::vector<std::uint8_t>
    rgbWith(const std::vector<std::pair<std::pair<int, int>, sheet::Rgba>>& changes) const
    {
        auto pixels = rgb;
        for (const auto& [at, colour] : changes) {
            const auto i = static_cast<std::size_t>((at.second * 32 + at.first) * 3);
            for (int k = 0; k < 3; ++k) {
                pixels[i + static_cast<std::size_t>(k)] =
                    static_cast<std::uint8_t>(colour >> (8 * k));
            }
        }
        return pixels;
    }

    TempDir dir;
    std::string rom = dir.file("rom.bin");
    std::vector<std::uint8_t> original = randomBytes(8 * 32 + 3, 11);
    std::vector<std::uint8_t> rgb; // the good sheet as 8-bit RGB, top row first
};

// Every refused insert names its problem, exits 2 for bad input or 1 for a file it could not
// read, and leaves the ROM byte-identical with no stray files beside it.
TEST_F(SheetErrors, RefusedInsertsLeaveTheRomAlone)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> sheet; // written to the sheet path; empty: the file is absent
        std::vector<std::string> options;
        int status;
        const char* message;
        const char* absent = nullptr; // a text the message must not hold
    };
    const auto good = readBytes(dir.file("good.png"));
    const auto goodBmp = readBytes(dir.file("good.bmp"));
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], std::uint8_t{0xFF}});
    }
    const auto translucent = static_cast<std::size_t>((6 * 32 + 5) * 4);
    std::fill(rgba.begin() + static_cast<long>(translucent),
              rgba.begin() + static_cast<long>(translucent) + 3, std::uint8_t{255});
    rgba[translucent + 3] = 128;
    auto indexed = std::vector<std::uint8_t>(32 * 16, 1);
    indexed[0] = 2;
    const std::vector<std::uint8_t> map = {0, 0, 1, 255, 255, 255, 0x12, 0x34, 0x56};
    std::vector<std::uint8_t> truncatedBmp(goodBmp.begin(), goodBmp.end() - 100);
    std::vector<std::uint8_t> truncatedPng(good.begin(),
                                           good.begin() + static_cast<long>(good.size() / 2));
    const std::vector<std::string> plain = {"--offset", "0", "--bpp", "4"};
    // --count once let any sheet with enough tiles through to be read whole.
    const std::vector<std::string> countOne = {"--offset", "0", "--bpp", "4", "--count", "1"};
    const auto rgbHeaderOnly = [](std::uint32_t width, std::uint32_t height, bool interlaced) {
        return test::craftedPng(width, height, 8, PNG_COLOR_TYPE_RGB, interlaced, {}, {});
    };
    std::vector<std::uint8_t> damagedPng = good;
    const auto idat = std::search(damagedPng.begin(), damagedPng.end(), std::begin("IDAT"),
                                  std::begin("IDAT") + 4);
    idat[6] ^= 0x55; // inside the compressed data: its checksum no longer fits
    // An 8 x 8 picture whose palette has one entry, and whose first pixel uses index 1.
    std::vector<std::uint8_t> beyondPalette(8 * 2, 0);
    beyondPalette[1] = 0x80;
    // A 24-bit BMP's 54 bytes of headers claiming 1048576 x 8 pixels.
    std::vector<std::uint8_t> hugeBmp(54, 0);
    const auto put32 = [&hugeBmp](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            hugeBmp[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
        }
    };
    hugeBmp[0] = 'B';
    hugeBmp[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 1u << 20);
    put32(22, 8);
    put32(26, 1 | (24u << 16));
    const Case cases[] = {
        {"off-palette pixels",
         test::otherPng(32, 16, PNG_FORMAT_RGB, rgbWith({{{10, 3}, 0xFF0080FF}, {{20, 9}, 0}})),
         plain, 2, "pixel x 10, y 3 is #FF8000, which is not one of the 16 colours of the format"},
        {"more off-palette pixels",
         test::otherPng(32, 16, PNG_FORMAT_RGB, rgbWith({{{10, 3}, 0xFF0080FF}, {{20, 9}, 0}})),
         plain, 2, "(2 such pixels)"},
        {"translucent pixel", test::otherPng(32, 16, PNG_FORMAT_RGBA, rgba), plain, 2,
         "pixel x 5, y 6 is #FFFFFF with alpha 128"},
        {"indexed colour not in the format",
         test::otherPng(32, 16, PNG_FORMAT_RGB_COLORMAP, indexed, map), plain, 2,
         "pixel x 0, y 0 is #123456, which is not one of the 16 colours of the format",
         "palette does not have"},
        {"index the PNG's palette does not have",
         test::craftedPng(8, 8, 1, PNG_COLOR_TYPE_PALETTE, false, {0, 0, 1}, beyondPalette), plain,
         2, "pixel x 0, y 0 uses palette index 1, which the PNG's palette does not have",
         "colours of the format"},
        {"PNG far larger than the file's tiles", rgbHeaderOnly(2147483640, 8, false), plain, 2,
         "the sheet is 2147483640 x 8 pixels, larger than any sheet of the 8 tiles from offset 0 "
         "to the end of"},
        {"PNG far larger than the file's tiles, one tile counted",
         rgbHeaderOnly(2147483640, 8, false), countOne, 2,
         "the sheet is 2147483640 x 8 pixels, larger than any sheet of the 8 tiles"},
        {"interlaced PNG far larger than the file's tiles", rgbHeaderOnly(131072, 262144, true),
         countOne, 2, "the sheet is 131072 x 262144 pixels, larger than any sheet"},
        {"one column more than the file's tiles", rgbHeaderOnly(72, 8, false), countOne, 2,
         "the sheet is 72 x 8 pixels, larger than any sheet"},
        {"a row of tiles past the file's tiles", rgbHeaderOnly(32, 24, false), countOne, 2,
         "the sheet is 32 x 24 pixels, larger than any sheet"},
        {"BMP far larger than the file's tiles", hugeBmp, countOne, 2,
         "the sheet is 1048576 x 8 pixels, larger than any sheet"},
        {"damaged PNG", damagedPng, plain, 2, "sheet.png: the PNG file is damaged ("},
        {"colour of 4 bpp in a 2 bpp insert",
         good,
         {"--offset", "0", "--bpp", "2"},
         2,
         "not one of the 4 colours"},
        {"width not whole tiles",
         test::otherPng(12, 8, PNG_FORMAT_RGB, std::vector<std::uint8_t>(12 * 8 * 3, 255)), plain,
         2, "the sheet is 12 x 8 pixels, not whole 8x8 tiles"},
        {"height not whole 8x12 tiles",
         good,
         {"--offset", "0", "--bpp", "2", "--size", "8x12"},
         2,
         "the sheet is 32 x 16 pixels, not whole 8x12 tiles"},
        {"past the end of the file",
         good,
         {"--offset", "32", "--bpp", "4"},
         2,
         "the sheet's 8 tiles from offset 32 run past the end"},
        {"BMP past the end of the file",
         goodBmp,
         {"--offset", "x20", "--bpp", "4"},
         2,
         "run past the end"},
        {"count beyond the sheet",
         good,
         {"--offset", "0", "--bpp", "4", "--count", "9"},
         2,
         "--count 9 is more than the sheet's 8 tiles"},
        {"offset outside the file", good, {"--offset", "260", "--bpp", "4"}, 2, "Invalid offset."},
        {"LoROM address before the file",
         good,
         {"--offset", "x7DFF", "--bpp", "4", "--lorom"},
         2,
         "Invalid offset."},
        {"not a picture", {'h', 'e', 'l', 'l', 'o'}, plain, 2, "neither a PNG nor a BMP"},
        {"truncated PNG", truncatedPng, plain, 2, "sheet.png: the PNG file is cut short"},
        {"truncated BMP", truncatedBmp, plain, 2, "the BMP file ends before its pixels do"},
        {"8-bit BMP", readBytes(test::goldenFile("../../exchange/malformed/depth_8.bmp")), plain, 2,
         "Only 24-bit bitmaps can be read."},
        {"missing sheet", {}, plain, 1, "sheet.png: cannot read the file"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.file("sheet.png"));
        if (!c.sheet.empty()) {
            writeBytes(dir.file("sheet.png"), c.sheet);
        }
        const auto before = namesIn(dir.path());
        std::vector<std::string> arguments = {"insert", rom, dir.file("sheet.png")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto run = runTool(arguments);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        if (c.absent) {
            EXPECT_EQ(run.err.find(c.absent), std::string::npos) << c.name << ": " << run.err;
        }
        EXPECT_TRUE(run.out.empty()) << c.name;
        EXPECT_EQ(readBytes(rom), original) << c.name;
        EXPECT_EQ(namesIn(dir.path()), before) << c.name;
    }

    // A ROM that is not there is a failed read.
    const auto missing = runTool(
        {"insert", dir.file("none.bin"), dir.file("good.png"), "--offset", "0", "--bpp", "4"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.bin: cannot read the file"), std::string::npos);
}

// Every refused rip leaves both the ROM and an existing sheet of that name as they were.
TEST_F(SheetErrors, RefusedRipsWriteNothing)
{
    struct Case {
        const char* name;
        std::string romPath;
        std::string sheet;
        std::vector<std::string> options;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"unknown picture type",
         rom,
         dir.file("good.gif"),
         {"--offset", "0", "--bpp", "4"},
         2,
         "must end in .png or .bmp"},
        {"more tiles than the file has",
         rom,
         dir.file("good.png"),
         {"--offset", "0", "--bpp", "4", "--count", "9"},
         2,
         "9 tiles from offset 0 run past the end"},
        {"no whole tile left",
         rom,
         dir.file("good.png"),
         {"--offset", "256", "--bpp", "4"},
         2,
         "no whole tile between the offset and the end"},
        {"offset past the end",
         rom,
         dir.file("good.bmp"),
         {"--offset", "x104", "--bpp", "1"},
         2,
         "Invalid offset."},
        {"missing ROM",
         dir.file("none.bin"),
         dir.file("good.png"),
         {"--offset", "0", "--bpp", "4"},
         1,
         "none.bin: cannot read the file"},
        {"ROM is a folder",
         dir.path(),
         dir.file("good.png"),
         {"--offset", "0", "--bpp", "4"},
         1,
         "not a plain file"},
        {"sheet in a missing folder",
         rom,
         dir.file("no/such/sheet.png"),
         {"--offset", "0", "--bpp", "4"},
         1,
         "sheet.png: the file cannot be written"},
    };
    std::filesystem::create_directory(dir.file("good.gif"));
    const auto png = readBytes(dir.file("good.png"));
    const auto bmp = readBytes(dir.file("good.bmp"));
    for (const Case& c : cases) {
        const auto before = namesIn(dir.path());
        std::vector<std::string> arguments = {"rip", c.romPath, c.sheet};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto run = runTool(arguments);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(readBytes(rom), original) << c.name;
        EXPECT_EQ(readBytes(dir.file("good.png")), png) << c.name;
        EXPECT_EQ(readBytes(dir.file("good.bmp")), bmp) << c.name;
        EXPECT_EQ(namesIn(dir.path()), before) << c.name;
    }
}

// A sheet that is the ROM itself, by the same name, a symbolic link or a second hard link, is
// refused before anything is written: the ROM keeps its bytes.
TEST_F(SheetErrors, SheetThatIsTheRomIsRefused)
{
    const std::string game = dir.file("game.bmp");
    writeBytes(game, original);
    std::filesystem::create_hard_link(game, dir.file("hard.bmp"));
    struct Case {
        const char* command;
        std::string sheet;
    };
    std::vector<Case> cases = {
        {"rip", game},
        {"rip", dir.file("hard.bmp")},
        {"rip", dir.path() + "/./game.bmp"},
        {"insert", dir.file("hard.bmp")},
    };
#ifndef _WIN32 // symbolic links need privileges on Windows
    std::filesystem::create_symlink("game.bmp", dir.file("link.png"));
    cases.push_back({"rip", dir.file("link.png")});
    cases.push_back({"insert", dir.file("link.png")});
#endif
    for (const Case& c : cases) {
        const auto run = runTool({c.command, game, c.sheet, "--offset", "0", "--bpp", "4"});
        EXPECT_EQ(run.status, 2) << c.command << " " << c.sheet << ": " << run.err;
        EXPECT_NE(run.err.find("same file"), std::string::npos) << c.sheet << ": " << run.err;
        EXPECT_EQ(readBytes(game), original) << c.sheet;
#ifndef _WIN32
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.png")));
#endif
    }
    // A sheet beside the ROM is still written.
    EXPECT_EQ(runTool({"rip", game, dir.file("other.bmp"), "--offset", "0", "--bpp", "4"}).status,
              0);
}

#ifndef _WIN32
// A save that fails (the file-size limit or a full disk stops the write) names the reason, exits
// 1 and leaves the old ROM whole with no temporary file or copy beside it: written through a
// fresh file, or in place when the ROM has a second hard link.
TEST_F(SheetErrors, FailedSaveNamesTheReasonAndLeavesTheRomWhole)
{
    writeBytes(rom, std::vector<std::uint8_t>(original.size(), 0));
    const auto blank = readBytes(rom);
    struct Case {
        const char* name;
        bool fullDisk; // else the file-size limit
        bool hardLinked;
        const char* message;
    };
    const Case cases[] = {
        {"file-size limit", false, false,
         "rom.bin: cannot save: writing failed: the file would pass the file-size limit"},
        {"file-size limit, in place", false, true,
         "rom.bin: cannot save: the file cannot be replaced: the file would pass the file-size"},
        {"full disk", true, false, "rom.bin: cannot save: writing failed: the disk is full"},
        {"full disk, in place", true, true,
         "rom.bin: cannot save: the file cannot be replaced: the disk is full"},
    };
    for (const Case& c : cases) {
        // The child reports by its code: 0 as expected, 1 the ROM changed, 2 something was left
        // beside it, 50 + status a wrong status or message, 100 and up no way to set the case up.
        const int code = test::runInChild([&] {
            std::string folder = dir.path();
            if (c.fullDisk) {
                // A tmpfs of one page, which the ROM fills, in a mount namespace of the child's.
                folder = dir.file("full");
                std::filesystem::create_directory(folder);
                if (!test::mountSmallTmpfs(folder, 4096)) {
                    return 100;
                }
            }
            std::signal(SIGXFSZ, SIG_IGN);
            const std::string target = folder + "/rom.bin";
            writeBytes(target, blank);
            if (c.hardLinked && ::link(target.c_str(), (folder + "/second").c_str()) != 0) {
                return 101;
            }
            const auto before = namesIn(folder);
            const rlimit limit{100, 100};
            if (!c.fullDisk && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                return 102;
            }
            const auto run =
                runTool({"insert", target, dir.file("good.png"), "--offset", "0", "--bpp", "4"});
            if (run.status != 1 || run.err.find(c.message) == std::string::npos) {
                return 50 + run.status;
            }
            return readBytes(target) != blank ? 1 : namesIn(folder) != before ? 2 : 0;
        });
        if (code == 100) {
            std::cout << "[ SKIPPED  ] " << c.name << ": no tmpfs can be mounted here\n";
            continue;
        }
        EXPECT_EQ(code, 0) << c.name;
        EXPECT_EQ(readBytes(rom), blank);
    }
}
#else
TESS_SKIPPED_ON_WINDOWS_F(SheetErrors, FailedSaveNamesTheReasonAndLeavesTheRomWhole,
                          "Windows has no file-size limit and no tmpfs to fill")
#endif

#if !defined(__SANITIZE_ADDRESS__) && !defined(_WIN32)
// A figure of this process's /proc/self/status, in KiB ("VmSize:", "VmPeak:"); 0 when missing.
long long statusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    long long kb = 0;
    while (status >> word) {
        if (word == field) {
            status >> kb;
        }
    }
    return kb;
}

// Lets the process (a child of the test) take only `roomMb` more of address space than it has.
bool limitAddressSpace(long long roomMb)
{
    const long long vmSizeKb = statusKb("VmSize:");
    const rlim_t limit = static_cast<rlim_t>(vmSizeKb + roomMb * 1024) * 1024;
    const rlimit rl{limit, limit};
    return vmSizeKb != 0 && ::setrlimit(RLIMIT_AS, &rl) == 0;
}

// The address sanitizer's allocator ends the program instead of failing an allocation, so these
// run only in the plain build. A sheet the file's tiles allow may still need more memory than
// there is (an interlaced PNG is read whole): that is a message and status 1, not an abort.
TEST(SheetMemory, AllocationFailureIsAMessageAndTheRomStays)
{
    TempDir dir;
    const std::string rom = dir.file("rom.bin");
    {
        std::ofstream(rom).close();
        std::filesystem::resize_file(rom, std::uintmax_t{8} << 20); // a million 1 bpp tiles
    }
    // 1024 x 1024 tiles, 256 MiB as 8-bit RGBA, in 80 bytes.
    writeBytes(dir.file("big.png"),
               test::craftedPng(8192, 8192, 8, PNG_COLOR_TYPE_RGB, true, {}, {}));
    const int code = test::runInChild([&] {
        if (!limitAddressSpace(128)) {
            return 10;
        }
        const auto run =
            runTool({"insert", rom, dir.file("big.png"), "--offset", "0", "--bpp", "1"});
        return run.status == 1 && run.err.find("not enough memory") != std::string::npos
                   ? 0
                   : 50 + run.status;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(rom), std::vector<std::uint8_t>(std::size_t{8} << 20, 0));
}

// A chunk that libpng reads whole (a suggested palette) claiming 1.9 GB in a file of fifty bytes
// is not allocated before it is read: the sheet is cut short, and the process never held more
// than a little beyond what it had (the allocation, had it been made, would show in the peak).
TEST(SheetMemory, AChunkThatClaimsMoreThanTheFileHoldsIsNotAllocated)
{
    TempDir dir;
    const std::string rom = dir.file("rom.bin");
    const std::vector<std::uint8_t> blank(64, 0);
    writeBytes(rom, blank);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const auto chunk = [&png](const char* type, std::vector<std::uint8_t> data) {
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        const std::uint32_t n = static_cast<std::uint32_t>(data.size());
        png.insert(png.end(),
                   {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                    static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
        png.insert(png.end(), body.begin(), body.end());
        const auto crc =
            static_cast<std::uint32_t>(::crc32(0, body.data(), static_cast<uInt>(body.size())));
        png.insert(png.end(),
                   {static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
                    static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)});
    };
    chunk("IHDR", {0, 0, 0, 8, 0, 0, 0, 8, 1, 3, 0, 0, 0});
    png.insert(png.end(), {0x73, 0x73, 0x73, 0x73, 's', 'P', 'L', 'T'}); // 1.9 GB, then nothing
    png.insert(png.end(), 16, 0x73);
    writeBytes(dir.file("sheet.png"), png);
    const int code = test::runInChild([&] {
        const long long before = statusKb("VmSize:");
        const auto run =
            runTool({"insert", rom, dir.file("sheet.png"), "--offset", "0", "--bpp", "1"});
        if (run.status == 0 || run.err.find("cut short") == std::string::npos) {
            return 50 + run.status;
        }
        return before > 0 && statusKb("VmPeak:") - before < 256 * 1024 ? 0 : 20;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(rom), blank);
}
#elif defined(_WIN32)
TESS_SKIPPED_ON_WINDOWS(SheetMemory, AllocationFailureIsAMessageAndTheRomStays,
                        "Windows has neither fork nor an address-space limit for a process")
TESS_SKIPPED_ON_WINDOWS(SheetMemory, AChunkThatClaimsMoreThanTheFileHoldsIsNotAllocated,
                        "Windows has neither fork nor an address-space limit for a process")
#endif

// --dry-run tells how many tiles and bytes would change and writes nothing; the insert itself
// then changes exactly those.
TEST_F(SheetErrors, DryRunCountsTheChangesAndWritesNothing)
{
    auto edited = original;
    edited[5] ^= 0x01;          // tile 0, one byte
    edited[32 * 3 + 7] ^= 0xFF; // tile 3, one byte
    edited[32 * 3 + 8] ^= 0x10; // tile 3, another byte
    edited[256] ^= 0xFF;        // a trailing byte, outside every tile
    writeBytes(rom, edited);
#ifndef _WIN32 // the file's identity, to show it was not replaced
    struct stat before {};
    ASSERT_EQ(::stat(rom.c_str(), &before), 0);
#endif

    const auto dry =
        runTool({"insert", rom, dir.file("good.png"), "--offset", "0", "--bpp", "4", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "would change 2 of 8 tiles, 3 of 256 bytes, from offset 0\n");
    EXPECT_EQ(readBytes(rom), edited);
#ifndef _WIN32
    struct stat after {};
    ASSERT_EQ(::stat(rom.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
#endif

    const auto run = runTool({"insert", rom, dir.file("good.png"), "--offset", "0", "--bpp", "4"});
    EXPECT_EQ(run.status, 0) << run.err;
    auto expected = original;
    expected[256] = edited[256];
    EXPECT_EQ(readBytes(rom), expected);

    // Inserting what the file already holds leaves the file itself alone.
#ifndef _WIN32
    ASSERT_EQ(::stat(rom.c_str(), &before), 0);
#endif
    EXPECT_EQ(runTool({"insert", rom, dir.file("good.bmp"), "--offset", "0", "--bpp", "4"}).status,
              0);
#ifndef _WIN32
    ASSERT_EQ(::stat(rom.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
#endif
    EXPECT_EQ(readBytes(rom), expected);
}

} // namespace
} // namespace tess
