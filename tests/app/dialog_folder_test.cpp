// Where the file dialogs start: beside the file being edited, then in the folder the user last
// chose a file in; with no file ever opened, in the working folder.

#include "view_fixture.h"

#include <filesystem>

namespace tess::test {
namespace {

namespace C = resources::Command;

class DialogFolderTest : public ViewTest {
  protected:
    // Runs a command whose file dialog the user cancels; the folder that dialog started in.
    std::string startOf(int commandId)
    {
        const std::size_t before = platform.fileDialogs.size();
        platform.fileDialogAnswers.push_back(std::nullopt);
        command(commandId);
        if (platform.fileDialogs.size() != before + 1) {
            ADD_FAILURE() << "command " << commandId << " showed no file dialog";
            return "(none)";
        }
        platform.fileDialogAnswers.clear();
        return platform.fileDialogs.back().request.startFolder;
    }

    std::string folder(const std::string& name)
    {
        const std::string made = dir.file(name);
        std::filesystem::create_directory(made);
        return made;
    }
};

TEST_F(DialogFolderTest, DialogsStartBesideTheFileThenWhereTheUserLastChose)
{
    openWith(counting(2048)); // dir/rom.bin, named on the command line
    for (const int id :
         {C::open, C::saveAs, C::exportBmp, C::importBmp, C::loadPalette, C::savePalette}) {
        EXPECT_EQ(startOf(id), dir.path()) << "command " << id;
    }

    // A folder chosen in one dialog is where the next ones start, while the file stays open.
    const std::string pictures = folder("pictures");
    platform.fileDialogAnswers.push_back(pictures + "/tile.bmp");
    command(C::exportBmp);
    ASSERT_TRUE(pathExists(pictures + "/tile.bmp"));
    EXPECT_EQ(startOf(C::importBmp), pictures);
    EXPECT_EQ(startOf(C::saveAs), pictures);

    // Opening another file starts them beside that file.
    const std::string other = folder("other");
    writeBytes(other + "/b.bin", counting(4096));
    platform.fileDialogAnswers.push_back(other + "/b.bin");
    answerHeader();
    command(C::open);
    ASSERT_EQ(app.document.currentFileName.str(), other + "/b.bin");
    EXPECT_EQ(platform.fileDialogs.back().request.startFolder, pictures);
    EXPECT_EQ(startOf(C::loadPalette), other);

    // So does a file from the recent list (rom.bin is second now).
    answerHeader();
    command(C::recentFileFirst + 1);
    ASSERT_EQ(app.document.currentFileName.str(), path);
    EXPECT_EQ(startOf(C::exportBmp), dir.path());

    // Save As to another folder: the file is there now, and so are the dialogs.
    const std::string copies = folder("copies");
    platform.fileDialogAnswers.push_back(copies + "/rom2.bin");
    command(C::saveAs);
    ASSERT_EQ(app.document.currentFileName.str(), copies + "/rom2.bin");
    EXPECT_EQ(startOf(C::importBmp), copies);

    // With the file closed, the last folder used.
    command(C::close);
    ASSERT_FALSE(app.document.fileLoaded);
    EXPECT_EQ(startOf(C::open), copies);
}

TEST_F(DialogFolderTest, WithNoFileOpenedYetTheFirstDialogStartsInTheWorkingFolder)
{
    seedPreferences();
    start();
    EXPECT_EQ(startOf(C::open), "");
    // The folder of a file chosen is remembered, whatever the file turns out to be.
    platform.fileDialogAnswers.push_back(dir.file("chosen.pal"));
    command(C::loadPalette);
    EXPECT_EQ(startOf(C::open), dir.path());
}

} // namespace
} // namespace tess::test
