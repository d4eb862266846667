// The plain translations of the Win32 services: box styles and answers, colours, filter texts,
// added extensions, quoted arguments and UTF-8 / UTF-16 texts.

#include "platform/win32/dialog_rules.h"
#include "platform/win32/shell_arguments.h"
#include "platform/win32/wide_text.h"

#include <gtest/gtest.h>

#include <shellapi.h>

namespace tess::test {
namespace {

using namespace platform;
using namespace platform::win32;

TEST(Win32MessageBoxRules, ButtonsAndIconsAreTheWindowsOnes)
{
    struct Case {
        MessageButtons buttons;
        MessageIcon icon;
        UINT style;
    };
    const Case cases[] = {
        {MessageButtons::Ok, MessageIcon::None, MB_OK},
        {MessageButtons::OkCancel, MessageIcon::Error, MB_OKCANCEL | MB_ICONERROR},
        {MessageButtons::YesNo, MessageIcon::Question, MB_YESNO | MB_ICONQUESTION},
        {MessageButtons::YesNoCancel, MessageIcon::Warning, MB_YESNOCANCEL | MB_ICONWARNING},
        {MessageButtons::Ok, MessageIcon::Information, MB_OK | MB_ICONINFORMATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(messageBoxStyle(c.buttons, c.icon), c.style);
    }
    // The optional default-button argument adds MB_DEFBUTTON2 or MB_DEFBUTTON3 to the same style.
    EXPECT_EQ(messageBoxStyle(MessageButtons::YesNo, MessageIcon::Question, MessageDefault::Second),
              UINT{MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2});
    EXPECT_EQ(
        messageBoxStyle(MessageButtons::YesNoCancel, MessageIcon::None, MessageDefault::Third),
        UINT{MB_YESNOCANCEL | MB_DEFBUTTON3});
}

// Zero is what MessageBoxW returns when no box could be shown. It maps to the answer that changes
// nothing: Cancel if the box has it, otherwise No, otherwise OK.
TEST(Win32MessageBoxRules, AnswersAreTheButtonsPressedOrTheOneThatChangesNothing)
{
    struct Case {
        const char* name;
        int pressed;
        MessageButtons buttons;
        DialogResult result;
    };
    const Case cases[] = {
        {"OK", IDOK, MessageButtons::Ok, DialogResult::Ok},
        {"Cancel", IDCANCEL, MessageButtons::OkCancel, DialogResult::Cancel},
        {"Yes", IDYES, MessageButtons::YesNo, DialogResult::Yes},
        {"No", IDNO, MessageButtons::YesNoCancel, DialogResult::No},
        {"failed box with Cancel", 0, MessageButtons::YesNoCancel, DialogResult::Cancel},
        {"failed box, yes or no", 0, MessageButtons::YesNo, DialogResult::No},
        {"failed box, OK only", 0, MessageButtons::Ok, DialogResult::Ok},
        {"a button the box does not have", IDYES, MessageButtons::OkCancel, DialogResult::Cancel},
    };
    // A button the box lacks, such as Yes on OK/Cancel, is treated the same way and gives Cancel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dialogResultOf(c.pressed, c.buttons), c.result);
    }
}

TEST(Win32ColourRules, ChannelsKeepTheirPlaces)
{
    struct Case {
        Colour colour;
        BYTE red;
        BYTE green;
        BYTE blue;
    };
    const Case cases[] = {
        {rgb(0xFF, 0, 0), 0xFF, 0, 0},
        {rgb(0, 0xFF, 0), 0, 0xFF, 0},
        {rgb(0, 0, 0xFF), 0, 0, 0xFF},
        {rgb(0x12, 0x34, 0x56), 0x12, 0x34, 0x56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        // COLORREF keeps red in the low byte, then green, then blue; the checks cover both
        // directions.
        const COLORREF ref = colorRefOf(c.colour);
        EXPECT_EQ(GetRValue(ref), c.red);
        EXPECT_EQ(GetGValue(ref), c.green);
        EXPECT_EQ(GetBValue(ref), c.blue);
        EXPECT_EQ(colourOf(RGB(c.red, c.green, c.blue)), c.colour);
    }
    // A COLORREF with its top byte set (a palette index reference) still gives the plain colour.
    EXPECT_EQ(colourOf(0x01000000 | RGB(1, 2, 3)), rgb(1, 2, 3));
}

// filterText builds the zero-separated list: description, zero, pattern, zero for each filter
// kept, and one more zero at the end. An empty list is a lone zero.
TEST(Win32FileDialogRules, FilterTextListsEveryFilterWithAPattern)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::vector<FileFilter> filters;
        std::wstring text;
        std::vector<int> listed;
    };
    // The s suffix makes std::wstring literals that keep their embedded zeros.
    const Case cases[] = {
        {"none", {}, L"\0"s, {}},
        {"two",
         {{"Bitmap Files (*.BMP)", "*.BMP"}, {"PNG image (*.png)", "*.png"}},
         L"Bitmap Files (*.BMP)\0*.BMP\0PNG image (*.png)\0*.png\0\0"s,
         {0, 1}},
        {"no description: the pattern stands for it",
         {{"", "*.pal;*.gpl"}},
         L"*.pal;*.gpl\0*.pal;*.gpl\0\0"s,
         {0}},
        {"an empty pattern would end the list",
         {{"Nothing", ""}, {"Blanks", " ; "}, {"Palettes \xC3\xA9", "*.pal"}},
         L"Palettes \u00E9\0*.pal\0\0"s,
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filterText(c.filters), c.text);
        // listedFilters gives the request positions, counted from 0, of the filters that made it
        // into the text.
        EXPECT_EQ(listedFilters(c.filters), c.listed);
    }
}

TEST(Win32FileDialogRules, FilterIndexCountsInTheListedFilters)
{
    FileDialogRequest request;
    // "Nothing" has an empty pattern and is not listed, so the dialog's list, from 1, is Bitmaps
    // then Pictures.
    request.filters = {{"Nothing", ""}, {"Bitmaps", "*.BMP"}, {"Pictures", "*.png"}};
    struct Case {
        int filterIndex;
        DWORD shown;
    };
    // Request index 2 is "Bitmaps", listed first; 0 means the first listed one, and an index
    // out of range falls back to it too.
    const Case cases[] = {{0, 1}, {2, 1}, {3, 2}, {1, 1}, {9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filterIndex);
        request.filterIndex = c.filterIndex;
        // filterIndexOf turns the request's index among all filters into the dialog's index among
        // the listed ones.
        EXPECT_EQ(filterIndexOf(request), c.shown);
    }
    // chosenFilterOf goes back from the dialog's index to the request position counted from 0: 1 →
    // 1 (Bitmaps), 2 → 2 (Pictures), and 0 or an index past the list give -1.
    EXPECT_EQ(chosenFilterOf(request, 1), 1);
    EXPECT_EQ(chosenFilterOf(request, 2), 2);
    EXPECT_EQ(chosenFilterOf(request, 0), -1);
    EXPECT_EQ(chosenFilterOf(request, 3), -1);
}

TEST(Win32FileDialogRules, AnExtensionIsAddedOnlyToALastPartWithoutOne)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* result;
    };
    const Case cases[] = {
        {"C:\\tiles\\sheet", "png", "C:\\tiles\\sheet.png"},
        {"C:\\tiles\\sheet.bmp", "png", "C:\\tiles\\sheet.bmp"},
        {"C:\\tiles.v2\\sheet", "bmp", "C:\\tiles.v2\\sheet.bmp"},
        {"C:/tiles.v2/sheet", "bmp", "C:/tiles.v2/sheet.bmp"},
        {"C:\\tiles\\sheet.", "bmp", "C:\\tiles\\sheet."},
        {"C:\\tiles\\sheet", "", "C:\\tiles\\sheet"},
        {"C:\\tiles\\", "bmp", "C:\\tiles\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Only the part after the last separator, of either kind, is looked at: a dot in a folder
        // name does not count, a trailing dot does, an empty extension adds nothing and a path
        // ending in a separator is left alone.
        EXPECT_EQ(withExtension(c.path, c.extension), c.result);
    }
}

// CommandLineToArgvW splits arguments by the C runtime's rules; the program name in front is
// split by simpler ones and stays a plain word here.
std::vector<std::wstring> splitAsTheRuntimeDoes(const std::wstring& arguments)
{
    // A program name goes in front because CommandLineToArgvW splits the first word by other
    // rules; it is dropped again below.
    const std::wstring line = L"program.exe " + arguments;
    int count = 0;
    // CommandLineToArgvW returns one block that LocalFree releases once the strings are copied
    // out.
    LPWSTR* split = ::CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> result;
    for (int i = 1; i < count; ++i) {
        result.emplace_back(split[i]);
    }
    ::LocalFree(split);
    return result;
}

TEST(Win32ProgramArguments, QuotingGivesEveryArgumentBackAsItWas)
{
    struct Case {
        std::wstring argument;
        std::wstring quoted;
    };
    const Case cases[] = {
        {L"plain", L"plain"},
        {L"C:\\path\\file.html", L"C:\\path\\file.html"},
        {L"", L"\"\""},
        {L"two words", L"\"two words\""},
        {L"tab\there", L"\"tab\there\""},
        {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"ends in a backslash\\", L"\"ends in a backslash\\\\\""},
        {L"C:\\Program Files\\", L"\"C:\\Program Files\\\\\""},
        {L"back\\\\slashes inside", L"\"back\\\\slashes inside\""},
        {L"file:///C:/a%20b/index.html", L"file:///C:/a%20b/index.html"},
        {L"\u00E9t\u00E9 \u65E5\u672C", L"\"\u00E9t\u00E9 \u65E5\u672C\""},
    };
    std::vector<std::wstring> all;
    for (const Case& c : cases) {
        SCOPED_TRACE(narrowText(c.argument));
        // Quotes are added only when needed, so a nonempty text with no space, tab or quote stays
        // bare. Backslashes are doubled only before a quote, the closing one included: a\"b
        // becomes "a\\\"b", two for the backslash and one escaping the quote.
        EXPECT_EQ(quotedArgument(c.argument), c.quoted);
        // The quoted form must split back into exactly the one argument.
        EXPECT_EQ(splitAsTheRuntimeDoes(quotedArgument(c.argument)),
                  std::vector<std::wstring>{c.argument});
        all.push_back(c.argument);
    }
    // Joined into one line, every argument must come back in order.
    EXPECT_EQ(splitAsTheRuntimeDoes(commandLineOf(all)), all);
}

TEST(Win32WideText, ConvertsBothWaysAndSaysWhatIsNotUtf8)
{
    const std::string utf8 = "Tiles \xC3\xA9t\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\xA8";
    const std::wstring utf16 = L"Tiles \u00E9t\u00E9 \u65E5 \U0001F3A8";
    EXPECT_EQ(wideText(utf8), utf16);
    // exactWideText gives nullopt for text that is not valid UTF-8, while wideText puts U+FFFD in
    // place of the bad bytes.
    EXPECT_EQ(exactWideText(utf8), utf16);
    EXPECT_EQ(narrowText(utf16), utf8);
    EXPECT_EQ(wideText(""), L"");
    EXPECT_EQ(narrowText(L""), "");

    // 0xE9 starts a three-byte sequence here with no bytes following, so the text is not UTF-8.
    const std::string broken = "caf\xE9";
    EXPECT_EQ(exactWideText(broken), std::nullopt);
    EXPECT_EQ(wideText(broken), L"caf\uFFFD") << "shown with a stand-in, not dropped";
    // A lone high surrogate has no UTF-8 form and comes out as the UTF-8 of U+FFFD.
    EXPECT_EQ(narrowText(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

} // namespace
} // namespace tess::test
