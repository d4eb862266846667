#include "app/help_commands.h"

#include "app/application.h"
#include "app/manual_location.h"
#ifndef _WIN32
#include "app/program_search.h"
#endif
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <string>
#include <vector>

namespace tess {

namespace {

using platform::Message;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::WindowHandle;

constexpr std::string_view helpCaption = "Help error:";
constexpr std::string_view homepageCaption = "Go to homepage error:";

void errorBox(Application& app, std::string_view text, std::string_view caption)
{
    app.platform.messageBox(app.process.mainWindow, text, caption, MessageButtons::Ok,
                            MessageIcon::Error);
}

std::string missingManualText(const ManualSearch& manual)
{
    if (manual.tried.size() == 1) {
        return "The manual was not found: " + manual.tried.front() + " does not exist.";
    }
    std::string text = "The manual was not found: ";
    for (std::size_t i = 0; i < manual.tried.size(); ++i) {
        text += i == 0 ? "neither " : " nor ";
        text += manual.tried[i];
    }
    return text + " exists.";
}

#ifndef _WIN32
// The folder a program was started from, for the box that says it could not start.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
#endif

// The About box's homepage: this program has no web site, so it is the manual. When the manual
// is missing its installed place is still shown.
std::string homepageAddress(Application& app)
{
    const ManualSearch manual = findManual(app.process.programDirectory.str());
    if (manual.found) {
        return fileUrl(*manual.found);
    }
    return fileUrl(manual.tried.back());
}

void openHomepage(Application& app)
{
    const ManualSearch manual = findManual(app.process.programDirectory.str());
    if (!manual.found) {
        errorBox(app, missingManualText(manual), homepageCaption);
        return;
    }
    const std::string browser = app.process.browserName.text();
    const std::string address = fileUrl(*manual.found);
    // Without a browser of the user's choice the address itself is opened: the system's default
    // browser shows it. A browser (or the desktop's opener) that starts and then fails says so
    // in the same box.
    const auto failed = [&app] {
        errorBox(app, "Error occurred while trying open web browser.", homepageCaption);
    };
    const platform::WindowHandle owner = app.process.mainWindow;
    const bool started = browser.empty()
                             ? app.platform.startWatchedProgram(owner, address, {}, failed)
                             : app.platform.startWatchedProgram(owner, browser, {address}, failed);
    if (!started) {
        failed();
    }
}

std::intptr_t aboutProcedure(Application& app, WindowHandle window, const Message& message)
{
    namespace C = resources::DialogControl;
    switch (message.type) {
    case Message::Type::InitDialog:
        app.platform.setFocus(window, 0);
        app.platform.setWindowText(window, "About Tessarine");
        app.platform.setControlText(window, C::edit, "");
        app.platform.setControlText(window, C::homepage, homepageAddress(app));
        return 1;
    case Message::Type::Command:
        if (message.id == C::ok || message.id == C::cancel) {
            app.platform.endDialog(window, 0);
            return 1;
        }
        if (message.id == C::homepage) {
            openHomepage(app); // the box stays open
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace

#ifdef _WIN32
void helpCommand(Application& app)
{
    // The shell opens the page in the user's default browser, as any HTML document.
    const ManualSearch manual = findManual(app.process.programDirectory.str());
    if (!manual.found) {
        errorBox(app, missingManualText(manual), helpCaption);
        return;
    }
    if (!app.platform.startProgram(*manual.found, {})) {
        errorBox(app,
                 *manual.found +
                     " could not be opened.  A web browser is required for HTML help to function.",
                 helpCaption);
    }
}
#else
void helpCommand(Application& app)
{
    // The desktop's opener shows the HTML manual in the user's browser.
    const ProgramSearch opener = findProgram(helpOpener);
    if (!opener.found) {
        errorBox(app,
                 std::string(helpOpener) + " was not found in " + opener.searched + ".  " +
                     std::string(helpOpener) + " is required for HTML help to function.",
                 helpCaption);
        return;
    }
    const ManualSearch manual = findManual(app.process.programDirectory.str());
    if (!manual.found) {
        errorBox(app, missingManualText(manual), helpCaption);
        return;
    }
    // The opener starts at once and finds a browser afterwards; when it finds none it ends with
    // an error, and the box names the manual so that the user can open it by hand.
    const std::string shown = *manual.found;
    const auto openerFailed = [&app, shown] {
        errorBox(app,
                 std::string(helpOpener) +
                     " could not open the manual.  Open this file in a web browser to read it:\n" +
                     shown,
                 helpCaption);
    };
    if (!app.platform.startWatchedProgram(app.process.mainWindow, *opener.found, {*manual.found},
                                          openerFailed)) {
        errorBox(app,
                 std::string(helpOpener) + " could not be started from " + folderOf(*opener.found) +
                     ".  " + std::string(helpOpener) + " is required for HTML help to function.",
                 helpCaption);
    }
}
#endif

void aboutCommand(Application& app)
{
    const platform::DialogTemplate* dialog = resources::dialogTemplate(resources::aboutDialogId);
    if (dialog == nullptr) {
        return;
    }
    app.platform.runModalDialog(
        *dialog, app.process.mainWindow,
        [&app](WindowHandle window, const Message& message) {
            return aboutProcedure(app, window, message);
        },
        0);
}

} // namespace tess
