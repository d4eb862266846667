#include "surfaces/editor_mouse.h"

namespace tess {

namespace {

using Type = platform::Message::Type;

// The editor cell under the point to paint with `index`, if any.
MouseOutcome paintAt(const EditorSurfaces& s, int x, int y, std::uint8_t index)
{
    MouseOutcome outcome;
    if (s.editor == nullptr) {
        return outcome;
    }
    const Tile::CellPosition hit = s.editor->cellAt(x, y);
    if (hit.row < 0 || hit.column < 0) {
        return outcome;
    }
    outcome.paint = true;
    outcome.cell = hit;
    outcome.index = index;
    return outcome;
}

// A press beside the editor: the swatch under it becomes the button's index; no swatch keeps the
// current one.
std::uint8_t pickedIndex(const EditorSurfaces& s, int x, int y, std::uint8_t current)
{
    const int picked = s.panel != nullptr ? s.panel->swatchAt(x, y) : -1;
    return picked >= 0 ? static_cast<std::uint8_t>(picked) : current;
}

} // namespace

MouseOutcome routeEditorMouse(EditorSurfaces s, const platform::Message& message)
{
    PaintingState& p = s.painting;
    const int x = message.x;
    const int y = message.y;
    switch (message.type) {
    case Type::LButtonDown: {
        MouseOutcome outcome = paintAt(s, x, y, p.leftIndex);
        if (outcome.paint) {
            p.leftDragging = true;
            return outcome;
        }
        p.leftIndex = pickedIndex(s, x, y, p.leftIndex);
        if (s.panel != nullptr) {
            s.panel->showLeftIndex(s.target, p.leftIndex);
        }
        outcome.routing = MouseOutcome::Routing::OfferToView;
        return outcome;
    }
    case Type::RButtonDown: {
        MouseOutcome outcome = paintAt(s, x, y, p.rightIndex);
        if (outcome.paint) {
            p.rightDragging = true;
            return outcome;
        }
        p.rightIndex = pickedIndex(s, x, y, p.rightIndex);
        if (s.panel != nullptr) {
            s.panel->showRightIndex(s.target, p.rightIndex);
        }
        return outcome;
    }
    case Type::MouseMove:
        if (p.leftDragging) {
            return paintAt(s, x, y, p.leftIndex);
        }
        if (p.rightDragging) {
            return paintAt(s, x, y, p.rightIndex);
        }
        return {};
    case Type::LButtonUp:
        // The window hears every release, also one outside it, so no drag outlives its button.
        p.leftDragging = false;
        return {};
    case Type::RButtonUp:
        p.rightDragging = false;
        return {};
    default:
        return {};
    }
}

} // namespace tess
