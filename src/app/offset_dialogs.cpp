/*
 * Runs the "Jump to" and "Offset Mode" dialogs and turns typed offset text into a file offset.
 * runDialog loads a dialog template and runs it modally, with a lambda that passes each message on
 * to the matching procedure along with the Application. The jump text is kept in app.main.jumpText
 * between runs. jumpCommand hands that text to typedOffsetTarget, then refills, redraws and
 * rescrolls the tile view around the target. typedOffsetTarget also serves the "Palette from File"
 * command, which reads its offset the same way.
 */
#include "app/application.h"
#include "app/current_format.h"
#include "app/main_window.h"
#include "app/view_commands.h"
#include "document/offset_mode.h"
#include "document/offset_text.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

namespace tess {

namespace {

namespace D = resources::DialogControl;
namespace B = resources::MainControl;
using platform::Message;
using platform::MessageButtons;
using platform::MessageIcon;

constexpr const char* goToCaption = "Go to error:";

void goToError(Application& app, const char* text)
{
    app.platform.messageBox(app.main.window, text, goToCaption, MessageButtons::Ok,
                            MessageIcon::Error);
}

// A missing template returns 0, the same as a cancel, so callers simply stop.
int runDialog(Application& app, int templateId,
              std::function<std::intptr_t(platform::WindowHandle, const Message&)> procedure)
{
    const platform::DialogTemplate* dialog = resources::dialogTemplate(templateId);
    if (dialog == nullptr) {
        return 0;
    }
    return app.platform.runModalDialog(*dialog, app.main.window, std::move(procedure), 0);
}

// The "Jump to" dialog: shows the last jump typed, and ends with the length of the new one.
std::intptr_t jumpProcedure(Application& app, platform::WindowHandle dialog, const Message& message)
{
    platform::Platform& p = app.platform;
    DialogText& text = app.main.jumpText;
    switch (message.type) {
    case Message::Type::InitDialog:
        // On the first run the buffer is sized to the edit control's limit and the field starts
        // empty. On later runs the previous text is shown again.
        if (!text.allocated()) {
            if (!text.allocate(p.controlTextLimit(dialog, D::edit))) {
                p.messageBox(dialog, "Could not allocate Goto buffer.", goToCaption,
                             MessageButtons::Ok, MessageIcon::Error);
                // Nothing can be read without the buffer: the dialog ends as if cancelled.
                p.endDialog(dialog, 0);
                return 0;
            }
        } else {
            p.setControlText(dialog, D::edit, text.view());
        }
        p.setFocus(dialog, 0);
        return 0;
    case Message::Type::Command:
        if (message.id == D::ok) {
            text.read(p, dialog, D::edit);
            // The dialog's result is the text's length, so OK with an empty field returns 0 and
            // jumpCommand treats it as a cancel.
            p.endDialog(dialog, static_cast<int>(text.view().size()));
            // Returning 1 marks the command as handled.
            return 1;
        }
        if (message.id == D::cancel) {
            p.endDialog(dialog, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

std::intptr_t offsetModeProcedure(Application& app, platform::WindowHandle dialog,
                                  const Message& message)
{
    platform::Platform& p = app.platform;
    Document& d = app.document;
    switch (message.type) {
    case Message::Type::InitDialog: {
        // StandardHex checks the first button, LoRom the second, and any other mode the hiRom
        // button.
        const int checked = d.offsetMode == OffsetMode::StandardHex ? D::first
                            : d.offsetMode == OffsetMode::LoRom     ? D::second
                                                                    : D::hiRom;
        p.checkButton(dialog, checked, true);
        p.setControlText(dialog, D::edit, std::to_string(d.snesHeaderSize));
        p.setFocus(dialog, 0);
        return 0;
    }
    case Message::Type::Command:
        if (message.id == D::ok) {
            // The reverse of the mapping above: with neither of the first two buttons checked, the
            // mode is HiRom.
            d.offsetMode = p.isButtonChecked(dialog, D::first)    ? OffsetMode::StandardHex
                           : p.isButtonChecked(dialog, D::second) ? OffsetMode::LoRom
                                                                  : OffsetMode::HiRom;
            std::string typed = p.controlText(dialog, D::edit);
            const int limit = p.controlTextLimit(dialog, D::edit);
            // A negative limit leaves the text at its full length.
            if (limit >= 0 && typed.size() > static_cast<std::size_t>(limit)) {
                typed.resize(static_cast<std::size_t>(limit));
            }
            // Read as atoi reads it (no digits: 0), held to the 32 bits the size has.
            const long long size = std::strtoll(typed.c_str(), nullptr, 10);
            d.snesHeaderSize = static_cast<std::int32_t>(
                size > INT_MAX ? INT_MAX : (size < INT_MIN ? INT_MIN : size));
            p.endDialog(dialog, 1);
            return 1;
        }
        if (message.id == D::cancel) {
            p.endDialog(dialog, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace

std::optional<std::int64_t> typedOffsetTarget(Application& app, std::string_view text,
                                              const char*& error)
{
    const Document& d = app.document;
    // A leading '+' or '-' makes the offset relative, and the sign is removed before the number is
    // read.
    const bool relative = !text.empty() && (text.front() == '+' || text.front() == '-');
    const bool backwards = relative && text.front() == '-';
    if (relative) {
        text.remove_prefix(1);
    }
    // In the modes that have banks, bank and address apart as a debugger prints them; any other
    // text is read as before.
    const bool banked = d.offsetMode == OffsetMode::LoRom || d.offsetMode == OffsetMode::HiRom;
    // Only absolute text in LoRom or HiRom mode is tried as bank and address. Relative text always
    // goes through parseOffsetText.
    const std::optional<BankAddress> where =
        banked && !relative ? parseBankAddress(text) : std::nullopt;
    if (where) {
        const std::optional<std::int64_t> target =
            bankAddressToOffset(d.offsetMode, d.snesHeaderSize, *where);
        // An offset equal to the file size is accepted: it names the position just past the last
        // byte.
        if (!target || *target < 0 || *target > fileSize(d)) {
            error = "Invalid offset.";
            return std::nullopt;
        }
        return target;
    }
    const ParsedOffset parsed = parseOffsetText(text);
    // A sign alone (or nothing but blanks) names no number.
    if (parsed.reading != OffsetReading::Number) {
        error = "Offset is not recognized.";
        return std::nullopt;
    }
    std::int64_t target = 0;
    if (relative) {
        // Counted from the selected tile, or from the view's base when its slot is empty.
        const Tile* tile = app.main.view.selectedTile();
        const std::int64_t from = tile != nullptr ? tile->startOffset : d.baseOffset;
        // From a tile starting at 512, "+" with a number of 64 gives 576. A result below 0 is
        // rejected below.
        target = backwards ? from - parsed.number : from + parsed.number;
    } else {
        // An absolute number is mapped through the current offset mode, like an address shown in
        // the status line.
        target = addressToOffsetWide(d, parsed.number);
    }
    if (target < 0 || target > fileSize(d)) {
        error = "Invalid offset.";
        return std::nullopt;
    }
    return target;
}

void jumpCommand(Application& app)
{
    platform::Platform& p = app.platform;
    MainWindowState& m = app.main;
    Document& d = app.document;
    if (!d.fileLoaded) {
        p.messageBox(m.window, "No File is loaded.", "Notice:", MessageButtons::Ok,
                     MessageIcon::Information);
        return;
    }
    // Cancel, an empty entry, or a window that cannot draw all end the command with nothing moved.
    if (runDialog(app, resources::jumpDialogId,
                  [&app](platform::WindowHandle dialog, const Message& message) {
                      return jumpProcedure(app, dialog, message);
                  }) == 0 ||
        !app.canDraw()) {
        return;
    }
    const ViewSource source = viewSource(app);
    const char* error = nullptr;
    const std::optional<std::int64_t> found = typedOffsetTarget(app, m.jumpText.view(), error);
    if (!found) {
        goToError(app, error);
        return;
    }
    const std::int64_t target = *found;
    const auto t = static_cast<std::int32_t>(target);
    Selection moved = m.view.selected;
    // pageStartFor gives the first offset of the page that holds the target and moves the
    // selection onto the target. It works on a copy, which is stored back on the next line.
    const std::int32_t start = pageStartFor(t, source.tileBytes(), m.view.shape(), d, moved);
    m.view.selected = moved;
    m.view.fill(start, source);
    // The scroll range is recomputed for the current tile size and view shape before the position
    // is set below.
    p.scrollSetRange(m.window, B::scrollBar, 0,
                     scrollRangeMax(source.tileBytes(), m.view.shape(), d));
    p.redrawWindow(m.window);
    // Redraws the editor, the palette panel and the view before highlighting, so the highlight is
    // drawn over fresh contents.
    drawEditor(app);
    drawPalettePanel(app);
    m.view.draw(app.mainTarget());
    m.view.previous = {0, 0};
    const Selection slot = m.view.selected;
    m.view.highlight(slot, m.view.neighbourFlags(slot.row, slot.column), app.mainTarget(),
                     statusLine(app), d);
    // A target in the last, incomplete tile or at the very end selects an empty slot: the
    // position then comes from the target itself.
    const Tile* tile = m.view.selectedTile();
    p.scrollSetPosition(m.window, B::scrollBar,
                        scrollPositionFor(tile != nullptr ? tile->startOffset : t,
                                          source.tileBytes(), m.view.shape(), d),
                        true);
}

void offsetModeCommand(Application& app)
{
    // Only OK ends the dialog with 1, so only then is the new mode redrawn.
    if (runDialog(app, resources::offsetModeDialogId,
                  [&app](platform::WindowHandle dialog, const Message& message) {
                      return offsetModeProcedure(app, dialog, message);
                  }) == 0) {
        return;
    }
    MainWindowState& m = app.main;
    // The dialog stores the mode even with no file open. Only the redraw needs a file.
    if (app.document.fileLoaded && app.canDraw()) {
        // The status line shows the selected tile in the new mode.
        const Selection slot = m.view.selected;
        m.view.highlight(slot, m.view.neighbourFlags(slot.row, slot.column), app.mainTarget(),
                         statusLine(app), app.document);
    }
}

} // namespace tess
