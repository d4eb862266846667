#pragma once

// The whole program on the desktop platform (offscreen): its main window made as main() makes it,
// with or without a file from the command line, and the user's clicks and keys sent to it.

#include "app/application.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "platform/qt/qt_platform.h"
#include "qt/qt_keys.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace tess::test {

class ProgramDesktopTest : public ::testing::Test {
  protected:
    ProgramDesktopTest()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        platform = std::make_unique<platform::QtPlatform>(argc, argv);
        app = std::make_unique<Application>(*platform);
        // A stored key, so that starting is no first run with its notice.
        Application seed(*platform);
        seed.process.browserName.assign("xdg-open");
        resetRecentFiles(seed.preferences);
        savePreferences(seed, platform::noWindow);
    }
    ~ProgramDesktopTest() override
    {
        if (platform->isWindow(window)) {
            platform->destroyWindow(window);
        }
        app.reset();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, 0);
        }
    }

    // Starts the program, with the file on the command line when `path` is not empty. The header
    // question is answered with OK (512) once it shows modally; whether it did, and its caption,
    // are kept.
    void start(const std::string& path = {})
    {
        QTimer::singleShot(0, qApp, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            headerShownModally = modal != nullptr;
            if (modal == nullptr) {
                return;
            }
            headerCaption = modal->windowTitle().toStdString();
            for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                if (button->text() == "OK") {
                    button->click();
                }
            }
        });
        initProcessValues(*app);
        if (!path.empty()) {
            openCommandLineFile(*app, path);
        }
        window = createMainWindow(*app);
        app->process.mainWindow = window;
        settle();
    }

    QImage grab() { return platform->clientWidget(window)->grab().toImage(); }
    static std::uint32_t pixel(const QImage& image, int x, int y)
    {
        return image.pixel(x, y) & 0xFFFFFFu;
    }
    void click(Qt::MouseButton button, QPoint at)
    {
        QWidget* client = platform->clientWidget(window);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
            QMouseEvent event(type, QPointF(at), client->mapToGlobal(QPointF(at)), button, held,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(client, &event);
        }
    }
    // A key as the desktop delivers it to the main window: the shortcut override, then the press.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        pressOn(platform->windowWidget(window), key, modifiers);
    }
    // The same, to another window (a dialog or a box).
    static void pressOn(QWidget* receiver, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
        override.ignore();
        QCoreApplication::sendEvent(receiver, &override);
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(receiver, &event);
    }
    // Runs the program's message loop with its accelerators; `inside` runs once it is going.
    int runLoop(std::function<void()> inside)
    {
        QTimer::singleShot(0, qApp, std::move(inside));
        return platform->runMessageLoop(window,
                                        resources::acceleratorTable(resources::acceleratorTableId));
    }
    std::string status()
    {
        auto* label =
            dynamic_cast<QLabel*>(platform->controlWidget(window, resources::MainControl::status));
        return label != nullptr ? label->text().toStdString() : std::string();
    }
    Colour entry(int index) const { return app->palette[index]; }

    char name[13] = "desktop_test";
    char* argv[2] = {name, nullptr};
    int argc = 1;
    std::unique_ptr<platform::QtPlatform> platform;
    std::unique_ptr<Application> app;
    platform::WindowHandle window = platform::noWindow;
    bool headerShownModally = false;
    std::string headerCaption;
};

} // namespace tess::test
