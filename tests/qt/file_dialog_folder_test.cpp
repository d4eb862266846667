// The desktop's file dialog opens in the folder the request names, and a request that names none
// opens where the user last chose a file (at first, in the working folder, whatever folder Qt's
// own dialogs visited before).

#include "qt_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <filesystem>

namespace tess::test {
namespace {

class QtDialogFolderTest : public QtTest {
  protected:
    // Shows a dialog for `request` that the user leaves by choosing `chosen` (or cancelling, when
    // empty); the folder it opened in.
    std::string shownFolder(const platform::FileDialogRequest& request, const std::string& chosen)
    {
        std::string shown;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            shown = canonical(dialog->directory().absolutePath().toStdString());
            if (chosen.empty()) {
                dialog->reject();
                return;
            }
            choose(dialog, chosen);
        });
        const auto answer = platform->saveFileDialog(request);
        EXPECT_EQ(answer.value_or(""), chosen);
        return shown;
    }
    static std::string canonical(const std::string& path)
    {
        return QFileInfo(QString::fromStdString(path)).canonicalFilePath().toStdString();
    }
};

TEST_F(QtDialogFolderTest, OpensInTheRequestedFolderElseWhereAFileWasLastChosen)
{
    TempDir dir;
    const std::string first = dir.file("first");
    const std::string second = dir.file("second");
    std::filesystem::create_directory(first);
    std::filesystem::create_directory(second);

    platform::FileDialogRequest request;
    EXPECT_EQ(shownFolder(request, ""), canonical(QDir::currentPath().toStdString()));

    request.startFolder = first;
    EXPECT_EQ(shownFolder(request, second + "/tiles.bmp"), canonical(first));
    request.startFolder.clear();
    EXPECT_EQ(shownFolder(request, ""), canonical(second));
    EXPECT_EQ(platform->dialogFolder(), second);
}

} // namespace
} // namespace tess::test
