#include "platform/qt/ini_settings.h"
#include "platform/qt/program_watch.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_platform_impl.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QProcess>

#include <cstdlib>
#include <sys/stat.h>

namespace tess::platform {

namespace {

// The type other programs ask for and offer pictures under; GIMP, LibreOffice, browsers and
// xclip all know it.
const QString pngType = QStringLiteral("image/png");

// A folder only its owner may enter, made when missing (its parents as usual).
void makePrivateFolder(const QString& path)
{
    if (QFileInfo(path).isDir()) {
        return;
    }
    QDir().mkpath(QFileInfo(path).path());
    ::mkdir(QFile::encodeName(path).constData(), 0700);
}

} // namespace

DialogResult QtPlatform::messageBox(WindowHandle owner, std::string_view text,
                                    std::string_view caption, MessageButtons buttons,
                                    MessageIcon icon, MessageDefault defaultButton)
{
    impl_->paintPending(); // the windows show what was drawn while the box waits
    return desktop::runMessageBox(impl_->dialogParent(owner), impl_->anchorFor(owner), text,
                                  caption, buttons, icon, defaultButton);
}

void QtPlatform::setCursor(Cursor cursor)
{
    // One override at most: the wait cursor replaces itself and the arrow takes it away.
    if (cursor == Cursor::Wait) {
        if (impl_->cursorOverridden) {
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            impl_->cursorOverridden = true;
        }
    } else if (impl_->cursorOverridden) {
        QApplication::restoreOverrideCursor();
        impl_->cursorOverridden = false;
    }
}

std::optional<std::string> QtPlatform::runOpenFileDialog(const FileDialogRequest& request)
{
    impl_->paintPending();
    return desktop::runFileDialog(impl_->dialogParent(request.owner),
                                  impl_->anchorFor(request.owner), request, false);
}

std::optional<std::string> QtPlatform::runSaveFileDialog(const FileDialogRequest& request)
{
    impl_->paintPending();
    return desktop::runFileDialog(impl_->dialogParent(request.owner),
                                  impl_->anchorFor(request.owner), request, true);
}

std::optional<Colour> QtPlatform::chooseColour(WindowHandle owner, Colour initial)
{
    impl_->paintPending();
    return desktop::runColourDialog(impl_->dialogParent(owner), impl_->anchorFor(owner), initial);
}

bool QtPlatform::setClipboardText(WindowHandle /*owner*/, std::string_view text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    const QString qtext = desktop::toQString(text);
    clipboard->setText(qtext);
    // Reading it back tells whether the desktop took it.
    const QMimeData* data = clipboard->mimeData();
    return data != nullptr && data->hasText() && data->text() == qtext;
}

std::optional<std::string> QtPlatform::clipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasText()) {
        return std::nullopt;
    }
    return desktop::toStdString(data->text());
}

bool QtPlatform::setClipboardTextAndImage(WindowHandle /*owner*/, std::string_view text,
                                          std::span<const std::uint8_t> png)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    const QString qtext = desktop::toQString(text);
    const QByteArray bytes(reinterpret_cast<const char*>(png.data()),
                           static_cast<qsizetype>(png.size()));
    // One offer with both: the text for another instance of this program, the picture for
    // everyone else. The clipboard owns the data from here on.
    auto* data = new QMimeData;
    data->setText(qtext);
    data->setData(pngType, bytes);
    clipboard->setMimeData(data);
    const QMimeData* back = clipboard->mimeData();
    return back != nullptr && back->hasText() && back->text() == qtext &&
           back->data(pngType) == bytes;
}

bool QtPlatform::clipboardHasImage()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    return data != nullptr && (data->hasFormat(pngType) || data->hasImage());
}

std::optional<std::vector<std::uint8_t>> QtPlatform::clipboardImagePng()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    QByteArray bytes = data->hasFormat(pngType) ? data->data(pngType) : QByteArray();
    if (bytes.isEmpty() && data->hasImage()) {
        // Offered only as some other kind of picture (a BMP, a JPEG, a Qt program's image):
        // converted once here, so the program above sees PNG bytes alone.
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QBuffer buffer(&bytes);
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
            return std::nullopt;
        }
    }
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    return std::vector<std::uint8_t>(begin, begin + bytes.size());
}

std::string QtPlatform::programDirectory()
{
    return desktop::toStdString(QCoreApplication::applicationDirPath()) + "/";
}

std::string QtPlatform::systemDirectory()
{
    // Relative paths in the XDG variables are invalid and ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    const QString dataHome = (data != nullptr && data[0] == '/')
                                 ? QString::fromLocal8Bit(data)
                                 : QDir::homePath() + QStringLiteral("/.local/share");
    const QString folder = dataHome + QStringLiteral("/tessarine");
    // The scratch folder and the error log live here; both are the user's alone.
    makePrivateFolder(folder);
    makePrivateFolder(folder + QStringLiteral("/temp"));
    return desktop::toStdString(folder);
}

std::unique_ptr<SettingsKey> QtPlatform::openSettingsKey(std::string_view path, bool create)
{
    return desktop::openIniSettingsKey(path, create);
}

bool QtPlatform::startProgram(std::string_view program, const std::vector<std::string>& args)
{
    if (program.empty()) {
        return false;
    }
    QStringList arguments;
    for (const std::string& a : args) {
        arguments.push_back(desktop::toQString(a));
    }
    // No shell in between: blanks, quotes and semicolons stay inside their argument.
    return QProcess::startDetached(desktop::toQString(program), arguments);
}

bool QtPlatform::startWatchedProgram(WindowHandle owner, std::string_view program,
                                     const std::vector<std::string>& args,
                                     std::function<void()> failed)
{
    // The watches die with the platform (the postbox is its), and with them their calls.
    const auto ended = [this, owner, failed = std::move(failed)](bool programFailed) {
        if (programFailed && failed && isWindow(owner)) {
            failed();
        }
    };
    return desktop::ProgramWatch::start(std::string(program), args, impl_->postbox.get(), ended) !=
           nullptr;
}

} // namespace tess::platform
