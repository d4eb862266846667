// The message box, the colour dialog and the file dialogs, shown for real and answered from a
// second thread as a user would answer them.

#include "services_answerer.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tess::test {
namespace {

using platform::DialogResult;
using platform::FileDialogRequest;
using platform::MessageButtons;
using platform::MessageIcon;
namespace w = platform::win32;

// Exact match of a whole text against the texts recorded from one dialog; a text that is split or
// changed does not count.
bool holds(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

using Win32MessageBox = DesktopTest;

TEST_F(Win32MessageBox, ShowsTheTextsAndGivesTheButtonPressed)
{
    struct Case {
        const char* name;
        MessageButtons buttons;
        int press; // 0: closed by its close button instead
        DialogResult result;
    };
    const Case cases[] = {
        {"OK", MessageButtons::Ok, IDOK, DialogResult::Ok},
        {"Cancel", MessageButtons::OkCancel, IDCANCEL, DialogResult::Cancel},
        {"Yes", MessageButtons::YesNo, IDYES, DialogResult::Yes},
        {"No", MessageButtons::YesNoCancel, IDNO, DialogResult::No},
        {"closed", MessageButtons::YesNoCancel, 0, DialogResult::Cancel},
    };
    const std::string text = "Save changes to Caf\xC3\xA9.sfc?\nTwo lines.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string caption = std::string("Tessarine \xE2\x80\x93 ") + c.name;
        // The answer is tied to a box of this caption after conversion to UTF-16, so the non-ASCII
        // character in it must survive the conversion.
        DialogAnswerer answerer({{boxTitled(wide(caption)), [&c](HWND box) {
                                      // Zero means no button is pressed: posting WM_CLOSE acts
                                      // like the close button, and a box that has Cancel reports
                                      // Cancel for it.
                                      if (c.press != 0) {
                                          press(box, c.press);
                                      } else {
                                          ::PostMessageW(box, WM_CLOSE, 0, 0);
                                      }
                                  }}});
        EXPECT_EQ(w::showMessageBox(nullptr, text, caption, c.buttons, MessageIcon::Question),
                  c.result);
        const std::vector<SeenDialog> seen = answerer.seen();
        // Exactly one window seen: the box came up once and no other dialog appeared.
        ASSERT_EQ(seen.size(), 1u);
        // The text went in as UTF-8 with a newline and must show unchanged in UTF-16.
        EXPECT_TRUE(holds(seen[0].texts, L"Save changes to Caf\u00E9.sfc?\nTwo lines."));
    }
}

// The colour dialog's fields for the three channels (COLOR_RED, COLOR_GREEN, COLOR_BLUE).
constexpr int redField = 706;
constexpr int greenField = 707;
constexpr int blueField = 708;

// The colour dialog is recognised by having the red channel field.
std::function<bool(HWND)> colourDialog()
{
    return [](HWND window) { return ::GetDlgItem(window, redField) != nullptr; };
}

std::wstring fieldText(HWND dialog, int id)
{
    // 16 characters are plenty for a channel of at most three digits; GetDlgItemTextW would cut
    // longer text.
    wchar_t text[16] = {};
    ::GetDlgItemTextW(dialog, id, text, 16);
    return text;
}

using Win32ColourDialog = DesktopTest;

TEST_F(Win32ColourDialog, OpensOnTheColourAndGivesTheOneChosen)
{
    std::wstring shown[3];
    // The three fields are read first to check the starting colour, then new values are typed and
    // OK pressed.
    DialogAnswerer answerer({{colourDialog(), [&shown](HWND dialog) {
                                  shown[0] = fieldText(dialog, redField);
                                  shown[1] = fieldText(dialog, greenField);
                                  shown[2] = fieldText(dialog, blueField);
                                  ::SetDlgItemTextW(dialog, redField, L"200");
                                  ::SetDlgItemTextW(dialog, greenField, L"100");
                                  ::SetDlgItemTextW(dialog, blueField, L"50");
                                  press(dialog, IDOK);
                              }}});
    // The dialog must open on 10, 20, 230 and give back the colour typed, 200, 100, 50.
    EXPECT_EQ(w::runColourDialog(nullptr, rgb(10, 20, 230)), rgb(200, 100, 50));
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(shown[0], L"10");
    EXPECT_EQ(shown[1], L"20");
    EXPECT_EQ(shown[2], L"230");
}

TEST_F(Win32ColourDialog, CancelGivesNothing)
{
    DialogAnswerer answerer({{colourDialog(), [](HWND dialog) { press(dialog, IDCANCEL); }}});
    // Cancel gives nothing, not the starting colour.
    EXPECT_EQ(w::runColourDialog(nullptr, rgb(1, 2, 3)), std::nullopt);
    EXPECT_EQ(answerer.seen().size(), 1u);
}

// A folder of this run's with Windows separators, as the dialog shows and gives back paths.
class FileDialogTest : public DesktopTest {
  protected:
    FileDialogTest()
    {
        // make_preferred turns forward slashes into backslashes, so paths built by file() compare
        // equal to those the dialog gives back.
        folder = std::filesystem::path(dir.path()).make_preferred().string();
        request.title = "Export Bitmap As";
        // Request filter indices count from 1 here: 1 is the bitmap filter, 2 the PNG one.
        request.filters = {{"Bitmap Files (*.BMP)", "*.BMP"}, {"PNG image (*.png)", "*.png"}};
        request.flags =
            platform::FileDialogFlag::OverwritePrompt | platform::FileDialogFlag::HideReadOnly;
        request.defaultExtension = "bmp";
    }

    std::string file(const std::string& name) const { return folder + "\\" + name; }

    TempDir dir;
    std::string folder;
    FileDialogRequest request;
    const std::wstring title = L"Export Bitmap As";
};

// With filter 2 the typed name gets .png although the default extension is bmp. A name whose last
// part already has an extension, even another filter's, stays as typed.
TEST_F(FileDialogTest, ATypedNameGetsTheChosenFiltersExtension)
{
    struct Case {
        int filterIndex;
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {1, "tiles", "tiles.bmp"},
        {2, "tiles", "tiles.png"},
        {2, "tiles.v1.BMP", "tiles.v1.BMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        request.filterIndex = c.filterIndex;
        DialogAnswerer answerer({{fileDialogTitled(title),
                                  [&](HWND dialog) { chooseName(dialog, wide(file(c.typed))); }}});
        // The third argument is true for these saving requests and false for the opening ones
        // further down.
        EXPECT_EQ(w::runFileDialog(nullptr, request, true), file(c.written));
        EXPECT_EQ(answerer.seen().size(), 1u);
    }
}

TEST_F(FileDialogTest, TheOverwriteQuestionNamesTheFileThatWillBeWritten)
{
    // tiles.png exists, so typing "tiles" with the PNG filter names a file that is already there.
    writeBytes(file("tiles.png"), {1, 2, 3});
    writeBytes(file("tiles"), {4}); // the name as typed is there too, and is not asked about
    request.filterIndex = 2;
    // The question must name tiles.png, the path that will be written, and not "tiles" as typed.
    const std::wstring question =
        wide(file("tiles.png")) + L" already exists.\nDo you want to replace it?";
    {
        SCOPED_TRACE("No: the dialog comes back on the same name, and is cancelled");
        DialogAnswerer answerer({
            {fileDialogTitled(title),
             [&](HWND dialog) { chooseName(dialog, wide(file("tiles"))); }},
            {boxTitled(title), [](HWND box) { press(box, IDNO); }},
            {fileDialogTitled(title), [](HWND dialog) { press(dialog, IDCANCEL); }},
        });
        // No returns to the file dialog, which is then cancelled, so nothing is chosen and three
        // windows are seen.
        EXPECT_EQ(w::runFileDialog(nullptr, request, true), std::nullopt);
        const std::vector<SeenDialog> seen = answerer.seen();
        ASSERT_EQ(seen.size(), 3u);
        // seen[1] is the question box.
        EXPECT_TRUE(holds(seen[1].texts, question));
    }
    {
        SCOPED_TRACE("Yes");
        DialogAnswerer answerer({
            {fileDialogTitled(title),
             [&](HWND dialog) { chooseName(dialog, wide(file("tiles"))); }},
            {boxTitled(title), [](HWND box) { press(box, IDYES); }},
        });
        // Yes accepts the overwrite and the extended path comes back.
        EXPECT_EQ(w::runFileDialog(nullptr, request, true), file("tiles.png"));
        EXPECT_EQ(answerer.seen().size(), 2u);
    }
    {
        SCOPED_TRACE("no question without the flag");
        // Without OverwritePrompt only HideReadOnly is left, so the existing file is chosen with
        // no box.
        request.flags = platform::FileDialogFlag::HideReadOnly;
        DialogAnswerer answerer({{fileDialogTitled(title),
                                  [&](HWND dialog) { chooseName(dialog, wide(file("tiles"))); }}});
        EXPECT_EQ(w::runFileDialog(nullptr, request, true), file("tiles.png"));
    }
}

TEST_F(FileDialogTest, ANameLongerThanTheProgramTakesIsRefusedNotCut)
{
    request.filterIndex = 1;
    // The limit counts a terminating zero: if the path to short.bmp has N characters it just fits
    // in N + 1, and longer.bmp, one character longer, does not.
    request.maxPathLength = static_cast<int>(file("short.bmp").size()) + 1;
    const std::string tooLong = file("longer.bmp");
    // The order expected: the long name, a box refusing it, then the dialog again where the short
    // name is chosen.
    DialogAnswerer answerer({
        {fileDialogTitled(title), [&](HWND dialog) { chooseName(dialog, wide(file("longer"))); }},
        {boxTitled(title), [](HWND box) { press(box, IDOK); }},
        {fileDialogTitled(title), [&](HWND dialog) { chooseName(dialog, wide(file("short"))); }},
    });
    // The long name is refused and not shortened, so the result is the short name chosen second.
    EXPECT_EQ(w::runFileDialog(nullptr, request, true), file("short.bmp"));
    const std::vector<SeenDialog> seen = answerer.seen();
    ASSERT_EQ(seen.size(), 3u);
    // The message names the full long path and the N characters that fit.
    EXPECT_TRUE(holds(seen[1].texts, wide(tooLong) + L"\nThe file name is too long: at most " +
                                         std::to_wstring(request.maxPathLength - 1) +
                                         L" characters fit."));
}

TEST_F(FileDialogTest, OpenGivesAnExistingFileWithANameInAnyLanguage)
{
    const std::string name = file("Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.sfc");
    // u8path takes the UTF-8 name so the file is created under its real name; FileMustExist needs
    // it to be there.
    std::ofstream(std::filesystem::u8path(name)) << "ROM";
    FileDialogRequest open;
    open.title = "Open ROM";
    open.filters = {{"All Files (*.*)", "*.*"}};
    open.flags = platform::FileDialogFlag::FileMustExist | platform::FileDialogFlag::HideReadOnly;
    DialogAnswerer answerer(
        {{fileDialogTitled(L"Open ROM"), [&](HWND dialog) { chooseName(dialog, wide(name)); }}});
    // The chosen path must come back as the same UTF-8.
    EXPECT_EQ(w::runFileDialog(nullptr, open, false), name);
}

TEST_F(FileDialogTest, OpeningANewFileIsAskedAboutFirst)
{
    FileDialogRequest open;
    open.title = "Open ROM";
    open.filters = {{"All Files (*.*)", "*.*"}};
    // With CreatePrompt, a name of no existing file brings up a box titled like the dialog before
    // the name is accepted.
    open.flags = platform::FileDialogFlag::CreatePrompt | platform::FileDialogFlag::HideReadOnly;
    const std::wstring openTitle = L"Open ROM";
    {
        SCOPED_TRACE("No: the dialog stays, and is cancelled");
        DialogAnswerer answerer({
            {fileDialogTitled(openTitle),
             [&](HWND dialog) { chooseName(dialog, wide(file("new.sfc"))); }},
            {boxTitled(openTitle), [](HWND box) { press(box, IDNO); }},
            {fileDialogTitled(openTitle), [](HWND dialog) { press(dialog, IDCANCEL); }},
        });
        EXPECT_EQ(w::runFileDialog(nullptr, open, false), std::nullopt);
        const std::vector<SeenDialog> seen = answerer.seen();
        ASSERT_EQ(seen.size(), 3u);
        // The third window is the first one, so No kept the dialog open instead of a new one
        // appearing.
        EXPECT_EQ(seen[2].window, seen[0].window) << "the same dialog, still open";
    }
    {
        SCOPED_TRACE("Yes");
        DialogAnswerer answerer({
            {fileDialogTitled(openTitle),
             [&](HWND dialog) { chooseName(dialog, wide(file("new.sfc"))); }},
            {boxTitled(openTitle), [](HWND box) { press(box, IDYES); }},
        });
        EXPECT_EQ(w::runFileDialog(nullptr, open, false), file("new.sfc"));
        EXPECT_EQ(answerer.seen().size(), 2u);
    }
    // Neither answer creates the file.
    EXPECT_FALSE(pathExists(file("new.sfc"))) << "the dialog only names it";
}

} // namespace
} // namespace tess::test
