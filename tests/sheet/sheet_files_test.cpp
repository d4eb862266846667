// The files the tool writes: a new sheet is made as any file of the user's, and what a killed run
// left beside a sheet or a ROM goes at the next run that writes it.

#include "sheet_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tess {
namespace {

using test::namesIn;
using test::randomBytes;
using test::runTool;
using test::TempDir;
using test::writeBytes;

TEST(SheetFiles, AKilledRunsHiddenFilesGoAtTheNextRunThatWritesTheSameFile)
{
    TempDir dir;
    const std::string rom = dir.file("rom.bin");
    writeBytes(rom, randomBytes(64 * 32, 7));
    // As a killed run leaves them; another program's hidden file of the same name stays.
    for (const char* left : {".rom.bin.tessarine-new-4000000-0-abcdef",
                             ".sheet.png.tessarine-new-4000000-0-abcdef", ".rom.bin.Ab12Cd"}) {
        writeBytes(dir.file(left), randomBytes(100, 1));
    }
    const auto ripped = runTool({"rip", rom, dir.file("sheet.png"), "--offset", "0", "--bpp", "4"});
    ASSERT_EQ(ripped.status, 0) << ripped.err;
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{
                                       ".rom.bin.Ab12Cd", ".rom.bin.tessarine-new-4000000-0-abcdef",
                                       "rom.bin", "sheet.png"}));
    writeBytes(rom, std::vector<std::uint8_t>(64 * 32, 0)); // so the insert has bytes to write
    const auto inserted =
        runTool({"insert", rom, dir.file("sheet.png"), "--offset", "0", "--bpp", "4"});
    ASSERT_EQ(inserted.status, 0) << inserted.err;
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{".rom.bin.Ab12Cd", "rom.bin", "sheet.png"}));
}

#ifndef _WIN32
TEST(SheetFiles, ANewSheetTakesTheUmask)
{
    TempDir dir;
    const std::string rom = dir.file("rom.bin");
    writeBytes(rom, randomBytes(64 * 32, 8));
    const mode_t saved = ::umask(027);
    for (const char* name : {"sheet.png", "sheet.bmp"}) {
        const auto ripped = runTool({"rip", rom, dir.file(name), "--offset", "0", "--bpp", "4"});
        ASSERT_EQ(ripped.status, 0) << ripped.err;
        struct stat st {};
        ASSERT_EQ(::stat(dir.file(name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << name;
    }
    ::umask(saved);
}
#else
TESS_SKIPPED_ON_WINDOWS(SheetFiles, ANewSheetTakesTheUmask, "Windows files have no umask")
#endif

} // namespace
} // namespace tess
