#include "exchange/bmp_reader.h"
#include "exchange/bmp_writer.h"
#include "exchange/exchange_test_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tess {
namespace {

using test::bmpBytes;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// A picture whose every pixel differs: red = x, green = y, blue = 0x80.
BmpImage gradient(std::int32_t width, std::int32_t height)
{
    BmpImage image = *BmpImage::forWriting(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            image.setPixel(x, y,
                           rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0x80));
        }
    }
    return image;
}

std::uint32_t le32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16)) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

TEST(BmpWrite, LaysOutTheHeaderOfAnEightByEightPicture)
{
    TempDir dir;
    ASSERT_TRUE(writeBmp(gradient(8, 8), dir.file("a.bmp")));
    const auto bytes = readBytes(dir.file("a.bmp"));
    ASSERT_EQ(bytes.size(), 246u);
    const std::vector<std::uint8_t> header = {
        'B', 'M', 246,  0,    0, 0, 0,    0,    0, 0, 54, 0, 0, 0, 40, 0, 0,   0,
        8,   0,   0,    0,    8, 0, 0,    0,    1, 0, 24, 0, 0, 0, 0,  0, 192, 0,
        0,   0,   0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0, 0,  0, 0, 0, 0,  0, 0,   0};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 54), header);
    // Bottom row first, blue, green, red: pixel (0, 0) then (1, 0).
    EXPECT_EQ(bytes[54], 0x80);
    EXPECT_EQ(bytes[55], 0);
    EXPECT_EQ(bytes[56], 0);
    EXPECT_EQ(bytes[57 + 2], 1);
    // The last pixel is the top-right one.
    EXPECT_EQ(bytes[243], 0x80);
    EXPECT_EQ(bytes[244], 7);
    EXPECT_EQ(bytes[245], 7);
}

TEST(BmpWrite, SizesFollowTheRowCount)
{
    struct Case {
        std::int32_t width, height;
        std::size_t fileSize;
    };
    // Rows of a width that is not a multiple of 4 pixels are padded, as every reader expects.
    for (const Case& c : {Case{8, 8, 246}, Case{8, 12, 342}, Case{3, 2, 78}, Case{1, 1, 58}}) {
        TempDir dir;
        ASSERT_TRUE(writeBmp(gradient(c.width, c.height), dir.file("a.bmp")));
        const auto bytes = readBytes(dir.file("a.bmp"));
        EXPECT_EQ(bytes.size(), c.fileSize) << c.width << "x" << c.height;
        EXPECT_EQ(le32(bytes, 2), c.fileSize);
        EXPECT_EQ(le32(bytes, 22), static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(le32(bytes, 34), c.fileSize - 54);
    }
}

TEST(BmpWrite, WrittenFilesReadBackExactly)
{
    for (const auto& [width, height] :
         {std::pair{8, 8}, std::pair{8, 12}, std::pair{3, 5}, std::pair{5, 1}, std::pair{1, 7}}) {
        TempDir dir;
        const BmpImage original = gradient(width, height);
        ASSERT_TRUE(writeBmp(original, dir.file("a.bmp")));
        BmpHolder holder;
        ASSERT_EQ(readBmpFile(holder, dir.file("a.bmp"), dir.file("log.txt")), BmpReadStatus::Ok);
        ASSERT_TRUE(holder.has_value());
        EXPECT_EQ(holder->width, width);
        EXPECT_EQ(holder->height, height);
        EXPECT_EQ(holder->byteCount, width * height * 3);
        EXPECT_EQ(holder->pixels, original.pixels) << width << "x" << height;
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                EXPECT_EQ(holder->pixel(x, y), original.pixel(x, y));
            }
        }
    }
}

TEST(BmpWrite, HeaderOnlyWhenThereAreNoPixels)
{
    TempDir dir;
    BmpImage empty = *BmpImage::forWriting(0, 8);
    ASSERT_TRUE(writeBmp(empty, dir.file("empty.bmp")));
    EXPECT_EQ(readBytes(dir.file("empty.bmp")).size(), 54u);

    BmpImage eightBit = gradient(8, 8);
    eightBit.bitsPerPixel = 8;
    ASSERT_TRUE(writeBmp(eightBit, dir.file("eight.bmp")));
    EXPECT_EQ(readBytes(dir.file("eight.bmp")).size(), 54u);
}

TEST(BmpWrite, AFileThatCannotBeCreatedIsReportedAndLeavesNothing)
{
    TempDir dir;
    EXPECT_FALSE(writeBmp(gradient(8, 8), dir.file("missing/a.bmp")));
    EXPECT_FALSE(test::pathExists(dir.file("missing")));
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_FALSE(writeBmp(gradient(8, 8), dir.file("folder")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
}

#ifndef _WIN32
// A write that fails half-way (here: the file size limit stops it after 100 bytes) must report
// failure and leave neither a cut-off file nor a stray temporary file; an older file survives.
TEST(BmpWrite, AWriteThatFailsHalfWayLeavesNoPartialFile)
{
    TempDir dir;
    const std::vector<std::uint8_t> older = {1, 2, 3};
    writeBytes(dir.file("old.bmp"), older);

    bool wroteNew = true;
    bool wroteOld = true;
    {
        const test::FileSizeLimit limit(100);
        wroteNew = writeBmp(gradient(8, 8), dir.file("new.bmp"));
        wroteOld = writeBmp(gradient(8, 8), dir.file("old.bmp"));
    }
    EXPECT_FALSE(wroteNew);
    EXPECT_FALSE(wroteOld);
    EXPECT_FALSE(test::pathExists(dir.file("new.bmp")));
    EXPECT_EQ(readBytes(dir.file("old.bmp")), older);
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);
}
#else
TESS_SKIPPED_ON_WINDOWS(BmpWrite, AWriteThatFailsHalfWayLeavesNoPartialFile,
                        "Windows has no file-size limit for a process")
#endif

TEST(BmpRead, PixelsAreAddressedFromTheBottomLeft)
{
    // Two rows of two pixels, bottom row first, each row padded to 8 bytes.
    const std::vector<std::uint8_t> data = {0,   0, 255, 0,  255, 0,  0, 0, //
                                            255, 0, 0,   10, 20,  30, 0, 0};
    BmpHolder holder;
    ASSERT_EQ(readBmpBytes(holder, bmpBytes(2, 2, data)), BmpReadStatus::Ok);
    EXPECT_EQ(holder->pixel(0, 0), 0x000000FFu); // red
    EXPECT_EQ(holder->pixel(1, 0), 0x0000FF00u); // green
    EXPECT_EQ(holder->pixel(0, 1), 0x00FF0000u); // blue
    EXPECT_EQ(holder->pixel(1, 1), rgb(30, 20, 10));
}

// Files written by common image tools: 124-byte information header and padded rows of an odd
// width (ImageMagick's default), the classic 40-byte header with padded rows, and the 12-byte
// core header (ImageMagick's BMP2), whose 50 bytes are fewer than the other headers alone take.
TEST(BmpRead, ReadsFilesOfCommonImageTools)
{
    for (const char* name : {"magick_3x2_v5.bmp", "magick_3x2_bmp3.bmp", "magick_3x2_bmp2.bmp"}) {
        BmpHolder holder;
        ASSERT_EQ(readBmpFile(holder, test::exchangeFixture("standard", name), ""),
                  BmpReadStatus::Ok)
            << name;
        ASSERT_EQ(holder->width, 3);
        ASSERT_EQ(holder->rows(), 2);
        // Top row red, green, blue; bottom row three greys.
        EXPECT_EQ(holder->pixel(0, 1), rgb(255, 0, 0)) << name;
        EXPECT_EQ(holder->pixel(1, 1), rgb(0, 255, 0)) << name;
        EXPECT_EQ(holder->pixel(2, 1), rgb(0, 0, 255)) << name;
        EXPECT_EQ(holder->pixel(0, 0), rgb(10, 20, 30)) << name;
        EXPECT_EQ(holder->pixel(1, 0), rgb(40, 50, 60)) << name;
        EXPECT_EQ(holder->pixel(2, 0), rgb(70, 80, 90)) << name;
    }
}

// A 24-bit picture with the 12-byte core header (ImageMagick's BMP2; netpbm's ppmtobmp -os2
// writes the same header): 16-bit sizes, pixels at offset 26, rows padded to 4 bytes. Its pixel
// bytes lie where the longer header's depth field would be.
TEST(BmpRead, ReadsTheCoreHeader)
{
    BmpHolder holder;
    const std::string path = test::exchangeFixture("standard", "magick_7x5_bmp2.bmp");
    ASSERT_EQ(readBmpFile(holder, path, ""), BmpReadStatus::Ok);
    EXPECT_EQ(holder->infoHeaderSize, 12);
    EXPECT_EQ(holder->dataOffset, 26);
    EXPECT_EQ(holder->width, 7);
    EXPECT_EQ(holder->height, 5);
    EXPECT_EQ(holder->bitsPerPixel, 24);
    EXPECT_EQ(holder->byteCount, 7 * 5 * 3);
    // The source picture: red 30 x column, green 40 x row from the top, blue 100.
    for (std::int32_t y = 0; y < 5; ++y) {
        for (std::int32_t x = 0; x < 7; ++x) {
            EXPECT_EQ(holder->pixel(x, y), rgb(static_cast<std::uint8_t>(30 * x),
                                               static_cast<std::uint8_t>(40 * (4 - y)), 100))
                << x << "," << y;
        }
    }
}

TEST(BmpRead, TakesThePixelsFromTheDataOffset)
{
    // A 108-byte information header: the pixels start at 122, not 54.
    std::vector<std::uint8_t> data = {1, 2, 3, 0};
    const auto bytes = bmpBytes(1, 1, data, 14 + 108, 108);
    ASSERT_EQ(bytes.size(), 126u);
    BmpHolder holder;
    ASSERT_EQ(readBmpBytes(holder, bytes), BmpReadStatus::Ok);
    EXPECT_EQ(holder->pixel(0, 0), rgb(3, 2, 1));
}

TEST(BmpRead, ANegativeHeightIsATopDownPicture)
{
    // Three rows stored top first: the first stored row is row 2 counted from the bottom.
    const std::vector<std::uint8_t> data = {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0};
    BmpHolder holder;
    ASSERT_EQ(readBmpBytes(holder, bmpBytes(1, -3, data)), BmpReadStatus::Ok);
    EXPECT_EQ(holder->height, -3);
    EXPECT_EQ(holder->rows(), 3);
    EXPECT_EQ(holder->byteCount, 9);
    EXPECT_EQ(holder->pixel(0, 2), rgb(1, 1, 1));
    EXPECT_EQ(holder->pixel(0, 0), rgb(3, 3, 3));
}

TEST(BmpRead, ThirtyTwoBitFieldsAreReadWhole)
{
    // Width bytes 08 00 00 01: the fourth byte counts, so the width is 16777224, not 8.
    std::vector<std::uint8_t> bytes = bmpBytes(8, 8, std::vector<std::uint8_t>(192, 7));
    bytes[21] = 1;
    BmpHolder holder;
    ASSERT_EQ(readBmpBytes(holder, bytes), BmpReadStatus::Ok);
    EXPECT_EQ(holder->width, 0x01000008);
    // Only what the file holds is kept.
    EXPECT_LE(holder->pixels.size(), 192u);
    EXPECT_EQ(holder->pixel(0, 0), rgb(7, 7, 7));
    EXPECT_EQ(holder->pixel(0x01000007, 7), 0x00FFFFFFu);
}

TEST(BmpRead, MissingPixelBytesReadAsWhite)
{
    std::vector<std::uint8_t> data(192, 0);
    data.resize(100);
    BmpHolder holder;
    ASSERT_EQ(readBmpBytes(holder, bmpBytes(8, 8, data)), BmpReadStatus::Ok);
    EXPECT_EQ(holder->pixel(0, 0), 0u);
    // Byte 99 is the blue of pixel (1, 4); its green and red are missing.
    EXPECT_EQ(holder->pixel(1, 4), rgb(255, 255, 0));
    EXPECT_EQ(holder->pixel(7, 7), 0x00FFFFFFu);
}

TEST(BmpRead, ASmallFileClaimingAHugePictureCostsOnlyItsOwnBytes)
{
    // 8 x 10,000,000 pixels would be 240 MB; the file holds 192 pixel bytes.
    BmpHolder holder;
    ASSERT_EQ(
        readBmpFile(holder, test::exchangeFixture("malformed", "huge_claim_small_file.bmp"), ""),
        BmpReadStatus::Ok);
    EXPECT_EQ(holder->rows(), 10'000'000);
    EXPECT_EQ(holder->byteCount, 240'000'000);
    EXPECT_LE(holder->pixels.capacity(), 192u);
    EXPECT_EQ(holder->pixel(7, 9'999'999), 0x00FFFFFFu);
}

TEST(BmpRead, AFileThatCannotBeOpenedLeavesTheHolderAsItWas)
{
    TempDir dir;
    BmpHolder holder = gradient(2, 2);
    EXPECT_FALSE(readBmp(holder, dir.file("missing.bmp"), dir.file("log.txt")));
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->width, 2);
    // A folder is not a file to read.
    EXPECT_EQ(readBmpFile(holder, dir.path(), ""), BmpReadStatus::CannotOpen);
    EXPECT_TRUE(holder.has_value());
    EXPECT_FALSE(test::pathExists(dir.file("log.txt")));
}

TEST(BmpRead, AnotherDepthIsRejectedWithTheHeaderDump)
{
    TempDir dir;
    const std::string log = dir.file("data/tessarine/errorlog.txt"); // folder not there yet
    BmpHolder holder = gradient(2, 2);
    EXPECT_FALSE(readBmp(holder, test::exchangeFixture("malformed", "depth_8.bmp"), log));
    EXPECT_FALSE(holder.has_value());
    EXPECT_EQ(test::readText(log), "Bitmap Tag: BM\n"
                                   "File Size: 1142\n"
                                   "DataOffsetToRaster: 1078\n"
                                   "Planes: 1\n"
                                   "Width: 8\n"
                                   "Height: 8\n"
                                   "Bits per pixel: 8\n"
                                   "Compression type: 0\n"
                                   "Image Size: 64\n");
}

// The dump shows a core header's own fields; the fields it does not have are 0.
TEST(BmpRead, TheDumpReadsTheCoreHeader)
{
    TempDir dir;
    const std::string log = dir.file("errorlog.txt");
    BmpHolder holder;
    EXPECT_EQ(
        readBmpFile(holder, test::exchangeFixture("malformed", "core_header_depth_8.bmp"), log),
        BmpReadStatus::WrongDepth);
    EXPECT_EQ(test::readText(log), "Bitmap Tag: BM\n"
                                   "File Size: 802\n"
                                   "DataOffsetToRaster: 794\n"
                                   "Planes: 1\n"
                                   "Width: 4\n"
                                   "Height: 2\n"
                                   "Bits per pixel: 8\n"
                                   "Compression type: 0\n"
                                   "Image Size: 0\n");
}

TEST(BmpRead, TheDumpCreatesTheDataFolderAndReplacesAnOlderLog)
{
    TempDir dir;
    const std::string log = dir.file("data/tessarine/errorlog.txt");
    BmpHolder holder;
    std::vector<std::uint8_t> bytes = bmpBytes(2, 2, std::vector<std::uint8_t>(16, 0));
    bytes[28] = 32;
    EXPECT_EQ(readBmpBytes(holder, bytes, log), BmpReadStatus::WrongDepth);
    const std::string first = test::readText(log);
    EXPECT_NE(first.find("Bits per pixel: 32\n"), std::string::npos);
    bytes[28] = 1;
    EXPECT_EQ(readBmpBytes(holder, bytes, log), BmpReadStatus::WrongDepth);
    const std::string second = test::readText(log);
    EXPECT_EQ(second.size(), first.size() - 1);
    EXPECT_NE(second.find("Bits per pixel: 1\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("data/tessarine")));
#ifndef _WIN32 // Windows folders have no permission bits
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("data/tessarine").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
#endif
}

TEST(BmpRead, TheTagIsNotChecked)
{
    std::vector<std::uint8_t> bytes = bmpBytes(1, 1, {1, 2, 3, 0});
    bytes[0] = 'X';
    bytes[1] = 'Y';
    BmpHolder holder;
    ASSERT_EQ(readBmpBytes(holder, bytes), BmpReadStatus::Ok);
    EXPECT_EQ(holder->tag[0], 'X');
}

} // namespace
} // namespace tess
