// What the user does with a window's controls and client area reaches its procedure as the
// Windows messages would.

#include "qt_fixture.h"
#include "test_templates.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace tess::test {
namespace {

using platform::Message;
using platform::WindowHandle;
namespace ScrollCode = platform::ScrollCode;

// Fixture for the control tests: the sample dialog, with no menu, whose procedure records every
// message; start-up messages are cleared.
class QtMessageTest : public QtTest {
  protected:
    QtMessageTest()
    {
        window = platform->createDialog(dialog, platform::noWindow, recorder.procedure(), 0);
        settle();
        recorder.messages.clear();
    }
    // A control of another type casts to nullptr and records a failure that names the id.
    template <class T> T* control(int id)
    {
        auto* widget = dynamic_cast<T*>(platform->controlWidget(window, id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at)
    {
        QWidget* client = platform->clientWidget(window);
        // A release holds no button, any other event holds its own button (none for a move); the
        // position is in client coordinates, the global one mapped from it.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(at), client->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(client, &event);
    }

    platform::DialogTemplate dialog = sampleDialog();
    Recorder recorder;
    WindowHandle window = platform::noWindow;
};

TEST_F(QtMessageTest, ButtonClickIsCommandWithTheControlIdentifier)
{
    control<QPushButton>(1007)->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    const Message& m = recorder.messages[0];
    EXPECT_EQ(m.type, Message::Type::Command);
    EXPECT_EQ(m.id, 1007);
    EXPECT_EQ(m.notification, platform::Notify::Clicked);
    // For a button, the command id and the control are both the button's identifier.
    EXPECT_EQ(m.control, 1007);
}

TEST_F(QtMessageTest, RadioButtonsOfAWindowFormOneGroup)
{
    // Setting the check from the program sends nothing, so the one message recorded is the click
    // on 1025, which also clears 1024.
    platform->checkButton(window, 1024, true);
    control<QRadioButton>(1025)->click();
    EXPECT_FALSE(platform->isButtonChecked(window, 1024));
    EXPECT_TRUE(platform->isButtonChecked(window, 1025));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].id, 1025);
    // The program may clear the checked one, which Qt alone would refuse.
    platform->checkButton(window, 1025, false);
    EXPECT_FALSE(platform->isButtonChecked(window, 1025));
    platform->checkButton(window, 1024, true);
    EXPECT_TRUE(platform->isButtonChecked(window, 1024));
}

TEST_F(QtMessageTest, MousePressesMovesAndReleasesCarryClientCoordinates)
{
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {100, 200});
    mouse(QEvent::MouseMove, Qt::NoButton, {101, 203});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {102, 204});
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, {102, 204});
    mouse(QEvent::MouseButtonPress, Qt::RightButton, {5, 6});
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, {7, 8});
    // The right double-click and the middle press send nothing, which leaves six messages in the
    // order below.
    mouse(QEvent::MouseButtonDblClick, Qt::RightButton, {7, 8}); // no message of its own
    mouse(QEvent::MouseButtonPress, Qt::MiddleButton, {1, 1});   // not one the program hears

    struct Expected {
        Message::Type type;
        int x;
        int y;
    };
    const Expected expected[] = {
        {Message::Type::LButtonDown, 100, 200}, {Message::Type::MouseMove, 101, 203},
        {Message::Type::LButtonUp, 102, 204},   {Message::Type::LButtonDblClk, 102, 204},
        {Message::Type::RButtonDown, 5, 6},     {Message::Type::RButtonUp, 7, 8},
    };
    ASSERT_EQ(recorder.messages.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(recorder.messages[i].type, expected[i].type) << i;
        EXPECT_EQ(recorder.messages[i].x, expected[i].x) << i;
        EXPECT_EQ(recorder.messages[i].y, expected[i].y) << i;
    }
}

TEST_F(QtMessageTest, CloseBoxAsksTheProcedureAndOnlyThenCancels)
{
    struct Case {
        std::intptr_t answer;
        bool cancelFollows;
    };
    // A reply of 1 to Close stops there; a reply of 0 is expected to be followed by command 2 from
    // control 2. In both cases the close event is refused and the window stays.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        recorder.messages.clear();
        recorder.hook = [&](WindowHandle, const Message& m) -> std::intptr_t {
            return m.type == Message::Type::Close ? c.answer : 0;
        };
        QCloseEvent event;
        QCoreApplication::sendEvent(platform->windowWidget(window), &event);
        EXPECT_FALSE(event.isAccepted());
        // Settling first lets any command that follows the Close message arrive before the counts
        // are checked.
        settle();
        EXPECT_TRUE(platform->isWindow(window));
        EXPECT_TRUE(platform->windowWidget(window)->isVisible());
        ASSERT_FALSE(recorder.messages.empty());
        EXPECT_EQ(recorder.messages[0].type, Message::Type::Close);
        const auto commands = recorder.of(Message::Type::Command);
        ASSERT_EQ(commands.size(), c.cancelFollows ? 1u : 0u) << c.answer;
        if (c.cancelFollows) {
            EXPECT_EQ(commands[0].id, 2);
            EXPECT_EQ(commands[0].control, 2);
        }
    }
}

TEST_F(QtMessageTest, ScrollBarActionsAreScrollCodesAndTheBarWaitsForTheProgram)
{
    // Range 0 to 50 with the position at 10; neither call sends a message.
    platform->scrollSetRange(window, 1020, 0, 50);
    platform->scrollSetPosition(window, 1020, 10, true);
    EXPECT_TRUE(recorder.messages.empty()); // setting it sends nothing
    auto* bar = control<QScrollBar>(1020);

    struct Case {
        QAbstractSlider::SliderAction action;
        int code;
    };
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, ScrollCode::LineDown},
        {QAbstractSlider::SliderSingleStepSub, ScrollCode::LineUp},
        {QAbstractSlider::SliderPageStepAdd, ScrollCode::PageDown},
        {QAbstractSlider::SliderPageStepSub, ScrollCode::PageUp},
        {QAbstractSlider::SliderToMinimum, ScrollCode::Top},
        {QAbstractSlider::SliderToMaximum, ScrollCode::Bottom},
    };
    for (const Case& c : cases) {
        recorder.messages.clear();
        // Each action sends one VScroll with its code, and the position stays at 10: the bar does
        // not move on its own.
        bar->triggerAction(c.action);
        ASSERT_EQ(recorder.messages.size(), 1u) << c.code;
        EXPECT_EQ(recorder.messages[0].type, Message::Type::VScroll);
        EXPECT_EQ(recorder.messages[0].code, c.code);
        EXPECT_EQ(recorder.messages[0].control, 1020);
        EXPECT_EQ(platform->scrollPosition(window, 1020), 10) << c.code;
    }

    // The program answers a line down by moving the bar itself.
    recorder.hook = [&](WindowHandle h, const Message& m) -> std::intptr_t {
        if (m.type == Message::Type::VScroll && m.code == ScrollCode::LineDown) {
            platform->scrollSetPosition(h, 1020, platform->scrollPosition(h, 1020) + 1, true);
        }
        return 1;
    };
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(platform->scrollPosition(window, 1020), 11);
    EXPECT_EQ(bar->sliderPosition(), 11);
}

TEST_F(QtMessageTest, ThumbDragTracksThenPositionsThenEndsAndSnapsBack)
{
    platform->scrollSetRange(window, 1020, 0, 50);
    platform->scrollSetPosition(window, 1020, 4, true);
    auto* bar = control<QScrollBar>(1020);
    // Two moves while pressed give two ThumbTrack messages, letting go gives ThumbPosition, and
    // the mouse release gives EndScroll.
    bar->setSliderDown(true);
    bar->setSliderPosition(30);
    bar->setSliderPosition(31);
    bar->setSliderDown(false);
    const QPoint middle(bar->width() / 2, bar->height() / 2);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(middle),
                        bar->mapToGlobal(QPointF(middle)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);

    std::vector<int> codes;
    for (const auto& m : recorder.of(Message::Type::VScroll)) {
        codes.push_back(m.code);
    }
    EXPECT_EQ(codes, (std::vector<int>{ScrollCode::ThumbTrack, ScrollCode::ThumbTrack,
                                       ScrollCode::ThumbPosition, ScrollCode::EndScroll}));
    // The program never set a position during the drag, so the bar returns to 4.
    EXPECT_EQ(platform->scrollPosition(window, 1020), 4);
    EXPECT_EQ(bar->sliderPosition(), 4);
}

TEST_F(QtMessageTest, TheWheelAsksForALineInItsDirectionWhereverTheThumbIs)
{
    platform->scrollSetRange(window, 1020, 0, 50);
    auto* bar = control<QScrollBar>(1020);
    struct Case {
        int position;
        // 120 eighths of a degree is one notch; each notch asks for one line.
        QPoint turned; // eighths of a degree, as the wheel reports them
        bool inverted;
        std::vector<int> codes;
    };
    const int down = ScrollCode::LineDown;
    const int up = ScrollCode::LineUp;
    // Order matters: the first 60 is kept and the next 60 completes a notch, so the second of
    // those cases asks for a line up. At 50 and 0 a line is still asked for, since the program
    // decides what happens at the ends.
    const Case cases[] = {
        {10, {0, -120}, false, {down}},
        {10, {0, 120}, false, {up}},
        {50, {0, -120}, false, {down}}, // at the end of the range: the program decides
        {49, {0, -240}, false, {down, down}},
        {0, {0, 120}, false, {up}},
        {10, {0, 60}, false, {}},       // half a notch asks for nothing yet...
        {10, {0, 60}, false, {up}},     // ...the other half does
        {10, {0, -120}, true, {up}},    // natural scrolling turns the other way
        {10, {-120, 0}, false, {down}}, // a sideways wheel on a vertical bar
    };
    for (const Case& c : cases) {
        platform->scrollSetPosition(window, 1020, c.position, true);
        recorder.messages.clear();
        const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
        QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), c.turned, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, c.inverted);
        QCoreApplication::sendEvent(bar, &wheel);
        std::vector<int> codes;
        for (const Message& m : recorder.of(Message::Type::VScroll)) {
            codes.push_back(m.code);
        }
        EXPECT_EQ(codes, c.codes) << c.position << " " << c.turned.y();
        // In every case the position is unchanged; only the program moves the bar.
        EXPECT_EQ(platform->scrollPosition(window, 1020), c.position) << "the bar waits";
    }
}

TEST_F(QtMessageTest, ScrollPositionIsClippedToTheRange)
{
    platform->scrollSetRange(window, 1020, 0, 7);
    struct Case {
        int set;
        int expected;
    };
    // Positions outside 0..7 are clamped: 9 gives 7 and -2 gives 0.
    for (const Case c : {Case{3, 3}, Case{9, 7}, Case{-2, 0}, Case{7, 7}}) {
        platform->scrollSetPosition(window, 1020, c.set, false);
        EXPECT_EQ(platform->scrollPosition(window, 1020), c.expected) << c.set;
    }
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    // Returns false so the paint still reaches the widget; the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

TEST_F(QtMessageTest, APositionThatLeavesTheScrollBarLookingAsItIsRepaintsNothing)
{
    // A range of 100000 on a bar shorter than 1000 pixels makes one thumb pixel span more than 100
    // positions, so small moves often leave the thumb where it was.
    platform->scrollSetRange(window, 1020, 0, 100000);
    platform->scrollSetPosition(window, 1020, 50000, true);
    settle();
    auto* bar = control<QScrollBar>(1020);
    ASSERT_LT(bar->height(), 1000) << "a thumb pixel must be many positions";
    PaintCounter counter;
    bar->installEventFilter(&counter);
    struct Case {
        int position;
        bool repainted;
    };
    // Small moves such as 50000 to 50001 or 90000 to 90002 should not repaint; 1 and 99999, next
    // to the ends, are expected to repaint, while 2 and 99998 are not.
    for (const Case c :
         {Case{50001, false}, Case{90000, true}, Case{90002, false}, Case{0, true}, Case{1, true},
          Case{2, false}, Case{100000, true}, Case{99999, true}, Case{99998, false}}) {
        SCOPED_TRACE(c.position);
        // The grab may paint the bar itself, so the counter is reset only after the grab and a
        // settle; only paints caused by the new position are counted.
        const QImage before = bar->grab().toImage();
        settle();
        counter.paints = 0;
        platform->scrollSetPosition(window, 1020, c.position, true);
        settle();
        EXPECT_EQ(platform->scrollPosition(window, 1020), c.position);
        EXPECT_EQ(counter.paints > 0, c.repainted);
        if (!c.repainted) {
            // When nothing repainted, the bar's pixels match the earlier grab, so skipping the
            // paint shows the same picture.
            EXPECT_EQ(bar->grab().toImage(), before) << "what is shown is what it would paint";
        }
    }
}

TEST_F(QtMessageTest, ComboKeepsInsertionOrderAndReportsOnlyTheUsersChoice)
{
    // Items keep the order they were added in, leading spaces included.
    for (const char* text : {"8x8", "8x12", "  2 colors, 1 bit"}) {
        platform->comboAppend(window, 1003, text);
    }
    EXPECT_EQ(platform->comboItems(window, 1003),
              (std::vector<std::string>{"8x8", "8x12", "  2 colors, 1 bit"}));
    EXPECT_EQ(platform->comboSelection(window, 1003), -1); // nothing chosen yet
    platform->comboSetSelection(window, 1003, 1);
    EXPECT_EQ(platform->comboSelection(window, 1003), 1);
    EXPECT_EQ(platform->controlText(window, 1003), "8x12");
    // Program-set selections send nothing; only the activated signal emitted below counts as the
    // user's choice.
    EXPECT_TRUE(recorder.messages.empty()); // the program's own selection sends nothing

    auto* combo = control<QComboBox>(1003);
    // Setting the index alone sends nothing; the activated signal gives one command with
    // SelectionChange from control 1003.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].type, Message::Type::Command);
    EXPECT_EQ(recorder.messages[0].id, 1003);
    EXPECT_EQ(recorder.messages[0].notification, platform::Notify::SelectionChange);
    EXPECT_EQ(recorder.messages[0].control, 1003);
    EXPECT_EQ(platform->comboSelection(window, 1003), 2);

    // Typing into the field leaves no selection, as CB_GETCURSEL reports then.
    combo->lineEdit()->setFocus();
    emit combo->lineEdit()->textEdited(QStringLiteral("16"));
    EXPECT_EQ(platform->comboSelection(window, 1003), -1);

    // Index 5 is past the three items, so nothing is selected and the text is empty; comboReset
    // removes every item and clears the selection.
    platform->comboSetSelection(window, 1003, 5);
    EXPECT_EQ(platform->comboSelection(window, 1003), -1);
    EXPECT_EQ(platform->controlText(window, 1003), "");
    platform->comboSetSelection(window, 1003, 0);
    platform->comboReset(window, 1003);
    EXPECT_TRUE(platform->comboItems(window, 1003).empty());
    EXPECT_EQ(platform->comboSelection(window, 1003), -1);
    EXPECT_EQ(platform->controlText(window, 1003), "");
}

TEST_F(QtMessageTest, EditTextLimitTextAndFocus)
{
    // 30000 is the limit expected for the edit field; an id with no control gives 0.
    EXPECT_EQ(platform->controlTextLimit(window, 1021), 30000);
    EXPECT_EQ(platform->controlTextLimit(window, 4242), 0); // no such control
    platform->setControlText(window, 1021, "x200");
    EXPECT_EQ(platform->controlText(window, 1021), "x200");
    // Text can be set and read back on a button (1007) and on control 1030 too, not only on edit
    // fields.
    platform->setControlText(window, 1007, "Go");
    EXPECT_EQ(platform->controlText(window, 1007), "Go");
    platform->setControlText(window, 1030, "Mode");
    EXPECT_EQ(platform->controlText(window, 1030), "Mode");
    platform->setFocus(window, 1021);
    settle();
    EXPECT_EQ(platform->windowWidget(window)->focusWidget(), platform->controlWidget(window, 1021));
    // None of these calls, focus included, sends the procedure a message.
    EXPECT_TRUE(recorder.messages.empty());
}

} // namespace
} // namespace tess::test
