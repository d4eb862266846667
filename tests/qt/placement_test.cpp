// Where windows, boxes and file dialogs stand, and windows that may be made larger.

#include "qt_fixture.h"
#include "support/test_support.h"
#include "test_templates.h"

#include "platform/qt/desktop_window.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTreeView>

namespace tess::test {
namespace {

using platform::Message;
using platform::WindowHandle;
namespace WindowStyle = platform::WindowStyle;

QRect rectOf(const Rect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// Twice the centre, so that odd sizes compare exactly.
QPoint doubledCentre(const QRect& r)
{
    return {2 * r.left() + r.width(), 2 * r.top() + r.height()};
}

// Centred within a pixel: halves are rounded down.
void expectCentredOver(const QRect& inner, const QRect& outer)
{
    const QPoint gap = doubledCentre(inner) - doubledCentre(outer);
    EXPECT_LE(std::abs(gap.x()), 1) << "inner x " << inner.x() << " outer x " << outer.x();
    EXPECT_LE(std::abs(gap.y()), 1) << "inner y " << inner.y() << " outer y " << outer.y();
}

QRect primaryArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

class QtPlacementTest : public QtTest {
  protected:
    // A shown window whose frame stands at (x, y), away from the screen's centre.
    WindowHandle ownerAt(int x, int y)
    {
        const WindowHandle w =
            platform->createDialog(smallDialog(), platform::noWindow, recorder.procedure(), 0);
        platform->moveWindow(w, x, y);
        platform->windowWidget(w)->show();
        settle();
        return w;
    }
    Recorder recorder;
};

TEST_F(QtPlacementTest, PlacesAreFramePlacesWhetherGivenBeforeOrAfterShowing)
{
    for (const bool beforeShowing : {true, false}) {
        SCOPED_TRACE(beforeShowing);
        Recorder r;
        r.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
            if (beforeShowing && m.type == Message::Type::InitDialog) {
                platform->moveWindow(h, 0, 0); // as the main window does at its first start
            }
            return 0;
        };
        const WindowHandle w =
            platform->createDialog(sampleDialog(), platform::noWindow, r.procedure(), 0);
        settle();
        if (!beforeShowing) {
            platform->moveWindow(w, 0, 0);
            settle();
        }
        QWidget* window = platform->windowWidget(w);
        const QRect frame = window->frameGeometry();
        EXPECT_EQ(frame.topLeft(), QPoint(0, 0));
        EXPECT_EQ(rectOf(platform->windowRect(w)), frame);
        EXPECT_EQ(rectOf(platform->normalRect(w)), frame);
        // The title bar is on the screen: the client lies inside the frame.
        EXPECT_EQ(platform->clientWidget(w)->mapToGlobal(QPoint(0, 0)),
                  window->geometry().topLeft());
        EXPECT_TRUE(frame.contains(window->geometry()));
        platform->destroyWindow(w);
    }
}

// Every place a window takes, as the window system reports it.
class PlaceLog : public QObject {
  public:
    std::vector<QPoint> places;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move) {
            places.push_back(static_cast<QWidget*>(watched)->pos());
        }
        return QObject::eventFilter(watched, event);
    }
};

// Runs in a test program of its own on an offscreen display whose windows get no frame, as on an
// X display without a window manager (the test below starts it); skipped anywhere else.
TEST_F(QtPlacementTest, WithoutAWindowManagerAShownWindowStaysWhereItWasPut)
{
    if (std::getenv("TESSARINE_NO_FRAMES") == nullptr) {
        GTEST_SKIP() << "runs on a display without frames only";
    }
    // As the program places its windows: the main window at a stored place, the canvas beside.
    for (const QPoint place : {QPoint(1, 0), QPoint(568, 0)}) {
        SCOPED_TRACE(place.x());
        const WindowHandle w =
            platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
        platform->moveWindow(w, place.x(), place.y());
        QWidget* window = platform->windowWidget(w);
        PlaceLog log;
        window->installEventFilter(&log);
        window->show();
        // Longer than a window waits for its frame.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        window->removeEventFilter(&log);
        for (const QPoint& at : log.places) {
            EXPECT_EQ(at, place) << "the window moved to (" << at.x() << ", " << at.y() << ")";
        }
        EXPECT_EQ(window->pos(), place);
        EXPECT_EQ(rectOf(platform->windowRect(w)).topLeft(), place);
        platform->destroyWindow(w);
        settle();
    }
}

TEST(QtPlacementWithoutFramesTest, ShownWindowsStayWhereTheyWerePut)
{
    TempDir dir;
    const std::string config = dir.file("no-frames.json");
    writeBytes(config, [] {
        const std::string text =
            R"({"windowFrameMargins": false, "screens": [{"name": "screen", "x": 0, "y": 0,)"
            R"( "width": 1280, "height": 800, "logicalDpiX": 96, "logicalDpiY": 96}]})";
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + config));
    environment.insert("TESSARINE_NO_FRAMES", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // This test program itself, which has no application object of its own yet.
    child.start(
        QFileInfo("/proc/self/exe").symLinkTarget(),
        {"--gtest_filter=QtPlacementTest.WithoutAWindowManagerAShownWindowStaysWhereItWasPut"});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST_F(QtPlacementTest, APlaceWhereTheTitleBarIsOnNoScreenGoesToThePrimaryScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        QPoint asked;
        bool kept;
    };
    const Case cases[] = {
        {{0, 0}, true},
        {{screen.right() - 50, screen.bottom() - 30}, true}, // mostly off, title reachable
        {{-1, -22}, false},                                  // frame above the screen
        {{screen.right() + 200, 100}, false},                // a monitor that is gone
        {{-3000, 50}, false},
        {{100, screen.bottom() + 400}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.x() << "," << c.asked.y());
        const WindowHandle w =
            platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
        platform->moveWindow(w, c.asked.x(), c.asked.y());
        settle();
        const QRect frame = platform->windowWidget(w)->frameGeometry();
        if (c.kept) {
            EXPECT_EQ(frame.topLeft(), c.asked);
        } else {
            EXPECT_TRUE(primaryArea().contains(frame)) << frame.x() << "," << frame.y();
            expectCentredOver(frame, primaryArea());
        }
        EXPECT_EQ(rectOf(platform->windowRect(w)), frame);
        platform->destroyWindow(w);
    }
}

TEST_F(QtPlacementTest, AThickFrameMayBeMadeLargerAndTheClientAreaGrowsWithIt)
{
    platform::DialogTemplate resizable = sampleDialog();
    resizable.style |= WindowStyle::ThickFrame;
    const WindowHandle w =
        platform->createDialog(resizable, platform::noWindow, recorder.procedure(), 0);
    platform->setMenu(w, platform->menus().load(sampleMenu()));
    settle();
    QWidget* window = platform->windowWidget(w);
    QWidget* client = platform->clientWidget(w);
    const QSize templateSize = window->size();
    EXPECT_EQ(window->minimumSize(), templateSize) << "never smaller than the template";
    EXPECT_GT(window->maximumWidth(), templateSize.width());
    EXPECT_GT(window->maximumHeight(), templateSize.height());

    const QRect clientBefore = client->geometry();
    const QRect buttonBefore = platform->controlWidget(w, 1007)->geometry();
    EXPECT_EQ(platform->controlRect(w, 1007),
              (Rect{buttonBefore.x(), buttonBefore.y(), buttonBefore.x() + buttonBefore.width(),
                    buttonBefore.y() + buttonBefore.height()}));
    recorder.messages.clear();
    window->resize(templateSize + QSize(120, 90));
    settle();
    EXPECT_EQ(window->size(), templateSize + QSize(120, 90));
    EXPECT_EQ(client->geometry().topLeft(), clientBefore.topLeft());
    EXPECT_EQ(client->size(), clientBefore.size() + QSize(120, 90));
    EXPECT_EQ(platform->clientRect(w), (Rect{0, 0, 567 + 120, 405 + 90}));
    const auto sizes = recorder.of(platform::Message::Type::Size);
    ASSERT_EQ(sizes.size(), 1u) << "the window is told once";
    EXPECT_EQ(sizes[0].x, 567 + 120);
    EXPECT_EQ(sizes[0].y, 405 + 90);
    // The controls stay until the program moves them.
    EXPECT_EQ(platform->controlWidget(w, 1007)->geometry(), buttonBefore);
    platform->moveControl(w, 1007, {300, 10, 350, 30});
    EXPECT_EQ(platform->controlWidget(w, 1007)->geometry(), QRect(300, 10, 50, 20));
    EXPECT_EQ(platform->menuBarWidget(w)->width(), window->width());

    // What the surface holds fills the larger client area, to its last pixel.
    platform->surface(w).fillRect({600, 450, 687, 495}, rgb(10, 20, 30));
    client->update();
    settle();
    const QImage shot = window->grab().toImage();
    const QPoint corner = client->geometry().bottomRight();
    EXPECT_EQ(shot.pixel(corner) & 0xFFFFFF, 0x0A141Eu) << "the client's last pixel";

    // Maximised and back: the state is told, the template's minimum holds for any asked size.
    platform->resizeWindow(w, 10, 10);
    settle();
    EXPECT_EQ(window->size(), templateSize);
    EXPECT_FALSE(platform->isMaximized(w));
    platform->maximizeWindow(w);
    EXPECT_TRUE(platform->isMaximized(w));

    // Without a thick frame, owned or not, a window keeps its size.
    for (const WindowHandle owner : {platform::noWindow, w}) {
        const WindowHandle fixed =
            platform->createDialog(smallDialog(), owner, recorder.procedure(), 0);
        QWidget* other = platform->windowWidget(fixed);
        EXPECT_EQ(other->minimumSize(), other->maximumSize());
    }
}

TEST_F(QtPlacementTest, ModalDialogsAndBoxesOpenCentredOverTheirOwner)
{
    const WindowHandle owner = ownerAt(20, 30);
    const QRect ownerFrame = platform->windowWidget(owner)->frameGeometry();

    // A dialog from a template, with and without DS_CENTER.
    for (const bool centre : {false, true}) {
        platform::DialogTemplate small = smallDialog();
        if (centre) {
            small.style |= WindowStyle::Center;
        }
        QRect dialogFrame;
        Recorder dialog;
        whenModal<QWidget>([&](QWidget* shown) {
            settle();
            dialogFrame = shown->frameGeometry();
            platform->endDialog(dynamic_cast<platform::desktop::DesktopWindow*>(shown)->handle(),
                                1);
        });
        EXPECT_EQ(platform->runModalDialog(small, owner, dialog.procedure(), 0), 1);
        SCOPED_TRACE(centre);
        expectCentredOver(dialogFrame, ownerFrame);
    }

    // A message box.
    QRect boxFrame;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        settle();
        boxFrame = box->frameGeometry();
        box->done(QMessageBox::Ok);
    });
    platform->messageBox(owner, "A notice of some length.", "Notice:", platform::MessageButtons::Ok,
                         platform::MessageIcon::Information);
    expectCentredOver(boxFrame, ownerFrame);
}

TEST_F(QtPlacementTest, FileDialogsOpenCentredWithRoomForTheirColumns)
{
    // Off the screen's centre, with room around it for the larger dialog.
    const WindowHandle owner = ownerAt(300, 220);
    const QRect ownerFrame = platform->windowWidget(owner)->frameGeometry();
    // Owned (the export dialog) and without an owner (the file's Open): both over the window.
    for (const WindowHandle dialogOwner : {owner, platform::noWindow}) {
        SCOPED_TRACE(dialogOwner);
        platform::FileDialogRequest request;
        request.owner = dialogOwner;
        request.filters = {{"Bitmap Files (*.BMP)", "*.BMP"}};
        QRect frame;
        int dateColumn = 0;
        int typeColumn = 0;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            settle();
            frame = dialog->frameGeometry();
            if (auto* view = dialog->findChild<QTreeView*>()) {
                typeColumn = view->header()->sectionSize(2);
                dateColumn = view->header()->sectionSize(3);
            }
            dialog->reject();
        });
        EXPECT_EQ(platform->openFileDialog(request), std::nullopt);
        expectCentredOver(frame, ownerFrame);
        EXPECT_TRUE(primaryArea().contains(frame));
        // A date in the desktop's own format and a common type name fit their columns.
        const QFontMetrics metrics(QApplication::font());
        const QString date = QLocale::system().toString(
            QDateTime(QDate(2024, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
        EXPECT_GT(dateColumn, metrics.horizontalAdvance(date));
        EXPECT_GT(typeColumn, metrics.horizontalAdvance(QStringLiteral("Plain Text Document")));
    }
}

} // namespace
} // namespace tess::test
