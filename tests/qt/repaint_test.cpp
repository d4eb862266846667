// What the window shows again after a message: only what the message drew.

#include "qt_fixture.h"
#include "test_templates.h"

#include <QPaintEvent>
#include <QRegion>

#include <map>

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

} // namespace
} // namespace tess::test
