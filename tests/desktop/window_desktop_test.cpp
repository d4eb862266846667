// The real main window on the desktop platform (offscreen): where it comes back after an exit,
// and how it looks and takes clicks on a scaled screen.

#include "app/application.h"
#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "platform/qt/qt_platform.h"
#include "shown_colour.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace tess::test {
namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, 0);
    }
}

// The desktop platform with the program's main window, as one start of the program. With a
// scale, the desktop is scaled by it (as QT_SCALE_FACTOR or the desktop's setting does).
class WindowDesktopTest : public ::testing::Test {
  protected:
    WindowDesktopTest() { ::setenv("QT_QPA_PLATFORM", "offscreen", 0); }
    ~WindowDesktopTest() override
    {
        stop();
        ::unsetenv("QT_SCALE_FACTOR");
    }

    // One start. `stored`: the place written to the preferences first (a key with the first
    // start's values and that place); without it the start reads what the last exit stored.
    void start(std::optional<QPoint> stored, const char* scale = nullptr)
    {
        if (scale != nullptr) {
            ::setenv("QT_SCALE_FACTOR", scale, 1);
        }
        platform = std::make_unique<platform::QtPlatform>(argc, argv);
        if (stored) {
            Application seed(*platform);
            seed.process.browserName.assign("xdg-open");
            resetRecentFiles(seed.preferences);
            seed.preferences.windowX = stored->x();
            seed.preferences.windowY = stored->y();
            savePreferences(seed, platform::noWindow);
        }
        app = std::make_unique<Application>(*platform);
        initProcessValues(*app);
        window = createMainWindow(*app);
        app->process.mainWindow = window;
        settle();
    }
    // The exit: the window's place goes to the preferences.
    void stop()
    {
        if (app && platform->isWindow(window)) {
            EXPECT_TRUE(confirmExit(*app, window));
            storedPlace = {app->preferences.windowX, app->preferences.windowY};
            platform->destroyWindow(window);
        }
        app.reset();
        platform.reset();
        settle();
    }
    QRect frame() const { return platform->windowWidget(window)->frameGeometry(); }
    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    char name[13] = "desktop_test";
    char* argv[2] = {name, nullptr};
    int argc = 1;
    std::unique_ptr<platform::QtPlatform> platform;
    std::unique_ptr<Application> app;
    platform::WindowHandle window = platform::noWindow;
    QPoint storedPlace;
};

TEST_F(WindowDesktopTest, TheWindowComesBackWhereItWasWithItsFrameOnTheScreen)
{
    // The first start's place (0, 0) is the frame's: the title bar is on the screen.
    start(QPoint(0, 0));
    EXPECT_EQ(frame().topLeft(), QPoint(0, 0));
    EXPECT_TRUE(screen().contains(frame()));
    EXPECT_EQ(platform->clientWidget(window)->mapToGlobal(QPoint(0, 0)).y(),
              platform->windowWidget(window)->geometry().top() +
                  platform->menuBarWidget(window)->height());
    platform->moveWindow(window, 130, 70); // where the user left it
    settle();
    const QRect left = frame();
    stop();
    EXPECT_EQ(storedPlace, QPoint(130, 70)) << "the exit stores the frame's place";

    start(std::nullopt);
    EXPECT_EQ(frame(), left) << "the next start puts it back exactly";
    stop();
    EXPECT_EQ(storedPlace, QPoint(130, 70)) << "and the place does not creep";
}

TEST_F(WindowDesktopTest, APlaceOnAMonitorThatIsGoneOpensOnThePrimaryScreen)
{
    for (const QPoint lost : {QPoint(-1, -22), QPoint(4000, 300), QPoint(200, -900)}) {
        SCOPED_TRACE(testing::Message() << lost.x() << "," << lost.y());
        start(lost);
        const QRect area = screen();
        EXPECT_TRUE(area.contains(frame())) << frame().x() << "," << frame().y();
        stop();
        EXPECT_TRUE(area.contains(storedPlace)) << "the place it was seen at is stored";
    }
}

TEST_F(WindowDesktopTest, AtScaleTwoPixelsAreSharpBlocksAndClicksLandOnTheCellUnderThePointer)
{
    start(QPoint(0, 0), "2");
    QWidget* client = platform->clientWidget(window);
    ASSERT_DOUBLE_EQ(client->devicePixelRatioF(), 2.0);
    EXPECT_EQ(client->size(), QSize(567, 405)) << "the layout is the same, only larger";

    // The editor's cell (0, 0) is drawn on client pixels 349..363 across, 7..21 down (device
    // pixels 698..727 and 14..43), and it takes clicks up to pixel 364, the gap before cell (0, 1)
    // at 365. The pointer on device pixel (729, 15) is on client pixel 364 (at 364.5, 7.5).
    app->main.painting.leftIndex = 1;
    const QPointF at(729 / 2.0, 15 / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, client->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(client, &event);
    }
    settle();
    EXPECT_EQ(app->main.editor->index(0, 0), 1);
    EXPECT_EQ(app->main.editor->index(0, 1), 0);

    const QImage image = client->grab().toImage();
    ASSERT_EQ(image.size(), QSize(1134, 810));
    const std::uint32_t white = shown(app->palette[1]);
    const std::uint32_t black = shown(app->palette[0]);
    const std::uint32_t background = shown(platform::dialogBackground);
    auto pixel = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; };
    // Every device pixel of a client pixel has its colour, and neighbours do not blend.
    for (int y = 14; y <= 43; ++y) {
        EXPECT_EQ(pixel(698, y), white) << y;
        EXPECT_EQ(pixel(727, y), white) << y;
        EXPECT_EQ(pixel(728, y), background) << y; // the gap between the cells
        EXPECT_EQ(pixel(729, y), background) << y;
        EXPECT_EQ(pixel(730, y), black) << y; // cell (0, 1) from client pixel 365
    }
    EXPECT_EQ(pixel(697, 20), background);
    EXPECT_EQ(pixel(710, 13), background);
    EXPECT_EQ(pixel(710, 44), background);
    EXPECT_EQ(pixel(710, 46), black); // cell (1, 0) from client pixel 23
}

} // namespace
} // namespace tess::test
