#include "view_fixture.h"

namespace tess::test {
namespace {

using platform::DialogResult;
namespace C = resources::Command;
namespace B = resources::MainControl;

// The title shows unsaved work with a "*" in front, and follows the history: saving, undoing
// back to the saved bytes and opening a file take it away.
class ModifiedTitleTest : public ViewTest {
  protected:
    void SetUp() override { openWith(counting(2048)); }
    std::string clean(const std::string& file) { return "[" + file + "] - Tessarine"; }
    std::string marked(const std::string& file) { return "*" + clean(file); }
    void undo() { EXPECT_TRUE(platform.pressKey(window, 'Z', platform::KeyModifier::Control)); }
    void redo() { EXPECT_TRUE(platform.pressKey(window, 'Y', platform::KeyModifier::Control)); }
};

TEST_F(ModifiedTitleTest, TheMarkFollowsEditsUndoRedoAndSaving)
{
    EXPECT_EQ(win().title, clean(path));
    command(B::insert);
    EXPECT_EQ(win().title, marked(path));
    undo();
    EXPECT_EQ(win().title, clean(path)) << "back at the opened bytes";
    redo();
    EXPECT_EQ(win().title, marked(path));
    // The editor's own steps leave the file as it is.
    setEditorIndex(0, 0, 1);
    command(B::flip);
    ASSERT_EQ(editorColour(7, 0), entry(1));
    EXPECT_EQ(win().title, marked(path));

    command(C::save, 1);
    EXPECT_EQ(win().title, clean(path));
    undo(); // the flip
    EXPECT_EQ(win().title, clean(path));
    undo(); // the insert: the buffer differs from the disk again
    EXPECT_EQ(win().title, marked(path));
    redo();
    EXPECT_EQ(win().title, clean(path)) << "back at the saved bytes";
    command(B::insert);
    EXPECT_EQ(win().title, marked(path));
}

TEST_F(ModifiedTitleTest, AFailedSaveKeepsTheMarkSaveAsClearsItUnderTheNewName)
{
    command(B::insert);
    platform.fileDialogAnswers.push_back(dir.file("nowhere/x.bin"));
    command(C::saveAs, 1);
    ASSERT_EQ(platform.messageBoxes.back().caption, "Save as error:");
    EXPECT_EQ(win().title, marked(path));
    const std::string kept = path;
    app.document.currentFileName = dir.file("gone/rom.bin"); // its folder vanished meanwhile
    command(C::save, 1);
    ASSERT_EQ(platform.messageBoxes.back().caption, "Save error:");
    EXPECT_EQ(win().title.front(), '*');

    const std::string copy = dir.file("copy.bin");
    platform.fileDialogAnswers.push_back(copy);
    command(C::saveAs, 1);
    EXPECT_EQ(win().title, clean(copy));
    undo();
    EXPECT_EQ(win().title, marked(copy));
    redo();
    EXPECT_EQ(win().title, clean(copy));
}

TEST_F(ModifiedTitleTest, OpeningAnotherFileOrRevertingStartsClean)
{
    command(B::insert);
    ASSERT_EQ(win().title, marked(path));
    const std::string other = dir.file("other.bin");
    writeBytes(other, counting(4096));
    platform.messageBoxAnswers.push_back(DialogResult::Yes); // discard the changes
    platform.fileDialogAnswers.push_back(other);
    answerHeader();
    command(C::open, 1);
    EXPECT_EQ(win().title, clean(other));
    undo(); // nothing: the history started again
    EXPECT_EQ(win().title, clean(other));

    command(B::insert);
    EXPECT_EQ(win().title, marked(other));
    platform.pressKey(window, 'R', platform::KeyModifier::Control | platform::KeyModifier::Shift);
    EXPECT_EQ(win().title, clean(other)) << "reverted to the file on disk";

    command(B::insert);
    platform.messageBoxAnswers.push_back(DialogResult::Yes);
    command(C::close, 1);
    EXPECT_EQ(win().title, "Tessarine");
}

} // namespace
} // namespace tess::test
