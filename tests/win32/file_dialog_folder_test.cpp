// The file dialogs open in the request's start folder: a bare name typed there is chosen in it.

#include "services_answerer.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tess::test {
namespace {

namespace w = platform::win32;

using Win32DialogFolder = DesktopTest;

TEST_F(Win32DialogFolder, ABareNameIsChosenInTheStartFolderGivenWithEitherSeparator)
{
    // A start folder is created inside a temporary directory with backslashes, then spelled again
    // with forward slashes.
    TempDir dir;
    const std::string folder =
        std::filesystem::path(dir.path()).make_preferred().string() + "\\start";
    std::filesystem::create_directory(std::filesystem::path(folder));
    std::string slashed = folder;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');

    platform::FileDialogRequest request;
    request.title = "Save Palette As";
    request.filters = {{"All Files (*.*)", "*.*"}};
    // Both spellings must yield the backslash path: the dialog opens in the start folder and a
    // bare typed name resolves there.
    for (const std::string& given : {folder, slashed}) {
        SCOPED_TRACE(given);
        request.startFolder = given;
        // The answerer types colours.pal into the dialog with this title. seen() holding one entry
        // shows that one such dialog appeared and was answered.
        DialogAnswerer answerer({{fileDialogTitled(L"Save Palette As"),
                                  [](HWND dialog) { chooseName(dialog, L"colours.pal"); }}});
        EXPECT_EQ(w::runFileDialog(nullptr, request, true), folder + "\\colours.pal");
        EXPECT_EQ(answerer.seen().size(), 1u);
    }
}

} // namespace
} // namespace tess::test
