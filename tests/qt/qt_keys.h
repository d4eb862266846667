#pragma once

// The keyboard as a user works it on the desktop platform: keys go where the desktop sends them
// (an open pop-up, the focused widget, the active window), never to the control a test expects.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace tess::test {

// Where the desktop delivers a key: an open pop-up, else the focused widget, else the active
// window. Tests type through here, never straight into the control they expect.
inline QWidget* keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    if (QWidget* focused = QApplication::focusWidget()) {
        return focused;
    }
    return QApplication::activeWindow();
}

// Waits (up to three seconds) until `window` is the active window, as a user waits for a dialog
// to come up before typing.
inline bool waitUntilActive(QWidget* window)
{
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != window && clock.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return QApplication::activeWindow() == window;
}

// One key as the desktop sends it to the key target: the shortcut override, then the press and
// the release. A key with text (a letter, a digit) carries it.
inline void typeKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = QString())
{
    QWidget* target = keyTarget();
    if (target == nullptr) {
        ADD_FAILURE() << "no widget takes the keyboard";
        return;
    }
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
    override.ignore();
    QCoreApplication::sendEvent(target, &override);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (QWidget* now = keyTarget()) { // the press may have moved the focus
            QKeyEvent event(type, key, modifiers, text);
            QCoreApplication::sendEvent(type == QEvent::KeyPress ? target : now, &event);
        }
    }
}

// Types text, one key per character; a tab is the Tab key and a carriage return Enter.
inline void typeText(const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\t') {
            typeKey(Qt::Key_Tab);
        } else if (c == u'\r') {
            typeKey(Qt::Key_Return);
        } else {
            const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
            typeKey(key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
        }
    }
}

} // namespace tess::test
