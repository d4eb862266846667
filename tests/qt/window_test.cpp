// Windows made from templates: their widgets, their Surface, their placement and their life.

#include "qt_fixture.h"
#include "test_templates.h"

#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWindow>

namespace tess::test {
namespace {

using platform::Message;
using platform::WindowHandle;

// Each test makes its dialogs through create(), so all their messages reach one Recorder. Tests
// replace the recorder's hook to act from inside the window procedure.
class QtWindowTest : public QtTest {
  protected:
    // Gives the recorder's procedure to the new dialog and passes 77 as the creation parameter,
    // which InitDialog later carries. An owner other than noWindow makes the new window owned.
    WindowHandle create(const platform::DialogTemplate& d, WindowHandle owner = platform::noWindow)
    {
        return platform->createDialog(d, owner, recorder.procedure(), 77);
    }
    // The fixture is made fresh for each test, so a test may change this copy's style without
    // affecting the others.
    platform::DialogTemplate dialog = sampleDialog();
    Recorder recorder;
};

TEST_F(QtWindowTest, TemplateOf378By249UnitsGivesClientOfItsPixelSize)
{
    // 378 x 1.5 = 567 across; 249 x 1.625 = 404.6, rounded to 405 like every dialog unit here.
    const WindowHandle w = create(dialog);
    QWidget* client = platform->clientWidget(w);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->size(), QSize(567, 405));
    // clientRect starts at 0,0 and reports the same pixel size as the Surface, so Surface
    // coordinates are client pixels.
    EXPECT_EQ(platform->clientRect(w), (Rect{0, 0, 567, 405}));
    EXPECT_EQ(platform->surface(w).width(), 567);
    EXPECT_EQ(platform->surface(w).height(), 405);
    // The layout never changes: the window cannot be resized.
    QWidget* window = platform->windowWidget(w);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(QtWindowTest, ControlsSitAtTheirTemplatePlacesInPixels)
{
    const WindowHandle w = create(dialog);
    struct Case {
        int id;
        QRect expected;
    };
    // x * 1.5 and y * 1.625, rounded to the nearest pixel.
    const Case cases[] = {
        {1023, QRect(8, 380, 261, 13)}, {1020, QRect(245, 7, 15, 358)},
        {1007, QRect(285, 47, 38, 18)}, {1030, QRect(11, 11, 156, 89)},
        {1024, QRect(23, 33, 90, 16)},  {1021, QRect(11, 114, 224, 21)},
        {1, QRect(450, 16, 75, 23)},
    };
    // For the OK button, for instance, the 23 px height is what 14 units × 1.625 = 22.75 rounds
    // to.
    for (const Case& c : cases) {
        QWidget* control = platform->controlWidget(w, c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(control->geometry(), c.expected) << c.id;
        // Every control is a direct child of the client widget, not of the frame, so its geometry
        // is measured in client pixels.
        EXPECT_EQ(control->parentWidget(), platform->clientWidget(w)) << c.id;
    }
    // A combo box's template height is its opened list's; its field keeps the style's height.
    QWidget* combo = platform->controlWidget(w, 1003);
    EXPECT_EQ(combo->pos(), QPoint(272, 260));
    EXPECT_EQ(combo->width(), 110);
    // 143 px is the full template height in pixels, and the field must stay below it.
    EXPECT_LT(combo->height(), 143);
}

TEST_F(QtWindowTest, ControlClassesBecomeTheirQtWidgets)
{
    const WindowHandle w = create(dialog);
    EXPECT_NE(dynamic_cast<QLabel*>(platform->controlWidget(w, 1023)), nullptr);
    EXPECT_NE(dynamic_cast<QScrollBar*>(platform->controlWidget(w, 1020)), nullptr);
    EXPECT_EQ(dynamic_cast<QScrollBar*>(platform->controlWidget(w, 1020))->orientation(),
              Qt::Vertical);
    auto* flat = dynamic_cast<QPushButton*>(platform->controlWidget(w, 1007));
    ASSERT_NE(flat, nullptr);
    // Control 1007 becomes a flat push button, while id 1 becomes a raised default button. The
    // class decides both the widget type and these properties.
    EXPECT_TRUE(flat->isFlat());
    auto* ok = dynamic_cast<QPushButton*>(platform->controlWidget(w, 1));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(ok->isFlat());
    auto* combo = dynamic_cast<QComboBox*>(platform->controlWidget(w, 1003));
    ASSERT_NE(combo, nullptr);
    // The combo box is editable, so its field accepts typed text as well as picks from the list.
    EXPECT_TRUE(combo->isEditable());
    EXPECT_NE(dynamic_cast<QGroupBox*>(platform->controlWidget(w, 1030)), nullptr);
    EXPECT_NE(dynamic_cast<QRadioButton*>(platform->controlWidget(w, 1024)), nullptr);
    EXPECT_NE(dynamic_cast<QLineEdit*>(platform->controlWidget(w, 1021)), nullptr);
}

TEST_F(QtWindowTest, StaticTextKeepsItsTabsButShowsThemAsBlanks)
{
    const WindowHandle w = create(dialog);
    // controlText returns the stored text with its tabs. The label shows blanks in their place;
    // only the absence of tabs and the intact ends are checked, not the number of blanks.
    EXPECT_EQ(platform->controlText(w, 1023), "Offset:\t\tBytes:");
    auto* label = dynamic_cast<QLabel*>(platform->controlWidget(w, 1023));
    EXPECT_FALSE(label->text().contains(u'\t'));
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Offset: ")));
    EXPECT_TRUE(label->text().endsWith(QStringLiteral(" Bytes:")));

    // A text without tabs reaches the label unchanged, so the replacement only touches tabs.
    platform->setControlText(w, 1023, "Offset 512=0x200 Bytes 16");
    EXPECT_EQ(platform->controlText(w, 1023), "Offset 512=0x200 Bytes 16");
    EXPECT_EQ(label->text(), QStringLiteral("Offset 512=0x200 Bytes 16"));
}

TEST_F(QtWindowTest, InitDialogArrivesInsideCreationWithTheParameterAndTheWindowIsShown)
{
    // Starts true, so the check below fails unless the hook actually ran during InitDialog and saw
    // the window hidden.
    bool visibleAtInit = true;
    recorder.hook = [&](WindowHandle w, const Message& m) -> std::intptr_t {
        // The hook runs inside createDialog, before it returns, yet the window can already be
        // looked up through its handle.
        if (m.type == Message::Type::InitDialog) {
            visibleAtInit = platform->windowWidget(w)->isVisible();
        }
        return 0;
    };
    const WindowHandle w = create(dialog);
    ASSERT_FALSE(recorder.messages.empty());
    // InitDialog is the first message the procedure hears, and its param is the 77 that create()
    // passed.
    EXPECT_EQ(recorder.messages.front().type, Message::Type::InitDialog);
    EXPECT_EQ(recorder.messages.front().param, 77);
    EXPECT_FALSE(visibleAtInit);
    // Once createDialog returns, the Visible style in the sample template has shown the window.
    EXPECT_TRUE(platform->windowWidget(w)->isVisible());
    EXPECT_EQ(platform->windowText(w), "Sample");
    EXPECT_EQ(platform->windowWidget(w)->windowTitle(), QStringLiteral("Sample"));

    // Without WS_VISIBLE the window stays hidden.
    dialog.style &= ~platform::WindowStyle::Visible;
    const WindowHandle hidden = create(dialog);
    EXPECT_FALSE(platform->windowWidget(hidden)->isVisible());
}

TEST_F(QtWindowTest, FirstShowingDeliversPaintOnceAfterTheCurrentMessage)
{
    create(dialog);
    // No Paint is sent from within createDialog; it waits for the event loop, so none is recorded
    // yet.
    EXPECT_TRUE(recorder.of(Message::Type::Paint).empty());
    settle();
    // The first showing gives exactly one Paint, and a second settle() with nothing changed adds
    // none.
    EXPECT_EQ(recorder.of(Message::Type::Paint).size(), 1u);
    settle();
    EXPECT_EQ(recorder.of(Message::Type::Paint).size(), 1u);
}

TEST_F(QtWindowTest, GrabbedClientShowsTheSurfaceBeneathTheControls)
{
    const WindowHandle w = create(dialog);
    platform::Surface& surface = platform->surface(w);
    // The rectangle is left, top, right, bottom. On a live window's surface, fillRect reports
    // success.
    ASSERT_TRUE(surface.fillRect({400, 300, 420, 330}, rgb(200, 10, 30)));
    const QImage shot = platform->clientWidget(w)->grab().toImage();
    // grab() shows the Surface beneath the controls. 0xC80A1E is rgb(200, 10, 30) with the alpha
    // byte masked off.
    EXPECT_EQ(shot.pixel(405, 310) & 0xFFFFFF, 0xC80A1Eu);
    EXPECT_EQ(shot.pixel(419, 329) & 0xFFFFFF, 0xC80A1Eu);
    EXPECT_EQ(shot.pixel(420, 330) & 0xFFFFFF, 0xF0F0F0u); // right and bottom exclusive
    EXPECT_EQ(shot.pixel(2, 2) & 0xFFFFFF, 0xF0F0F0u);     // the dialog background
}

TEST_F(QtWindowTest, FillDuringAMessageIsScheduledForPainting)
{
    const WindowHandle w = create(dialog);
    settle();
    // The fill happens while a Command is handled, outside any Paint, so the platform must
    // schedule the repaint itself.
    recorder.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Command) {
            platform->surface(h).fillRect({0, 0, 10, 10}, rgb(1, 2, 3));
        }
        return 0;
    };
    int paints = 0;
    // Counts Paint events on the client widget without consuming them, because eventFilter returns
    // false.
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                ++*count;
            }
            return false;
        }
    } counter(&paints);
    platform->clientWidget(w)->installEventFilter(&counter);
    // sendMessage delivers the Command to the procedure, whose fill must lead to a repaint once
    // settle() runs the queued events.
    platform->sendMessage(w, Message::command(5));
    settle();
    EXPECT_GT(paints, 0);
    // The filter is removed before the stack object counter goes out of scope, since the client
    // widget outlives the test body.
    platform->clientWidget(w)->removeEventFilter(&counter);
}

TEST_F(QtWindowTest, RedrawWindowErasesRepaintsAndDeliversPaintAtOnce)
{
    const WindowHandle w = create(dialog);
    settle();
    platform::Surface& surface = platform->surface(w);
    // This dark square must be erased by redrawWindow before its Paint arrives.
    surface.fillRect({0, 0, 50, 50}, rgb(9, 9, 9));
    // Stays -1 unless the hook sees a Paint, so the check below also proves the hook ran.
    int paintsDuringCall = -1;
    recorder.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Paint) {
            // The count read inside the hook already includes this Paint, so the recorder logs a
            // message before it calls the hook.
            paintsDuringCall = static_cast<int>(recorder.of(Message::Type::Paint).size());
            // By the time Paint is handled, the surface has already been erased to the dialog
            // background.
            EXPECT_EQ(platform->surface(h).colourAt(10, 10), platform::dialogBackground);
            platform->surface(h).fillRect({20, 20, 30, 30}, rgb(0, 255, 0));
        }
        return 0;
    };
    const std::size_t before = recorder.of(Message::Type::Paint).size();
    // redrawWindow erases and delivers Paint before it returns, so the results below need no
    // settle().
    platform->redrawWindow(w);
    EXPECT_EQ(recorder.of(Message::Type::Paint).size(), before + 1);
    EXPECT_EQ(paintsDuringCall, static_cast<int>(before + 1));
    EXPECT_EQ(surface.colourAt(10, 10), platform::dialogBackground);
    EXPECT_EQ(surface.colourAt(25, 25), rgb(0, 255, 0));
    const QImage shot = platform->clientWidget(w)->grab().toImage();
    // The green drawn during Paint also reaches the widget when it is grabbed.
    EXPECT_EQ(shot.pixel(25, 25) & 0xFFFFFF, 0x00FF00u);

    // A released surface is not erased: the paint still comes.
    surface.release();
    surface.acquire();
    surface.fillRect({0, 0, 5, 5}, rgb(7, 7, 7));
    surface.release();
    platform->redrawWindow(w);
    // Unlike the 9,9,9 square above, this fill survives the redraw, yet Paint is still delivered
    // once more.
    EXPECT_EQ(surface.colourAt(1, 1), rgb(7, 7, 7));
    EXPECT_EQ(recorder.of(Message::Type::Paint).size(), before + 2);
}

TEST_F(QtWindowTest, MenuBarSitsAboveTheClientAreaOutsideIt)
{
    const WindowHandle w = create(dialog);
    // The window's outer size before any menu, compared again after the bar is added and after it
    // is removed.
    const QSize before = platform->windowWidget(w)->size();
    platform->setMenu(w, platform->menus().load(sampleMenu()));
    settle();
    QWidget* bar = platform->menuBarWidget(w);
    ASSERT_NE(bar, nullptr);
    QWidget* client = platform->clientWidget(w);
    EXPECT_EQ(client->size(), QSize(567, 405));
    // The client moves down by the bar's height and keeps 567 × 405. The window grows instead, so
    // clientRect is unchanged.
    EXPECT_EQ(client->y(), bar->height());
    EXPECT_EQ(platform->windowWidget(w)->height(), before.height() + bar->height());
    EXPECT_EQ(platform->clientRect(w), (Rect{0, 0, 567, 405}));

    // Setting noMenu removes the bar, and the window returns to exactly its earlier size.
    platform->setMenu(w, platform::noMenu);
    settle();
    EXPECT_EQ(platform->menuBarWidget(w), nullptr);
    EXPECT_EQ(platform->windowMenu(w), platform::noMenu);
    EXPECT_EQ(platform->windowWidget(w)->size(), before);
}

TEST_F(QtWindowTest, MovingKeepsTheSizeAndTheRectanglesAgree)
{
    const WindowHandle w = create(dialog);
    settle();
    const Rect before = platform->windowRect(w);
    platform->moveWindow(w, 40, 30);
    settle();
    const Rect after = platform->windowRect(w);
    EXPECT_EQ(after.left, 40);
    EXPECT_EQ(after.top, 30);
    EXPECT_EQ(after.width(), before.width());
    EXPECT_EQ(after.height(), before.height());
    // After the move, normalRect agrees with windowRect.
    EXPECT_EQ(platform->normalRect(w), after);
}

TEST_F(QtWindowTest, TitleIconAndWindowClasses)
{
    const WindowHandle w = create(dialog);
    platform->setWindowText(w, "[a.bin] - Tessarine");
    EXPECT_EQ(platform->windowText(w), "[a.bin] - Tessarine");
    // "[*]" is part of a file name, not Qt's placeholder for a modified mark.
    platform->setWindowText(w, "[x[*]y.bin] - Tessarine");
    EXPECT_EQ(platform->windowText(w), "[x[*]y.bin] - Tessarine");
    // settle() lets the native window appear, so its title can be read from the QWindow.
    settle();
    ASSERT_NE(platform->windowWidget(w)->windowHandle(), nullptr);
    EXPECT_EQ(platform->windowWidget(w)->windowHandle()->title(),
              QStringLiteral("[x[*]y.bin] - Tessarine"));

    platform::IconResource icon;
    icon.id = 105;
    // One 32-bit value per pixel: 256 values for 16 × 16 and 1024 for 32 × 32.
    icon.images.push_back({16, 16, std::vector<std::uint32_t>(256, 0xFF112233u)});
    icon.images.push_back({32, 32, std::vector<std::uint32_t>(1024, 0x80FFFFFFu)});
    icon.images.push_back({48, 48, std::vector<std::uint32_t>(10, 0)}); // pixels missing
    platform->setWindowIcon(w, icon);
    const QList<QSize> sizes = platform->windowWidget(w)->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    // An image with fewer values than width times height (10 of 2304) is dropped, while the other
    // two sizes are kept.
    EXPECT_FALSE(sizes.contains(QSize(48, 48)));
    // The pixel comes through unchanged, alpha included.
    EXPECT_EQ(platform->windowWidget(w)->windowIcon().pixmap(16, 16).toImage().pixel(3, 3),
              0xFF112233u);

    // A second dialog owned by w. Owned or not, both top-level windows report the same class name.
    create(dialog, w);
    EXPECT_EQ(platform->topLevelWindowClasses(), (std::vector<std::string>{"#32770", "#32770"}));
}

TEST_F(QtWindowTest, DestroyingAnOwnerDestroysItsOwnedWindowsAndEachHearsOfIt)
{
    // The owned window gets its own recorder, so its messages can be told apart from the owner's.
    Recorder ownedRecorder;
    const WindowHandle owner = create(dialog);
    const WindowHandle owned =
        platform->createDialog(smallDialog(), owner, ownedRecorder.procedure(), 0);
    // The owned window hears of it first, while its owner is still whole.
    std::vector<std::string> order;
    ownedRecorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Destroy) {
            order.push_back(platform->isWindow(owner) ? "owned, owner whole" : "owned, owner gone");
        }
        return 0;
    };
    recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::Destroy) {
            order.push_back(platform->isWindow(owned) ? "owner, owned alive" : "owner");
        }
        return 0;
    };
    // Owned windows are Qt children of their owner: they stay above it.
    EXPECT_EQ(platform->windowWidget(owned)->parentWidget(), platform->windowWidget(owner));
    EXPECT_TRUE(platform->windowWidget(owned)->isWindow());

    // One destroyWindow on the owner also takes the owned window, and each procedure hears Destroy
    // exactly once.
    platform->destroyWindow(owner);
    EXPECT_FALSE(platform->isWindow(owner));
    EXPECT_FALSE(platform->isWindow(owned));
    EXPECT_EQ(recorder.of(Message::Type::Destroy).size(), 1u);
    EXPECT_EQ(ownedRecorder.of(Message::Type::Destroy).size(), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"owned, owner whole", "owner"}));
    // The handle stops resolving at once; settle() then lets any deferred widget deletion finish.
    EXPECT_EQ(platform->windowWidget(owner), nullptr);
    settle();
    // Requests for a window that is gone change nothing and do not crash.
    platform->setControlText(owner, 1023, "x");
    // A handle that is gone reads as empty text and a zero-width surface, and sendMessage returns
    // 0.
    EXPECT_EQ(platform->controlText(owner, 1023), "");
    EXPECT_EQ(platform->surface(owner).width(), 0);
    EXPECT_EQ(platform->sendMessage(owner, Message::command(1)), 0);
}

TEST_F(QtWindowTest, ProcedureMayDestroyItsWindowWhileHandlingAClick)
{
    const WindowHandle w = create(dialog);
    recorder.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        // The window is destroyed from inside the click's Command handler, while the clicked
        // button's own signal is still running.
        if (m.type == Message::Type::Command && m.id == 1007) {
            platform->destroyWindow(h);
        }
        return 0;
    };
    dynamic_cast<QPushButton*>(platform->controlWidget(w, 1007))->click();
    // The handle is invalid as soon as destroyWindow returns, even though this happens inside the
    // handler.
    EXPECT_FALSE(platform->isWindow(w));
    settle(); // the widgets go now, outside their own handler
}

TEST_F(QtWindowTest, PlatformsComeOneAfterAnother)
{
    create(dialog);
    // The first platform is destroyed with its window still open.
    platform.reset();
    // A new QtPlatform is built from the fixture's argc and argv only after the old one is gone.
    platform = std::make_unique<platform::QtPlatform>(argc, argv);
    Recorder second;
    const WindowHandle w =
        platform->createDialog(smallDialog(), platform::noWindow, second.procedure(), 0);
    EXPECT_TRUE(platform->isWindow(w));
    // Its procedure hears only the one message from its own creation, so nothing from the first
    // platform reaches it.
    EXPECT_EQ(second.messages.size(), 1u);
}

} // namespace
} // namespace tess::test
