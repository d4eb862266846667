// What each of the program's windows asks of the window manager for its title bar: a dialog
// (modal dialog or message box) is a dialog with a close button at most, the Layout Canvas has
// no close box (its template has no window menu), and the main window may be minimised.

#include "program_fixture.h"
#include "qt/qt_fixture.h"

#include <QMessageBox>
#include <QTimer>

namespace tess::test {
namespace {

using WindowButtonsDesktopTest = ProgramDesktopTest;

struct Buttons {
    bool dialog;
    bool close;
    bool minimise;
    bool maximise;
    bool operator==(const Buttons&) const = default;
};

Buttons buttonsOf(const QWidget* window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    return {window->windowType() == Qt::Dialog, flags.testFlag(Qt::WindowCloseButtonHint),
            flags.testFlag(Qt::WindowMinimizeButtonHint),
            flags.testFlag(Qt::WindowMaximizeButtonHint)};
}

std::ostream& operator<<(std::ostream& out, const Buttons& b)
{
    return out << "dialog " << b.dialog << " close " << b.close << " minimise " << b.minimise
               << " maximise " << b.maximise;
}

TEST_F(WindowButtonsDesktopTest, DialogsHaveACloseButtonAtMostAndTheCanvasNone)
{
    start();
    ASSERT_NE(window, platform::noWindow);
    const platform::WindowProcedure none =
        [](platform::WindowHandle, const platform::Message&) -> std::intptr_t { return 0; };
    struct Case {
        int id;
        Buttons buttons;
    };
    const Case cases[] = {
        {resources::jumpDialogId, {true, true, false, false}},
        {resources::headerLengthDialogId, {true, true, false, false}},
        {resources::offsetModeDialogId, {true, true, false, false}},
        {resources::aboutDialogId, {true, true, false, false}},
        {resources::canvasDialogId, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const platform::DialogTemplate* dialog = resources::dialogTemplate(c.id);
        ASSERT_NE(dialog, nullptr);
        const platform::WindowHandle h = platform->createDialog(*dialog, window, none, 0);
        EXPECT_EQ(buttonsOf(platform->windowWidget(h)), c.buttons);
        platform->destroyWindow(h);
    }
    EXPECT_EQ(buttonsOf(platform->windowWidget(window)), (Buttons{false, true, true, false}));

    Buttons box{};
    whenModal<QMessageBox>([&](QMessageBox* shown) {
        box = buttonsOf(shown);
        shown->button(QMessageBox::Ok)->click();
    });
    platform->messageBox(window, "No File is loaded.", "Notice:", platform::MessageButtons::Ok,
                         platform::MessageIcon::Information);
    EXPECT_EQ(box, (Buttons{true, true, false, false}));
}

} // namespace
} // namespace tess::test
