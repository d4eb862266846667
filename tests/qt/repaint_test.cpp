// What the window shows again after a message: only what the message drew.

#include "qt_fixture.h"
#include "test_templates.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTimer>

#include <map>
#include <string>

namespace tess::test {
namespace {

using platform::Message;
using platform::WindowHandle;

// The paints each watched widget gets, with the parts each covers.
class PaintLog : public QObject {
  public:
    std::map<QObject*, QRegion> painted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted[watched] += static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(QtTest, AMessageRepaintsWhatItDrewAndNothingElse)
{
    Recorder recorder;
    std::function<void(WindowHandle)> draw;
    recorder.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Command && draw) {
            draw(h);
        }
        return 0;
    };
    const WindowHandle window =
        platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
    settle();
    QWidget* client = platform->clientWidget(window);
    const QRect whole = client->rect();
    QWidget* button = platform->controlWidget(window, 1007);
    QWidget* combo = platform->controlWidget(window, 1003);
    struct Case {
        const char* name;
        std::function<void(WindowHandle)> draw;
        QRegion client; // the client's repainted parts
        bool controls;  // whether the controls are repainted
    };
    const std::vector<Case> cases = {
        {"nothing drawn", [](WindowHandle) {}, QRegion(), false},
        {"a fill away from the controls",
         [this](WindowHandle h) {
             platform->surface(h).fillRect({10, 10, 30, 20}, 0x0000FF);
         },
         QRegion(10, 10, 20, 10), false},
        {"two fills",
         [this](WindowHandle h) {
             platform->surface(h).fillRect({10, 10, 30, 20}, 0x0000FF);
             platform->surface(h).fillRect({100, 300, 104, 304}, 0x00FF00);
         },
         QRegion(10, 10, 20, 10) + QRegion(100, 300, 4, 4), false},
        {"pixels written directly",
         [this](WindowHandle h) {
             platform->surface(h).markDrawn({5, 5, 8, 6});
         },
         QRegion(5, 5, 3, 1), false},
        {"a redraw", [this](WindowHandle h) { platform->redrawWindow(h); }, QRegion(whole), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintLog log;
        for (QWidget* w : {client, button, combo}) {
            w->installEventFilter(&log);
        }
        draw = c.draw;
        platform->sendMessage(window, Message::command(5000));
        settle();
        for (QWidget* w : {client, button, combo}) {
            w->removeEventFilter(&log);
        }
        EXPECT_EQ(log.painted[client], c.client)
            << "client painted " << log.painted[client].boundingRect().width();
        EXPECT_EQ(log.painted.count(button) != 0, c.controls);
        EXPECT_EQ(log.painted.count(combo) != 0, c.controls);
    }
    platform->destroyWindow(window);
}

// The status line's events: a static's new text must not ask its window to lay out again.
class LayoutLog : public QObject {
  public:
    int requests = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            ++requests;
        }
        return QObject::eventFilter(watched, event);
    }
};

// When the outermost message is done, what it drew and the static and scroll bar it changed are
// shown at once, in one paint, and nothing is left posted for later; a message sent inside
// another shows nothing until the outer one is done.
TEST_F(QtTest, AMessageShowsWhatItDrewAndTheControlsItChangedAtOnce)
{
    constexpr int changeId = 5000; // draws, sets the static's text and the scroll position
    constexpr int outerId = 5001;  // sends the change from inside itself
    constexpr int boxId = 5002;    // draws, then asks with a message box
    Recorder recorder;
    PaintLog log;
    int step = 0;
    bool paintedInside = true;
    bool paintedUnderTheBox = false;
    recorder.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Command && m.id == changeId) {
            ++step;
            platform->surface(h).fillRect({10, 10, 30, 20}, 0x0000FF);
            platform->setControlText(h, 1023, "Offset 528=0x210 Bytes " + std::to_string(step));
            platform->scrollSetPosition(h, 1020, step, true);
        } else if (m.type == Message::Type::Command && m.id == outerId) {
            platform->sendMessage(h, Message::command(changeId));
            paintedInside = !log.painted.empty();
        } else if (m.type == Message::Type::Command && m.id == boxId) {
            platform->surface(h).fillRect({40, 40, 50, 50}, 0x00FF00);
            QTimer::singleShot(0, qApp, [&] {
                paintedUnderTheBox = !log.painted.empty();
                if (QWidget* box = QApplication::activeModalWidget()) {
                    box->close();
                }
            });
            platform->messageBox(h, "Asked", "Box", platform::MessageButtons::Ok,
                                 platform::MessageIcon::Information);
        }
        return 0;
    };
    const WindowHandle window =
        platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
    platform->scrollSetRange(window, 1020, 0, 100);
    settle();
    QWidget* client = platform->clientWidget(window);
    QWidget* status = platform->controlWidget(window, 1023);
    QWidget* bar = platform->controlWidget(window, 1020);
    LayoutLog layouts;
    for (QWidget* w : {client, status, bar}) {
        w->installEventFilter(&log);
    }
    client->installEventFilter(&layouts);
    const auto shownAtOnce = [&] {
        EXPECT_TRUE(log.painted[client].contains(QRect(10, 10, 20, 10))) << "not painted at once";
        EXPECT_EQ(log.painted.count(status), 1U);
        EXPECT_EQ(log.painted.count(bar), 1U);
    };

    platform->sendMessage(window, Message::command(changeId));
    shownAtOnce();

    log.painted.clear();
    platform->sendMessage(window, Message::command(outerId));
    EXPECT_FALSE(paintedInside);
    shownAtOnce();

    log.painted.clear();
    settle();
    EXPECT_TRUE(log.painted.empty()) << "painted again later";

    // What a message drew before it asks shows while the box waits.
    platform->sendMessage(window, Message::command(boxId));
    EXPECT_TRUE(paintedUnderTheBox);
    log.painted.clear();
    EXPECT_EQ(layouts.requests, 0);
    EXPECT_EQ(platform->controlText(window, 1023), "Offset 528=0x210 Bytes 2");
    EXPECT_EQ(platform->scrollPosition(window, 1020), 2);
    for (QWidget* w : {client, status, bar}) {
        w->removeEventFilter(&log);
    }
    client->removeEventFilter(&layouts);
    platform->destroyWindow(window);
}

// What the window shows of `widget`, from its backing store: a fresh paint of the widget, as a
// grab of it makes, would not tell what was left from before.
QImage shownOnWindow(QWidget* widget)
{
    QWidget* top = widget->window();
    const QRect place(widget->mapTo(top, QPoint(0, 0)), widget->size());
    return QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage().copy(place);
}

// A static's new text repaints the glyphs that changed, and the window then shows what painting
// the whole static would.
TEST_F(QtTest, ANewStaticTextRepaintsTheChangedGlyphsAndShowsWhatAWholePaintWould)
{
    Recorder recorder;
    const WindowHandle window =
        platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
    settle();
    QWidget* status = platform->controlWidget(window, 1023);
    const auto shown = [status] { return shownOnWindow(status); };
    enum class Repaint { None, Part, Whole };
    struct Case {
        const char* text;
        Repaint repaint;
    };
    const Case cases[] = {
        {"Offset 512=0x200 Bytes 32", Repaint::Part}, // after "Offset"
        {"Offset 4608=0x1200 Bytes 32", Repaint::Part},
        {"Offset 4640=0x1220 Bytes 32", Repaint::Part},
        {"Offset 4640=0x1220 Bytes 32", Repaint::None},
        {"Offset 4640=0x1220 Bytes 8", Repaint::Part},
        // Glyphs whose ink reaches past their advance, to the left (T) and the right (K).
        {"Offset 4640=0x1220 Bytes 8 aTb", Repaint::Part},
        {"Offset 4640=0x1220 Bytes 8 axb", Repaint::Part},
        {"Offset 4640=0x1220 Bytes 8 aKb", Repaint::Part},
        {"Offset 4640=0x1220 Bytes 8 axb", Repaint::Part},
        {"Offset", Repaint::Part},
        {"", Repaint::Whole}, // not drawn glyph by glyph
        {"Offset 512=0x200 Bytes 32", Repaint::Whole},
        {"Offset 512=0x200 Bytes 32\nOffset", Repaint::Whole},
        {"Offset 512=0x200 Bytes 32", Repaint::Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PaintLog log;
        status->installEventFilter(&log);
        platform->setControlText(window, 1023, c.text);
        settle();
        status->removeEventFilter(&log);
        const QRect painted = log.painted[status].boundingRect();
        switch (c.repaint) {
        case Repaint::None:
            EXPECT_TRUE(painted.isEmpty());
            break;
        case Repaint::Part:
            EXPECT_FALSE(painted.isEmpty());
            EXPECT_GT(painted.left(), 0) << "the unchanged start painted again";
            break;
        case Repaint::Whole:
            EXPECT_EQ(painted, status->rect());
            break;
        }
        const QImage now = shown();
        status->repaint();
        settle();
        EXPECT_EQ(now, shown()) << "left over from the text before";
    }
    platform->destroyWindow(window);
}

// The scroll bar moved by the program shows on the window what painting it whole would.
TEST_F(QtTest, AMovedScrollBarShowsWhatAWholePaintWould)
{
    Recorder recorder;
    const WindowHandle window =
        platform->createDialog(sampleDialog(), platform::noWindow, recorder.procedure(), 0);
    platform->scrollSetRange(window, 1020, 0, 100);
    settle();
    QWidget* bar = platform->controlWidget(window, 1020);
    const auto shown = [bar] { return shownOnWindow(bar); };
    for (const int position : {0, 40, 41, 100, 99, 0}) {
        SCOPED_TRACE(position);
        platform->scrollSetPosition(window, 1020, position, true);
        settle();
        const QImage now = shown();
        bar->repaint();
        settle();
        EXPECT_EQ(now, shown()) << "left over from the position before";
    }
    platform->destroyWindow(window);
}

} // namespace
} // namespace tess::test
