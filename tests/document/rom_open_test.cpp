/*
 * Tests openFileWithPrompt through a scripted platform, whose queued answers are what its dialogs
 * return. The call first asks about unsaved changes, then shows the open dialog and loads the
 * picked file. It returns 1 once a file was picked, or 0 when the user declines or cancels. A
 * successful load gives the document the new name and marks it unmodified, while a failed one
 * keeps the old file and name.
 */
#include "document/rom_file.h"

#include "platform/scripted/scripted_platform.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tess {
namespace {

using platform::DialogResult;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::ScriptedPlatform;
namespace Flag = platform::FileDialogFlag;

class OpenTest : public ::testing::Test {
  protected:
    // Writes the old and new files with different bytes, so the contents show which of the two the
    // document holds.
    void SetUp() override
    {
        oldPath = dir.file("old.bin");
        test::writeBytes(oldPath, oldBytes);
        ASSERT_TRUE(loadFile(document, platform, oldPath));
        document.currentFileName = oldPath;
        newPath = dir.file("new.bin");
        test::writeBytes(newPath, newBytes);
    }

    std::vector<std::uint8_t> contents() const
    {
        return {document.rom.data(), document.rom.data() + fileSize(document)};
    }

    test::TempDir dir;
    ScriptedPlatform platform;
    Document document;
    std::string oldPath;
    std::string newPath;
    const std::vector<std::uint8_t> oldBytes{1, 2, 3, 4};
    const std::vector<std::uint8_t> newBytes{9, 8, 7, 6, 5};
};

TEST_F(OpenTest, ShowsTheOpenDialogAndLoadsThePickedFile)
{
    platform.fileDialogAnswers.push_back(newPath);
    EXPECT_EQ(openFileWithPrompt(document, platform), 1);

    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    const auto& call = platform.fileDialogs[0];
    EXPECT_FALSE(call.save);
    EXPECT_EQ(call.request.owner, platform::noWindow);
    EXPECT_EQ(call.request.title, "");
    ASSERT_EQ(call.request.filters.size(), 1u);
    EXPECT_EQ(call.request.filters[0].description, "All Files (*.*)");
    EXPECT_EQ(call.request.filters[0].pattern, "*.*");
    EXPECT_EQ(call.request.filterIndex, 0);
    // The create prompt lets the dialog hand back a name that does not exist yet, the case that
    // PickedFileThatDoesNotLoadKeepsTheOldDocument opens.
    EXPECT_EQ(call.request.flags, Flag::CreatePrompt | Flag::HideReadOnly);
    EXPECT_EQ(call.request.maxPathLength, 260);

    // The load succeeded, so the name moves to the picked file and the modified flag is cleared.
    EXPECT_EQ(contents(), newBytes);
    EXPECT_EQ(document.currentFileName.str(), newPath);
    EXPECT_FALSE(document.fileModified);
    EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(OpenTest, CancelledDialogChangesNothing)
{
    // No answer is queued, so the scripted dialog picks nothing, and the call returns 0 with the
    // document unchanged.
    EXPECT_EQ(openFileWithPrompt(document, platform), 0);
    EXPECT_EQ(platform.fileDialogs.size(), 1u);
    EXPECT_EQ(contents(), oldBytes);
    EXPECT_EQ(document.currentFileName.str(), oldPath);
}

// The create prompt of the dialog can hand back a name that does not exist yet; a file that
// fails to load has shown its message. Either way the user did pick a file: the answer is 1 and
// the document stays on the old file.
TEST_F(OpenTest, PickedFileThatDoesNotLoadKeepsTheOldDocument)
{
    struct Case {
        std::string path;
        std::size_t messages;
    };
    // A name that does not exist fails without a message, and a directory fails with one. Both
    // still return 1, because a file was picked.
    for (const Case& c : {Case{dir.file("created-by-prompt.bin"), 0}, Case{dir.path(), 1}}) {
        platform.messageBoxes.clear();
        platform.fileDialogAnswers.push_back(c.path);
        EXPECT_EQ(openFileWithPrompt(document, platform), 1) << c.path;
        EXPECT_EQ(platform.messageBoxes.size(), c.messages) << c.path;
        EXPECT_EQ(contents(), oldBytes);
        EXPECT_EQ(document.currentFileName.str(), oldPath);
    }
}

TEST_F(OpenTest, UnsavedChangesAreAskedAboutFirst)
{
    struct Case {
        bool modified;
        DialogResult answer;
        int expected;
        std::size_t questions;
        std::size_t dialogs;
    };
    // Unmodified: no question, straight to the dialog. Modified with No: 0 and no dialog. Modified
    // with Yes: the dialog follows and the file loads. The answer is queued even when no question
    // is asked, so an unused answer is harmless.
    for (const Case& c :
         {Case{false, DialogResult::No, 1, 0, 1}, Case{true, DialogResult::No, 0, 1, 0},
          Case{true, DialogResult::Yes, 1, 1, 1}}) {
        // A fresh platform and document for each case, so the recorded calls and the modified flag
        // start clean.
        ScriptedPlatform script;
        script.messageBoxAnswers.push_back(c.answer);
        script.fileDialogAnswers.push_back(newPath);
        Document doc;
        doc.fileModified = c.modified;

        EXPECT_EQ(openFileWithPrompt(doc, script), c.expected);
        ASSERT_EQ(script.messageBoxes.size(), c.questions);
        EXPECT_EQ(script.fileDialogs.size(), c.dialogs);
        if (c.questions == 1) {
            const auto& box = script.messageBoxes[0];
            EXPECT_EQ(box.owner, platform::noWindow);
            EXPECT_EQ(box.text, "You have not saved your changes! Discard them and open anyway?");
            EXPECT_EQ(box.caption, "Notice:");
            EXPECT_EQ(box.buttons, MessageButtons::YesNo);
            EXPECT_EQ(box.icon, MessageIcon::Question);
        }
        // The fresh document starts with an empty name, which stays when nothing is loaded.
        EXPECT_EQ(doc.currentFileName.str(), c.expected == 1 ? newPath : "");
    }
}

} // namespace
} // namespace tess
