/*
 * Carries out the editor's edit, clipboard and BMP commands. Each command first checks that an
 * editor exists and drawing is possible. It builds an ExchangeContext from the platform, the
 * palette and the main window for the exchange helpers. Any new picture goes through a temporary
 * EditStep, so the change is drawn and becomes one undo step.
 */
#include "app/editor_commands.h"

#include "app/application.h"
#include "app/current_format.h"
#include "app/edit_step.h"
#include "app/main_window.h"
#include "exchange/bmp_commands.h"
#include "exchange/clipboard.h"
#include "resources/resource_ids.h"

namespace tess {

namespace {

ExchangeContext exchangeContext(Application& app)
{
    return {app.platform, app.palette, app.main.window};
}

Picture transformed(const Picture& picture, EditorTransform transform)
{
    switch (transform) {
    case EditorTransform::Clear:
        // A new picture of the editor's shape replaces every pixel.
        return Picture(picture.rows(), picture.columns());
    case EditorTransform::Flip:
        return flipped(picture);
    case EditorTransform::Mirror:
        return mirrored(picture);
    case EditorTransform::ShiftUp:
        return shiftedUp(picture);
    case EditorTransform::ShiftDown:
        return shiftedDown(picture);
    case EditorTransform::ShiftLeft:
        return shiftedLeft(picture);
    case EditorTransform::ShiftRight:
        return shiftedRight(picture);
    }
    // A value outside the listed transforms leaves the picture unchanged.
    return picture;
}

bool editorReady(const Application& app)
{
    return app.main.editor && app.canDraw();
}

} // namespace

void transformEditor(Application& app, EditorTransform transform)
{
    if (!editorReady(app)) {
        return;
    }
    // The temporary EditStep is destroyed at the end of this statement, so the change is committed
    // at once.
    EditStep(app).setEditorPicture(transformed(app.main.editor->picture(), transform));
}

void cutCommand(Application& app)
{
    if (!editorReady(app)) {
        return;
    }
    ExchangeContext context = exchangeContext(app);
    // A failed copy leaves the picture as it was, so nothing is lost.
    const Picture& picture = app.main.editor->picture();
    if (copyToClipboard(context, picture, currentFormat(app).colourCount)) {
        // Cut is a copy followed by a blank picture of the same shape, committed as one step.
        EditStep(app).setEditorPicture(Picture(picture.rows(), picture.columns()));
    }
}

void copyCommand(Application& app)
{
    if (editorReady(app)) {
        ExchangeContext context = exchangeContext(app);
        copyToClipboard(context, app.main.editor->picture(), currentFormat(app).colourCount);
    }
}

void pasteCommand(Application& app)
{
    if (!editorReady(app)) {
        return;
    }
    ExchangeContext context = exchangeContext(app);
    const Tile& editor = *app.main.editor;
    // The paste asks for a picture with the editor's rows and columns; a result without a picture
    // leaves the editor untouched.
    const Pasted pasted = pasteFromClipboard(context, editor.rows(), editor.columns(),
                                             currentFormat(app).colourCount);
    if (!pasted.picture) {
        return;
    }
    EditStep(app).setEditorPicture(*pasted.picture);
    // Colours outside the palette are not refused; the status line says how much changed.
    if (const std::string note = mappedPixelsNote(pasted.mappedPixels); !note.empty()) {
        app.platform.setControlText(app.main.window, resources::MainControl::status, note);
    }
}

void importEditorCommand(Application& app)
{
    if (!editorReady(app)) {
        return;
    }
    ExchangeContext context = exchangeContext(app);
    const Tile& editor = *app.main.editor;
    if (std::optional<Picture> picture = importCommand(context, editor.rows(), editor.columns(),
                                                       currentFormat(app).colourCount)) {
        // Nothing changes when importCommand returns no picture.
        EditStep(app).setEditorPicture(*picture);
    }
}

void exportEditorCommand(Application& app)
{
    if (editorReady(app)) {
        ExchangeContext context = exchangeContext(app);
        // Export and copy only read the picture, so they make no EditStep.
        exportCommand(context, app.main.editor->picture(), currentFormat(app).colourCount);
    }
}

} // namespace tess
