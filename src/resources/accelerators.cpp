/*
 * Builds the main window's keyboard shortcut table once and hands it out by id. Each entry pairs a
 * virtual key and the modifier bits that must be held with the Command it sends, and the table is
 * built on the first call and kept for the rest of the run.
 */
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace tess::resources {

using platform::AcceleratorTable;

namespace {

AcceleratorTable mainAccelerators()
{
    namespace C = Command;
    namespace K = platform::VirtualKey;
    // Modifiers are or'ed bits, so Ctrl+Shift+Z is a separate entry from Ctrl+Z; none means the
    // key with no modifier held. Letters and digits are given as their upper-case characters.
    constexpr unsigned none = platform::KeyModifier::None;
    constexpr unsigned shift = platform::KeyModifier::Shift;
    constexpr unsigned ctrl = platform::KeyModifier::Control;
    constexpr unsigned alt = platform::KeyModifier::Alt;
    AcceleratorTable table;
    table.id = acceleratorTableId;
    // Several entries may share a command (redo, zoomIn, zoomOut), but each key and modifier pair
    // appears only once. For example, Ctrl+Z undoes while Ctrl+Shift+Z redoes, and Ctrl+X cuts
    // while Ctrl+Shift+X closes.
    table.entries = {
        {'O', ctrl, C::open},
        {'R', ctrl | shift, C::revert},
        {'X', ctrl | shift, C::close},
        {'S', ctrl, C::save},
        {'J', ctrl | shift, C::saveAs},
        {K::F4, alt, C::exit},
        {'Z', ctrl, C::undo},
        {'Y', ctrl, C::redo},
        {'Z', ctrl | shift, C::redo},
        {'X', ctrl, C::cut},
        {'C', ctrl, C::copy},
        {'V', ctrl, C::paste},
        {K::Delete, none, C::clear},
        {K::Right, shift, C::extract},
        {K::Left, shift, C::insert},
        {K::Right, ctrl, C::extractToCanvas},
        {K::Left, ctrl, C::insertFromCanvas},
        {'G', ctrl, C::jump},
        {'F', ctrl, C::flip},
        {'M', ctrl, C::mirror},
        {K::Up, ctrl | shift, C::shiftUp},
        {K::Down, ctrl | shift, C::shiftDown},
        {K::Right, ctrl | shift, C::shiftRight},
        {K::Left, ctrl | shift, C::shiftLeft},
        {'Y', shift, C::offsetMode},
        {K::F6, none, C::toggleCanvas},
        {K::F7, none, C::togglePalette},
        {'L', ctrl, C::loadPalette},
        {K::Left, none, C::keyCursorLeft},
        {K::Right, none, C::keyCursorRight},
        {K::Up, none, C::keyCursorUp},
        {K::Down, none, C::keyCursorDown},
        {K::PageUp, none, C::keyPageUp},
        {K::PageDown, none, C::keyPageDown},
        {K::F1, none, C::help},
        // Ctrl++ is typed with Shift on most keyboards, and Ctrl+= without; both zoom in, as the
        // keypad's + does.
        {K::OemPlus, ctrl, C::zoomIn},
        {K::OemPlus, ctrl | shift, C::zoomIn},
        {K::Add, ctrl, C::zoomIn},
        {K::OemMinus, ctrl, C::zoomOut},
        {K::Subtract, ctrl, C::zoomOut},
        {'0', ctrl, C::actualSize},
        {K::Home, ctrl, C::viewHome},
        {K::End, ctrl, C::viewEnd},
    };
    return table;
}

} // namespace

const AcceleratorTable* acceleratorTable(int id)
{
    // Built on the first call and kept for the run, so the returned pointer stays valid. Any id
    // other than acceleratorTableId gives null.
    static const AcceleratorTable table = mainAccelerators();
    return id == table.id ? &table : nullptr;
}

} // namespace tess::resources
