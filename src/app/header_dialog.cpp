#include "app/header_dialog.h"

#include "app/application.h"
#include "app/dialog_text.h"
#include "document/offset_mode.h"
#include "document/offset_text.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace tess {

namespace {

namespace D = resources::DialogControl;
using platform::Message;

constexpr const char* goToCaption = "Go to error:";

std::intptr_t headerProcedure(Application& app, DialogText& text, platform::WindowHandle dialog,
                              const Message& message)
{
    platform::Platform& p = app.platform;
    if (message.type == Message::Type::InitDialog) {
        p.checkButton(dialog, D::first, true);
        if (!text.allocate(p.controlTextLimit(dialog, D::edit))) {
            p.messageBox(dialog, "Could not allocate Header buffer.",
                         "Header selection to error:", platform::MessageButtons::Ok,
                         platform::MessageIcon::Error);
            // Nothing can be read without the buffer: the dialog ends as if cancelled.
            p.endDialog(dialog, 0);
            return 0;
        }
        p.setFocus(dialog, D::first);
        return 0;
    }
    // Escape and the close box send Cancel, which is not handled: only OK ends the dialog.
    if (message.type != Message::Type::Command || message.id != D::ok) {
        return 0;
    }
    Document& d = app.document;
    if (p.isButtonChecked(dialog, D::first)) {
        // The copier header's usual size, whatever the offset mode's header size is.
        d.baseOffset = 512;
        p.endDialog(dialog, 1);
        return 1;
    }
    text.read(p, dialog, D::edit);
    std::int64_t number = 0;
    if (!readOffsetText(text.view(), 0, number)) {
        p.messageBox(dialog, "Offset is not recognized.", goToCaption, platform::MessageButtons::Ok,
                     platform::MessageIcon::Error);
        return 0;
    }
    const std::int64_t offset = addressToOffsetWide(d, number);
    if (offset < 0 || offset > fileSize(d)) {
        p.messageBox(dialog, "Invalid offset.", goToCaption, platform::MessageButtons::Ok,
                     platform::MessageIcon::Error);
        return 1;
    }
    d.baseOffset = static_cast<std::int32_t>(offset);
    p.endDialog(dialog, 1);
    return 1;
}

} // namespace

int runHeaderLengthDialog(Application& app)
{
    const platform::DialogTemplate* dialog =
        resources::dialogTemplate(resources::headerLengthDialogId);
    if (dialog == nullptr) {
        return 0;
    }
    // The typed text lives while the dialog does.
    DialogText text;
    return app.platform.runModalDialog(
        *dialog, app.main.window,
        [&app, &text](platform::WindowHandle window, const Message& message) {
            return headerProcedure(app, text, window, message);
        },
        0);
}

} // namespace tess
