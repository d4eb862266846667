/*
 * Maps each damaged bitmap under malformed/ to the status readBmpFile must return and to whether
 * the header dump is written. One test runs every entry through both the file reader and the
 * memory reader. Another checks that the table lists every .bmp in that folder. The rest check the
 * white fill of accepted files and that each status in the table has a sentence for the user.
 */
#include "exchange/bmp_reader.h"
#include "exchange/exchange_test_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tess {
namespace {

// What each file of malformed/ must give. Accepted files may hold less than their header claims;
// they never keep more pixel bytes than the file has.
struct MalformedCase {
    // Must match the fixture's file name exactly, since the listing test compares names character
    // by character.
    const char* name;
    BmpReadStatus status;
    bool dumped; // the header dump is written
};

// Only the wrong-depth entries, including the core-header one, expect a dump; the other rejections
// leave no log.
const MalformedCase malformedCases[] = {
    {"empty.bmp", BmpReadStatus::TruncatedHeader, false},
    {"truncated_header.bmp", BmpReadStatus::TruncatedHeader, false},
    {"header_only_53_bytes.bmp", BmpReadStatus::TruncatedHeader, false},
    {"truncated_pixels.bmp", BmpReadStatus::Ok, false},
    {"huge_dimensions.bmp", BmpReadStatus::TooLarge, false},
    {"row_stride_overflow.bmp", BmpReadStatus::TooLarge, false},
    // Width x height x 3 does not even fit 64 bits.
    {"size_product_overflow.bmp", BmpReadStatus::TooLarge, false},
    {"huge_claim_small_file.bmp", BmpReadStatus::Ok, false},
    {"zero_width.bmp", BmpReadStatus::BadDimensions, false},
    {"zero_height.bmp", BmpReadStatus::BadDimensions, false},
    {"negative_width.bmp", BmpReadStatus::BadDimensions, false},
    {"most_negative_height.bmp", BmpReadStatus::BadDimensions, false},
    {"depth_8.bmp", BmpReadStatus::WrongDepth, true},
    {"depth_32.bmp", BmpReadStatus::WrongDepth, true},
    // 0x118 bits per pixel: the low byte alone would pass for 24.
    {"depth_280.bmp", BmpReadStatus::WrongDepth, true},
    {"wrong_tag.bmp", BmpReadStatus::Ok, false},
    // Pixel data that starts past the end is all missing: the picture reads white.
    {"data_offset_past_end.bmp", BmpReadStatus::Ok, false},
    {"data_offset_in_header.bmp", BmpReadStatus::BadDataOffset, false},
    {"data_offset_negative.bmp", BmpReadStatus::BadDataOffset, false},
    {"info_header_size_20.bmp", BmpReadStatus::UnsupportedHeader, false},
    {"core_header_depth_8.bmp", BmpReadStatus::WrongDepth, true},
    {"core_header_truncated.bmp", BmpReadStatus::TruncatedHeader, false},
    {"core_header_data_offset_in_header.bmp", BmpReadStatus::BadDataOffset, false},
    {"core_header_zero_height.bmp", BmpReadStatus::BadDimensions, false},
    {"compressed.bmp", BmpReadStatus::UnsupportedHeader, false},
};

TEST(BmpMalformed, EveryFixtureGivesItsResult)
{
    for (const MalformedCase& c : malformedCases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so the log's presence reflects this file alone.
        test::TempDir dir;
        const std::string path = test::exchangeFixture("malformed", c.name);
        ASSERT_TRUE(test::pathExists(path));
        // The holder starts with a 1 x 1 image, so a rejection can be seen to empty it rather than
        // leave it as it was.
        BmpHolder holder = BmpImage::forWriting(1, 1);
        const BmpReadStatus status = readBmpFile(holder, path, dir.file("errorlog.txt"));
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(holder.has_value(), c.status == BmpReadStatus::Ok);
        EXPECT_EQ(test::pathExists(dir.file("errorlog.txt")), c.dumped);
        if (holder) {
            // An accepted file never keeps more pixel bytes than the file holds. For example,
            // huge_claim_small_file claims 240,000,000 bytes but keeps at most its own size.
            EXPECT_LE(holder->pixels.size(), std::filesystem::file_size(path));
            EXPECT_GT(holder->width, 0);
            EXPECT_GT(holder->rows(), 0);
        }
        // Reading from memory gives the same answer.
        BmpHolder fromMemory;
        // Called with no log path, and only the status is compared.
        EXPECT_EQ(readBmpBytes(fromMemory, test::readBytes(path)), c.status);
    }
}

TEST(BmpMalformed, EveryFixtureIsInTheTable)
{
    // An empty file name gives the malformed folder itself.
    const auto folder = std::filesystem::path(test::exchangeFixture("malformed", ""));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Non-bitmap files in the folder are not expected in the table.
        if (entry.path().extension() != ".bmp") {
            continue;
        }
        const std::string name = entry.path().filename().string();
        bool listed = false;
        for (const MalformedCase& c : malformedCases) {
            listed = listed || name == c.name;
        }
        EXPECT_TRUE(listed) << name;
    }
}

TEST(BmpMalformed, AcceptedDamagedFilesReadTheirMissingBytesAsWhite)
{
    for (const char* name : {"data_offset_past_end.bmp", "huge_claim_small_file.bmp"}) {
        BmpHolder holder;
        ASSERT_TRUE(readBmp(holder, test::exchangeFixture("malformed", name), "")) << name;
        // Rows are stored bottom first, so the top-right pixel comes last in the data and is the
        // first to be missing.
        EXPECT_EQ(holder->pixel(holder->width - 1, holder->rows() - 1), 0x00FFFFFFu) << name;
    }
    BmpHolder holder;
    ASSERT_TRUE(readBmp(holder, test::exchangeFixture("malformed", "truncated_pixels.bmp"), ""));
    // The first pixel's bytes are present, while (7, 7), stored last, is missing and reads white.
    EXPECT_EQ(holder->pixel(0, 0), rgb(0x80, 0, 0));
    EXPECT_EQ(holder->pixel(7, 7), 0x00FFFFFFu);
}

TEST(BmpMalformed, EveryRejectionHasASentenceForTheUser)
{
    for (const MalformedCase& c : malformedCases) {
        // The table includes Ok, so the check covers that status as well as the rejections.
        const std::string_view text = describeBmpReadStatus(c.status);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '.');
    }
}

} // namespace
} // namespace tess
