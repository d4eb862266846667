#include "sheet_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tess {
namespace {

using test::goldenFile;
using test::readBytes;
using test::runTool;
using test::TempDir;
using test::writeBytes;

// golden/fragment.bin is a 96-byte ROM fragment; each case names the tiles ripped from it and
// the sheet expected, written by golden/make_golden.py from its own model of the layouts.
struct Golden {
    const char* expected;
    std::vector<std::string> options;
    std::int32_t offset;
    std::int32_t count;     // tiles ripped
    std::int32_t tileBytes; // bytes per tile
};

const std::vector<Golden>& goldens()
{
    static const std::vector<Golden> all = {
        {"2bpp_8x8.png", {"--offset", "16", "--bpp", "2"}, 16, 5, 16},
        {"2bpp_8x8.bmp", {"--offset", "x10", "--bpp", "2"}, 16, 5, 16},
        {"2bpp_8x12.png",
         {"--offset", "16", "--bpp", "2", "--size", "8x12", "--columns", "2"},
         16,
         3,
         24},
        {"4bpp_8x8.bmp", {"--offset", "0", "--bpp", "4", "--columns", "2"}, 0, 3, 32},
        {"3bpp_8x8.png", {"--offset", "0", "--bpp", "3", "--count", "2"}, 0, 2, 24},
        {"1bpp_8x12.bmp",
         {"--offset", "12", "--bpp", "1", "--size", "8x12", "--columns", "4"},
         12,
         7,
         12},
    };
    return all;
}

bool isPng(const std::string& name)
{
    return name.ends_with(".png");
}

// A BMP must match byte for byte. A PNG's compressed bytes depend on the zlib at hand, so it
// must match in what it says: size, bit depth, palette and every pixel's index.
TEST(SheetGolden, RipWritesTheExpectedSheet)
{
    TempDir dir;
    for (const Golden& golden : goldens()) {
        const std::string name = golden.expected;
        const std::string out = dir.file(std::string("out.") + (isPng(name) ? "png" : "bmp"));
        std::vector<std::string> arguments = {"rip", goldenFile("fragment.bin"), out};
        arguments.insert(arguments.end(), golden.options.begin(), golden.options.end());
        const auto run = runTool(arguments);
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        const auto actual = readBytes(out);
        const auto expected = readBytes(goldenFile(name));
        if (!isPng(name)) {
            EXPECT_EQ(actual, expected) << name;
            continue;
        }
        ASSERT_GT(actual.size(), 25u);
        EXPECT_EQ(actual[24], expected[24]) << name << ": bit depth";
        EXPECT_EQ(actual[25], 3) << name << ": colour type (indexed)";
        const auto a = test::readSheet(out);
        const auto e = test::readSheet(goldenFile(name));
        EXPECT_EQ(a.width, e.width) << name;
        EXPECT_EQ(a.height, e.height) << name;
        EXPECT_EQ(a.palette, e.palette) << name;
        EXPECT_EQ(a.indices, e.indices) << name;
    }
}

// Each expected sheet inserted into a blank file gives back the fragment's tiles, and only
// those: the padding slots of a partial last row are left out with --count.
TEST(SheetGolden, InsertWritesTheFragmentsTiles)
{
    TempDir dir;
    const auto fragment = readBytes(goldenFile("fragment.bin"));
    for (const Golden& golden : goldens()) {
        std::vector<std::string> arguments = {"insert", dir.file("blank.bin"),
                                              goldenFile(golden.expected)};
        for (std::size_t i = 0; i < golden.options.size(); i += 2) {
            if (golden.options[i] != "--columns" && golden.options[i] != "--count") {
                arguments.insert(arguments.end(), {golden.options[i], golden.options[i + 1]});
            }
        }
        arguments.insert(arguments.end(), {"--count", std::to_string(golden.count)});
        writeBytes(dir.file("blank.bin"), std::vector<std::uint8_t>(fragment.size(), 0));

        const auto run = runTool(arguments);
        ASSERT_EQ(run.status, 0) << golden.expected << ": " << run.err;
        std::vector<std::uint8_t> expected(fragment.size(), 0);
        const auto first = fragment.begin() + golden.offset;
        std::copy(first, first + golden.count * golden.tileBytes, expected.begin() + golden.offset);
        EXPECT_EQ(readBytes(dir.file("blank.bin")), expected) << golden.expected;
    }
}

} // namespace
} // namespace tess
