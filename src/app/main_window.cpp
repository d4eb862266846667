/*
 * Sends each message of the main window to the function that owns its kind: initialisation,
 * painting, closing, commands, scrolling, resizing, the wheel, pop-up menu state and mouse
 * presses. createMainWindow builds the window from the main dialog template with a procedure that
 * forwards every message, together with the Application, to mainWindowProcedure. All handlers
 * therefore share one Application's state. Each case returns handled (1) or notHandled (0) as its
 * fixed answer for that kind.
 */
#include "app/main_window.h"

#include "app/application.h"
#include "app/commands.h"
#include "app/view_commands.h"
#include "app/view_layout.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace tess {

using platform::Message;

namespace {
constexpr std::intptr_t handled = 1;
constexpr std::intptr_t notHandled = 0;
} // namespace

std::intptr_t mainWindowProcedure(Application& app, platform::WindowHandle window,
                                  const Message& message)
{
    switch (message.type) {
    case Message::Type::InitDialog:
        initMainWindow(app, window);
        return notHandled;
    case Message::Type::Paint:
        paintMainWindow(app);
        return notHandled;
    // Close answers handled whether or not the user confirms the exit; closeMainWindow decides
    // alone whether the surface is released.
    case Message::Type::Close:
        closeMainWindow(app, window);
        return handled;
    case Message::Type::Command:
        commandHandler(app, message, window);
        return notHandled;
    case Message::Type::VScroll:
        // The thumb moves the view as it is dragged, and where it is let go.
        if (message.code == platform::ScrollCode::ThumbTrack ||
            message.code == platform::ScrollCode::ThumbPosition) {
            scrollViewTo(app, app.platform.scrollPosition(window, message.control));
        } else {
            // Line and page steps are read from the scroll code alone, without asking the bar's
            // position.
            scrollView(app, message.code);
        }
        return handled;
    case Message::Type::HScroll:
        scrollColumns(app, message.code);
        return handled;
    case Message::Type::Size:
        resizeMainWindow(app);
        return handled;
    case Message::Type::MouseWheel:
        wheelView(app, message.code, message.modifiers);
        return handled;
    case Message::Type::InitMenuPopup:
        updateMenuState(app, message);
        return handled;
    case Message::Type::MouseMove:
    case Message::Type::LButtonDown:
    case Message::Type::LButtonUp:
    case Message::Type::RButtonDown:
    case Message::Type::RButtonUp:
        routeMainWindowMouse(app, message);
        return notHandled;
    default:
        // The second press of a double click among them: it neither paints nor picks.
        return notHandled;
    }
}

// The lambda keeps a reference to app, so app must outlive the window; a missing template gives
// noWindow.
platform::WindowHandle createMainWindow(Application& app)
{
    const platform::DialogTemplate* dialog = resources::dialogTemplate(resources::mainDialogId);
    if (dialog == nullptr) {
        return platform::noWindow;
    }
    return app.platform.createDialog(
        *dialog, platform::noWindow,
        [&app](platform::WindowHandle window, const Message& message) {
            return mainWindowProcedure(app, window, message);
        },
        0);
}

} // namespace tess
