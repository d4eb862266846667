#include "surfaces/editor_mouse.h"

namespace tess {

namespace {

using Type = platform::Message::Type;

// Paints the editor cell under the point, if any; true when one was hit.
bool paintCellAt(EditorSurfaces& s, int x, int y, Colour colour)
{
    if (s.editor == nullptr) {
        return false;
    }
    const Tile::CellPosition hit = s.editor->cellAt(x, y);
    if (hit.row < 0 || hit.column < 0) {
        return false;
    }
    s.editor->setCellAndDraw(s.target, hit.row, hit.column, colour);
    return true;
}

// A press beside the editor: the swatch under it becomes the button's colour. 0 means that no
// swatch was hit, so a swatch of the colour 0 cannot be picked.
Colour pickedColour(const EditorSurfaces& s, int x, int y, Colour current)
{
    const Colour picked = s.panel != nullptr ? s.panel->swatchAt(x, y) : 0;
    return picked != 0 ? picked : current;
}

} // namespace

MouseRouting routeEditorMouse(EditorSurfaces s, const platform::Message& message)
{
    PaintingState& p = s.painting;
    const int x = message.x;
    const int y = message.y;
    switch (message.type) {
    case Type::LButtonDown:
        if (paintCellAt(s, x, y, p.leftColour)) {
            p.leftDragging = true;
            return MouseRouting::Done;
        }
        p.leftColour = pickedColour(s, x, y, p.leftColour);
        if (s.panel != nullptr) {
            s.panel->setLeftColour(s.target, p.leftColour);
        }
        return MouseRouting::OfferToView;
    case Type::RButtonDown:
        if (paintCellAt(s, x, y, p.rightColour)) {
            p.rightDragging = true;
            return MouseRouting::Done;
        }
        p.rightColour = pickedColour(s, x, y, p.rightColour);
        if (s.panel != nullptr) {
            s.panel->setRightColour(s.target, p.rightColour);
        }
        return MouseRouting::Done;
    case Type::MouseMove:
        if (p.leftDragging) {
            paintCellAt(s, x, y, p.leftColour);
        } else if (p.rightDragging) {
            paintCellAt(s, x, y, p.rightColour);
        }
        return MouseRouting::Done;
    case Type::LButtonUp:
        // The window hears every release, also one outside it, so no drag outlives its button.
        p.leftDragging = false;
        return MouseRouting::Done;
    case Type::RButtonUp:
        p.rightDragging = false;
        return MouseRouting::Done;
    default:
        return MouseRouting::Done;
    }
}

} // namespace tess
