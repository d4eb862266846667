#include "app/editor_commands.h"

#include "app/application.h"
#include "app/current_format.h"
#include "app/main_window.h"
#include "exchange/bmp_commands.h"
#include "exchange/clipboard.h"

namespace tess {

namespace {

ExchangeContext exchangeContext(Application& app)
{
    return {app.platform, app.palette, app.main.window, *app.main.mainDc};
}

} // namespace

void transformEditor(Application& app, EditorTransform transform)
{
    Tile* editor = app.main.editor.get();
    if (editor == nullptr || !app.canDraw()) {
        return;
    }
    switch (transform) {
    case EditorTransform::Clear:
        // Draws each cell as it clears it.
        editor->clear(app.mainTarget(), app.palette);
        return;
    case EditorTransform::Flip:
        editor->flip();
        break;
    case EditorTransform::Mirror:
        editor->mirror();
        break;
    case EditorTransform::ShiftUp:
        editor->shiftUp();
        break;
    case EditorTransform::ShiftDown:
        editor->shiftDown();
        break;
    case EditorTransform::ShiftLeft:
        editor->shiftLeft();
        break;
    case EditorTransform::ShiftRight:
        editor->shiftRight();
        break;
    }
    drawEditor(app);
}

void cutCommand(Application& app)
{
    if (app.main.editor && app.canDraw()) {
        ExchangeContext context = exchangeContext(app);
        cutToClipboard(context, *app.main.editor);
    }
}

void copyCommand(Application& app)
{
    if (app.main.editor && app.canDraw()) {
        ExchangeContext context = exchangeContext(app);
        copyToClipboard(context, *app.main.editor);
    }
}

void pasteCommand(Application& app)
{
    if (app.main.editor && app.canDraw()) {
        ExchangeContext context = exchangeContext(app);
        // The paste redraws the editor itself.
        pasteFromClipboard(context, *app.main.editor, currentColourCount(app));
    }
}

void importEditorCommand(Application& app)
{
    if (app.main.editor && app.canDraw()) {
        ExchangeContext context = exchangeContext(app);
        importCommand(context, *app.main.editor, currentColourCount(app));
    }
}

void exportEditorCommand(Application& app)
{
    if (app.main.editor && app.canDraw()) {
        ExchangeContext context = exchangeContext(app);
        exportCommand(context, *app.main.editor);
    }
}

} // namespace tess
