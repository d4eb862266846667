/*
 * Tests the file commands (Open, the recent list, Revert, Close, Save and Save As) and the
 * header-length question on a program opened through the ViewTest fixture. Each test queues
 * answers for message boxes and file dialogs on the scripted platform before sending a command,
 * since each box or dialog shown takes the next queued answer. It then checks the buffer, the
 * modified flag, the window title, the recent list and the boxes raised. HeaderDialogTest skips
 * the file and runs the header dialog directly, with a script that works its controls while it is
 * modal.
 */
#include "view_fixture.h"

#include "app/header_dialog.h"

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tess::test {
namespace {

using platform::DialogResult;
using platform::Message;
namespace C = resources::Command;
namespace B = resources::MainControl;
namespace D = resources::DialogControl;

// Helpers shared by the file tests, on top of ViewTest's opened file and view.
class FileCommandTest : public ViewTest {
  protected:
    // Marks the open file as edited through Insert (the editor is blank, so the first tile's
    // bytes become 0).
    void edit()
    {
        command(B::insert);
        ASSERT_TRUE(app.document.fileModified);
    }
    // Returns a copy, so a comparison still holds the old bytes after later edits.
    std::vector<std::uint8_t> buffer()
    {
        const auto* d = app.document.rom.data();
        return {d, d + app.document.rom.size()};
    }
    // Each header-length question shows one modal dialog, so this counts them. Opening the
    // fixture's file asks the first.
    int headerQuestions() { return static_cast<int>(platform.modalDialogsShown.size()); }
};

TEST_F(FileCommandTest, OpenAsksAboutChangesFirstAndNoKeepsEverything)
{
    openWith(counting(2048));
    edit();
    const auto edited = buffer();
    const std::string other = dir.file("other.bin");
    writeBytes(other, counting(4096));
    // Answering No to the discard question ends the command before any file dialog, leaving buffer
    // and flag untouched.
    platform.messageBoxAnswers.push_back(DialogResult::No);
    platform.fileDialogAnswers.push_back(other);
    command(B::open);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].caption, "Notice:");
    EXPECT_TRUE(platform.fileDialogs.empty()) << "No stops before the dialog";
    EXPECT_EQ(buffer(), edited);
    EXPECT_TRUE(app.document.fileModified);

    // Yes: the other file opens, with its header question and a blank editor.
    setEditorIndex(0, 0, 1);
    platform.messageBoxAnswers.push_back(DialogResult::Yes);
    platform.fileDialogAnswers.push_back(other);
    answerHeader();
    command(C::open, 1);
    EXPECT_EQ(app.document.currentFileName.str(), other);
    EXPECT_EQ(win().title, "[" + other + "] - Tessarine");
    EXPECT_FALSE(app.document.fileModified);
    // Two questions: one from the fixture's open and one from this open.
    EXPECT_EQ(headerQuestions(), 2);
    EXPECT_EQ(editorColour(0, 0), entry(0));
    // The newly opened file goes to the front of the list, pushing the previous file to second.
    EXPECT_EQ(app.preferences.recentFiles[0], other);
    EXPECT_EQ(app.preferences.recentFiles[1], path);
}

TEST_F(FileCommandTest, AnOpenWhoseFileFailsToLoadChangesNothing)
{
    openWith(counting(2048));
    edit();
    click(100, 100);
    const auto edited = buffer();
    const Selection sel = selected();
    const std::string title = win().title;
    const int recentCount = app.preferences.recentFileCount;
    // A folder is chosen: its load fails with a message.
    platform.messageBoxAnswers.push_back(DialogResult::Yes); // discard the changes?
    // A folder is chosen as the file, so the load fails after the discard question was answered
    // Yes.
    platform.fileDialogAnswers.push_back(dir.path());
    command(B::open);
    // At least two boxes: the discard question, then the load's own message.
    EXPECT_GE(platform.messageBoxes.size(), 2u) << "the load said why";
    EXPECT_EQ(app.document.currentFileName.str(), path);
    EXPECT_EQ(win().title, title);
    EXPECT_EQ(buffer(), edited);
    EXPECT_TRUE(app.document.fileModified);
    EXPECT_EQ(selected(), sel);
    // The failure comes before the header question, and the title, selection and recent list stay
    // as they were.
    EXPECT_EQ(headerQuestions(), 1) << "no header question";
    EXPECT_EQ(app.preferences.recentFileCount, recentCount);
    EXPECT_EQ(app.preferences.recentFiles[0], path);
}

TEST_F(FileCommandTest, RecentFilesReopenAndAVanishedOneIsDropped)
{
    openWith(counting(2048));
    const std::string gone = dir.file("gone.bin");
    writeBytes(gone, counting(1024));
    // Adding gone.bin through addRecentFile while it is the current name, then restoring the name,
    // puts gone.bin ahead of rom.bin without opening it.
    app.document.currentFileName = gone;
    addRecentFile(app, window);
    app.document.currentFileName = path;
    ASSERT_EQ(app.preferences.recentFiles[0], gone);
    ASSERT_EQ(app.preferences.recentFiles[1], path);
    std::filesystem::remove(gone);

    command(C::recentFileFirst); // slot 1: gone
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text,
              "This file could not be accessed and\nwill be removed from the list.");
    // The vanished entry is dropped, leaving a count of 1 with rom.bin first.
    EXPECT_EQ(app.preferences.recentFileCount, 1);
    EXPECT_EQ(app.preferences.recentFiles[0], path);
    EXPECT_EQ(headerQuestions(), 1);

    // The entry of the file already open reloads it and asks the header length again.
    answerHeader();
    command(C::recentFileFirst);
    EXPECT_EQ(headerQuestions(), 2);
    EXPECT_EQ(win().title, "[" + path + "] - Tessarine");

    // A slot beyond the count does nothing.
    command(C::recentFileFirst + 5);
    EXPECT_EQ(headerQuestions(), 2);

    // With changes the question comes first; No keeps them.
    edit();
    platform.messageBoxAnswers.push_back(DialogResult::No);
    // The question comes before any reload; No keeps the edits and asks no header question.
    command(C::recentFileFirst);
    EXPECT_EQ(platform.messageBoxes.back().text,
              "You have not saved your changes! Discard them and open anyway?");
    EXPECT_TRUE(app.document.fileModified);
    EXPECT_EQ(headerQuestions(), 2);
}

TEST_F(FileCommandTest, RevertReloadsWithoutAskingAndKeepsEditsWhenTheFileIsGone)
{
    const auto bytes = counting(2048);
    openWith(bytes);
    setEditorIndex(3, 3, 1);
    edit();
    click(100, 100);
    // Revert reloads the file's bytes without the discard question, blanks the editor and moves
    // the selection back to (0,0) from the click.
    command(C::revert, 1);
    EXPECT_TRUE(platform.messageBoxes.empty()) << "no question";
    EXPECT_EQ(buffer(), bytes);
    EXPECT_FALSE(app.document.fileModified);
    EXPECT_EQ(editorColour(3, 3), entry(0)) << "the editor is blank";
    EXPECT_EQ(selected(), (Selection{0, 0}));
    // The header length chosen at open is kept; no new question is shown.
    EXPECT_EQ(headerQuestions(), 1) << "the header stays";

    // The file vanished: the edits stay, still unsaved, and the user is told.
    edit();
    const auto edited = buffer();
    // With the file deleted the reload fails, so the edited buffer and the flag must survive.
    std::filesystem::remove(path);
    command(C::revert, 1);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].caption, "Revert error:");
    EXPECT_EQ(platform.messageBoxes[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(buffer(), edited);
    EXPECT_TRUE(app.document.fileModified);
}

TEST_F(FileCommandTest, CloseAsksWithoutOwnerAndEmptiesTheWindow)
{
    openWith(counting(2048));
    edit();
    platform.messageBoxAnswers.push_back(DialogResult::No);
    command(C::close, 1);
    EXPECT_TRUE(app.document.fileLoaded);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text,
              "You have not saved your changes! Discard them and create new file anyway?");
    // The close question is shown without an owner window.
    EXPECT_EQ(platform.messageBoxes[0].owner, platform::noWindow);

    setEditorIndex(0, 0, 1);
    platform.messageBoxAnswers.push_back(DialogResult::Yes);
    // After Yes the document is emptied: no name, no bytes and the title without a file.
    command(C::close, 1);
    EXPECT_FALSE(app.document.fileLoaded);
    EXPECT_FALSE(app.document.fileModified);
    EXPECT_TRUE(app.document.currentFileName.empty());
    EXPECT_EQ(app.document.rom.size(), 0);
    EXPECT_EQ(win().title, "Tessarine");
    EXPECT_EQ(status(), "Offset:\t\tBytes:");
    // The view area is erased to the dialog background, and a later paint keeps it that way.
    EXPECT_EQ(surface().colourAt(10, 10), platform::dialogBackground) << "the view is erased";
    // Close leaves the editor's picture alone.
    EXPECT_EQ(editorColour(0, 0), entry(1)) << "the editor keeps its picture";
    paint();
    EXPECT_EQ(surface().colourAt(10, 10), platform::dialogBackground);
}

TEST_F(FileCommandTest, SaveClearsTheFlagOnlyWhenTheBytesReachedTheDisk)
{
    openWith(counting(2048));
    edit();
    command(C::save, 1);
    // Ctrl+S on a named file writes the buffer as it is and clears the flag, with no file dialog.
    EXPECT_FALSE(app.document.fileModified);
    EXPECT_EQ(readBytes(path), buffer());
    EXPECT_TRUE(platform.fileDialogs.empty()) << "Ctrl+S asks no name";

    // The file's folder is gone: the save fails and the edits stay marked.
    edit();
    // Points the name into a folder that does not exist, so the write fails.
    const std::string lost = dir.file("sub/rom.bin");
    app.document.currentFileName = lost;
    command(C::save, 1);
    ASSERT_FALSE(platform.messageBoxes.empty());
    EXPECT_EQ(platform.messageBoxes.back().caption, "Save error:");
    EXPECT_TRUE(app.document.fileModified);

    // Save As to the same missing folder fails too and keeps the name and the flag.
    platform.fileDialogAnswers.push_back(dir.file("nowhere/x.bin"));
    // The failed Save As must not take the new name; the file is still named after the lost path.
    command(B::saveAs);
    EXPECT_EQ(platform.messageBoxes.back().caption, "Save as error:");
    EXPECT_TRUE(app.document.fileModified);
    EXPECT_EQ(app.document.currentFileName.str(), lost);

    // Save As that works names the file in the title.
    const std::string copy = dir.file("copy.bin");
    platform.fileDialogAnswers.push_back(copy);
    // A Save As that succeeds clears the flag and shows the new name in the title.
    command(C::saveAs, 1);
    EXPECT_FALSE(app.document.fileModified);
    EXPECT_EQ(win().title, "[" + copy + "] - Tessarine");
    EXPECT_EQ(readBytes(copy), buffer());
}

TEST_F(FileCommandTest, TheSaveButtonWithoutAFileWritesAnEmptyFileAndNamesIt)
{
    seedPreferences();
    start();
    const std::string made = dir.file("new.bin");
    platform.fileDialogAnswers.push_back(made);
    // With nothing loaded, the button writes an empty file and names the window after it, yet no
    // file counts as loaded.
    command(B::saveAs);
    ASSERT_TRUE(pathExists(made));
    EXPECT_TRUE(readBytes(made).empty());
    EXPECT_EQ(win().title, "[" + made + "] - Tessarine");
    EXPECT_FALSE(app.document.fileLoaded);
}

// --- the header-length question ---

class HeaderDialogTest : public FileCommandTest {
  protected:
    // Texts of the boxes raised after OK while the dialog was open, and whether Cancel had ended
    // the dialog.
    struct Seen {
        std::vector<std::string> boxes;
        bool endedBeforeOk = false;
    };
    // No file is opened; each test calls the dialog itself.
    void SetUp() override
    {
        seedPreferences();
        start();
    }

    // Asks the header length for a buffer of `size` bytes; the script types `text` into the
    // custom field, presses OK and records the boxes; then, if the dialog is still open, chooses
    // the 512 bytes and presses OK.
    Seen typeCustom(const std::string& text, int size = 4096, bool escapeFirst = false)
    {
        // Shared with the script, which is stored and run later by the platform, so its findings
        // outlive the lambda's call.
        auto seen = std::make_shared<Seen>();
        platform.modalScripts.push_back(
            [seen, text, escapeFirst](platform::ScriptedPlatform& p, platform::WindowHandle d) {
                // The first choice, which the tests show to be 512 bytes, is checked when the
                // dialog opens.
                EXPECT_TRUE(p.isButtonChecked(d, D::first));
                if (escapeFirst) {
                    p.sendMessage(d, Message::command(D::cancel));
                    seen->endedBeforeOk = p.window(d)->ended;
                }
                p.checkButton(d, D::first, false);
                p.checkButton(d, D::second, true);
                p.setControlText(d, D::edit, text);
                const std::size_t before = p.messageBoxes.size();
                p.sendMessage(d, Message::command(D::ok));
                // Only boxes raised by this OK are recorded, each required to be owned by the
                // dialog.
                for (std::size_t i = before; i < p.messageBoxes.size(); ++i) {
                    seen->boxes.push_back(p.messageBoxes[i].text);
                    EXPECT_EQ(p.messageBoxes[i].caption, "Go to error:");
                    EXPECT_EQ(p.messageBoxes[i].owner, d) << "owned by the dialog";
                }
                // After a complaint the dialog is still open, so the script falls back to the
                // first choice; otherwise the run would not return.
                if (!p.window(d)->ended) {
                    p.checkButton(d, D::first, true);
                    p.checkButton(d, D::second, false);
                    p.sendMessage(d, Message::command(D::ok));
                }
            });
        auto bytes = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
        app.document.rom.replace(std::move(bytes), size);
        // A value no case expects, so any baseOffset seen afterwards was written by the dialog.
        app.document.baseOffset = -7;
        EXPECT_EQ(runHeaderLengthDialog(app), 1);
        return *seen;
    }
};

TEST_F(HeaderDialogTest, CustomOffsetsAreReadAsNumbersOrAddressesOfTheMode)
{
    struct Case {
        const char* text;
        OffsetMode mode;
        int size;
        int baseOffset;        // when accepted
        const char* complaint; // or the box that keeps the dialog open
    };
    // In standard hex mode "x200" is read as hex (0x200 = 512) and "200" as decimal. "12ab" keeps
    // its leading 12, while "0x1F" and "" give 0. The file's size of 4096 is allowed and 4097 is
    // not. In LoRom mode x7E00 gives 0 and x8000 gives 512, so x7DFF lies below the first allowed
    // address.
    const Case cases[] = {
        {"x200", OffsetMode::StandardHex, 4096, 512, nullptr},
        {"200", OffsetMode::StandardHex, 4096, 200, nullptr},
        {"X200", OffsetMode::StandardHex, 4096, 0, "Offset is not recognized."},
        {"abc", OffsetMode::StandardHex, 4096, 0, "Offset is not recognized."},
        {"12ab", OffsetMode::StandardHex, 4096, 12, nullptr},
        {"0x1F", OffsetMode::StandardHex, 4096, 0, nullptr},
        {"", OffsetMode::StandardHex, 4096, 0, nullptr},
        {"4096", OffsetMode::StandardHex, 4096, 4096, nullptr},
        {"4097", OffsetMode::StandardHex, 4096, 0, "Invalid offset."},
        {"-1", OffsetMode::StandardHex, 4096, 0, "Invalid offset."},
        {"99999999999", OffsetMode::StandardHex, 4096, 0, "Invalid offset."},
        {"x8000", OffsetMode::LoRom, 4096, 512, nullptr},
        {"x7E00", OffsetMode::LoRom, 4096, 0, nullptr},
        {"x7DFF", OffsetMode::LoRom, 4096, 0, "Invalid offset."},
        {"", OffsetMode::LoRom, 4096, 0, "Invalid offset."},
        {"xC00000", OffsetMode::HiRom, 4096, 512, nullptr},
        {"x7FFFFFFF", OffsetMode::HiRom, 4096, 0, "Invalid offset."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        app.document.offsetMode = c.mode;
        const Seen seen = typeCustom(c.text, c.size);
        if (c.complaint == nullptr) {
            EXPECT_TRUE(seen.boxes.empty());
            EXPECT_EQ(app.document.baseOffset, c.baseOffset);
        } else {
            ASSERT_EQ(seen.boxes.size(), 1u);
            EXPECT_EQ(seen.boxes[0], c.complaint);
            // A rejected entry ends with the script's fallback, so baseOffset is 512.
            EXPECT_EQ(app.document.baseOffset, 512) << "the 512 choice after the complaint";
        }
    }
}

TEST_F(HeaderDialogTest, EscapeDoesNothingAndOnlyOkCloses)
{
    // Cancel is sent before OK. The dialog must still be open afterwards, and the typed 100 is
    // then accepted.
    const Seen seen = typeCustom("100", 4096, true);
    EXPECT_FALSE(seen.endedBeforeOk);
    EXPECT_EQ(app.document.baseOffset, 100);
}

TEST_F(FileCommandTest, TheSnesChoiceIs512EvenBeyondAShortFile)
{
    // The 512-byte header is taken even though the file has only 300 bytes, so the view shows no
    // tile at its first slot.
    openWith(counting(300));
    EXPECT_EQ(app.document.baseOffset, 512);
    EXPECT_EQ(view().tileAt(0, 0), nullptr);
}

} // namespace
} // namespace tess::test
