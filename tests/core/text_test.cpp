/*
 * Checks BString's handling of empty and null text, its comparison, substring, conversion and copy
 * behaviour, and its out-of-range exit. Also checks TextBuffer's capacity steps and the box that
 * showErrorBox raises through a ScriptedPlatform, which records each message box instead of
 * showing it.
 */
#include "core/bstring.h"
#include "core/error_box.h"
#include "core/text_buffer.h"
#include "platform/scripted/scripted_platform.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

TEST(BString, EmptyTextsAreNullAndReadAsTheEmptyText)
{
    BString fromEmpty("");
    BString fromNull(static_cast<const char*>(nullptr));
    // An empty text and a null pointer both give length 0 and a non-null text() of "".
    for (const BString* s : {&fromEmpty, &fromNull}) {
        EXPECT_EQ(s->length(), 0);
        ASSERT_NE(s->text(), nullptr);
        EXPECT_STREQ(s->text(), "");
    }
    EXPECT_TRUE((BString("abc") + "").equals("abc"));
    EXPECT_EQ((BString() + BString()).length(), 0);
}

TEST(BString, CompareWalksUnsignedBytes)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    for (const Case& c :
         {Case{"a", "b", -1}, Case{"b", "a", 1}, Case{"ab", "a", 1}, Case{"a", "ab", -1},
          Case{"", "", 0}, Case{"\xE4", "z", 1}, Case{"same", "same", 0}}) {
        // The results are exactly -1, 0 or 1. Bytes compare as unsigned, so "\xE4" sorts after
        // "z".
        EXPECT_EQ(BString(c.a).compare(c.b), c.expected) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(BString().compare(""), 0);
    EXPECT_EQ(BString().compare(static_cast<const char*>(nullptr)), 0);
}

TEST(BString, SubstringClampsStartAndCount)
{
    EXPECT_STREQ(BString("0101").substring(2, 10).text(), "01");
    // A negative start is clamped to 0, and a count past the end is cut to what is left. A start
    // past the end gives an empty string.
    EXPECT_STREQ(BString("0101").substring(-3, 1).text(), "0");
    EXPECT_STREQ(BString("0011").substring(3, 1).text(), "1");
    EXPECT_EQ(BString("0011").substring(9, 1).length(), 0);
}

TEST(BString, ConversionsAndUpper)
{
    EXPECT_STREQ(BString::fromInt(-12).text(), "-12");
    EXPECT_STREQ(BString::fromLong(1234567L).text(), "1234567");
    // Only leading digits are read. "42abc" gives 42, and text that does not start with a digit
    // gives 0.
    EXPECT_EQ(BString("x10").toInt(), 0);
    EXPECT_EQ(BString("42abc").toInt(), 42);
    EXPECT_EQ(BString().toInt(), 0);
    // Only ASCII letters are raised; the byte "\xE4" stays as it is.
    EXPECT_STREQ(BString("tiles.bmp\xE4").upper().text(), "TILES.BMP\xE4");
}

TEST(BString, AppendingToItselfDoublesAndCopiesStayApart)
{
    BString s("ab");
    // Appending a string to itself must read the source before it grows, or the result would not
    // be "abab".
    s += s;
    EXPECT_STREQ(s.text(), "abab");

    BString copy = s;
    copy.charAt(0) = 'X';
    EXPECT_STREQ(s.text(), "abab");
    EXPECT_STREQ(copy.text(), "Xbab");
}

TEST(BString, LengthSourceCountConstructorStopsAtNul)
{
    // The length stays 4, but copying stops at the NUL, so byte 2 is '\0'.
    BString s(4, "ab\0cd", 5);
    EXPECT_EQ(s.length(), 4);
    EXPECT_EQ(s.text()[0], 'a');
    EXPECT_EQ(s.text()[2], '\0');
    EXPECT_EQ(BString(0, "abc", 3).length(), 0);
}

#ifdef _WIN32
// On Windows GoogleTest's simple regular expressions support \d but not bracket classes.
constexpr const char* lineNumber = "\\d+"; // GoogleTest's simple regular expressions
#else
constexpr const char* lineNumber = "[0-9]+";
#endif

TEST(BStringDeathTest, CharAtOutOfRangeReportsAndExitsWithOne)
{
    // In the threadsafe style the child re-runs the test binary up to this point, rather than
    // forking from the current state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The anchored pattern demands exactly two lines, naming the index, the size, the source file
    // and a line number.
    EXPECT_EXIT(
        {
            BString s("abc");
            s.charAt(3) = 'x';
        },
        ::testing::ExitedWithCode(1),
        "^String index error index = 3 size = 3\nFile bstring\\.cpp line " +
            std::string(lineNumber) + "\n$");
    EXPECT_EXIT(
        {
            BString s("abc");
            s.charAt(-1) = 'x';
        },
        ::testing::ExitedWithCode(1), "String index error index = -1 size = 3");
}

TEST(TextBuffer, GrowsInStepsOfSixtyFour)
{
    TextBuffer b;
    EXPECT_EQ(b.capacity(), 64);
    EXPECT_EQ(b.length(), 0);
    b.assign("iexplore");
    EXPECT_STREQ(b.text(), "iexplore");
    EXPECT_EQ(b.capacity(), 64);

    const std::string longText(100, 'a');
    b.assign(longText.c_str());
    EXPECT_EQ(b.length(), 100);
    // 100 characters plus the terminator do not fit in 64, so the capacity grows to 192. Assigning
    // null empties the buffer and shrinks it back to 64.
    EXPECT_EQ(b.capacity(), 64 + 128);
    b.assign(nullptr);
    EXPECT_EQ(b.length(), 0);
    EXPECT_EQ(b.capacity(), 64);
}

TEST(ErrorBox, HasNoOwnerTheErrorCaptionAndIcon)
{
    platform::ScriptedPlatform p;
    showErrorBox(p, "rectangle failure");
    // An empty BString still raises a box, with empty text.
    showErrorBox(p, BString());
    ASSERT_EQ(p.messageBoxes.size(), 2u);
    EXPECT_EQ(p.messageBoxes[0].owner, platform::noWindow);
    EXPECT_EQ(p.messageBoxes[0].text, "rectangle failure");
    EXPECT_EQ(p.messageBoxes[0].caption, "ERROR");
    EXPECT_EQ(p.messageBoxes[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(p.messageBoxes[1].text, "");
}

} // namespace
} // namespace tess
