#pragma once

#include "platform/qt/qt_platform.h"
#include "qt/qt_keys.h"
#include "support/platform_samples.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace tess::test {

// A fresh desktop platform per test, on the offscreen display.
class QtTest : public ::testing::Test {
  protected:
    QtTest()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        platform = std::make_unique<platform::QtPlatform>(argc, argv);
    }

    // Everything that is waiting runs: posted messages, timers, paints.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, 0);
        }
    }

    char name[9] = "qt_tests";
    char* argv[2] = {name, nullptr};
    int argc = 1;
    std::unique_ptr<platform::QtPlatform> platform;
};

// Types a name into a file dialog and presses its accept button.
inline void choose(QFileDialog* dialog, const std::string& path)
{
    // Typed into the name field, as a user does: selectFile() of a name in the folder the dialog
    // is still reading can lose the name when the reading ends, leaving the folder chosen.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setText(QString::fromStdString(path));
    } else {
        dialog->selectFile(QString::fromStdString(path));
    }
    QDialog* asDialog = dialog; // QFileDialog hides its accept()
    asDialog->accept();
}

// Acts on the modal widget of type T as soon as one is up (a dialog's own loop is running then).
// Fails the test when none comes within five seconds.
template <class T> void whenModal(std::function<void(T*)> action)
{
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, action] {
        auto* widget = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (widget == nullptr && clock->elapsed() < 5000) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (widget == nullptr) {
            ADD_FAILURE() << "no modal widget of the expected kind came up";
            QCoreApplication::exit(-1); // ends whatever loop is waiting, so the test ends
            return;
        }
        action(widget);
    });
    timer->start(5);
}

// For a modal dialog that the keys just typed should end: when it is still up a second later the
// keys went astray, and the test fails and ends it with Escape so that it can go on.
inline void expectKeysEnded(QWidget* dialog)
{
    QTimer::singleShot(1000, dialog, [dialog] {
        if (dialog->isVisible() && QApplication::activeModalWidget() == dialog) {
            ADD_FAILURE() << "the keys did not end the dialog";
            typeKey(Qt::Key_Escape);
        }
    });
}

} // namespace tess::test
