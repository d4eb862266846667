/*
 * Records the changes of each user action to the file's bytes, the editor's picture and the canvas
 * slots, and draws them as they happen. An EditStep collects ByteChange and PictureChange entries,
 * and its commit (usually run by its destructor) hands them to the history as one ActionStep,
 * which replays them backwards or forwards. The application's fileVersions give each step that
 * changes bytes a fresh number. The title's modified mark comes from comparing the current number
 * with the saved one.
 */
#include "app/edit_step.h"

#include "app/application.h"
#include "app/canvas_commands.h"
#include "app/current_format.h"
#include "app/file_commands.h"
#include "app/main_window.h"
#include "tiles/codec.h"

#include <algorithm>
#include <cstring>

namespace tess {

namespace {

// The title carries a "*" before it while the buffer differs from the file on disk, as Windows
// programs show unsaved work; it is written again only when that changes.
void syncModified(Application& app)
{
    Document& d = app.document;
    // Example: saved is 4; a byte edit makes current 5, so the title gains its mark; undoing sets
    // current back to 4 and the mark goes.
    const bool modified = app.fileVersions.current != app.fileVersions.saved;
    if (modified == d.fileModified) {
        return;
    }
    d.fileModified = modified;
    if (d.fileLoaded && app.main.window != platform::noWindow) {
        const BString title = windowTitleFor(d.currentFileName);
        app.platform.setWindowText(app.main.window, modified ? "*" + title : title);
    }
}

// The view's tiles over bytes [offset, offset + length) are decoded again and drawn.
void redrawViewBytes(Application& app, std::int32_t offset, std::int32_t length)
{
    if (!app.document.fileLoaded || !app.canDraw()) {
        return;
    }
    // Computed in 64 bits so offset plus length cannot overflow. The overlap test is half-open:
    // bytes 32..48 touch a tile at 40..72 but not one starting at 48.
    const std::int64_t end = std::int64_t{offset} + length;
    const PixelFormat& format = currentFormat(app);
    const TileView& view = app.main.view;
    bool frameCovered = false;
    for (Tile* tile : view.grid().cells()) {
        if (tile != nullptr && tile->startOffset < end && offset < tile->endOffset) {
            decodeTile(*tile, tile->startOffset, format, app.document);
            tile->draw(app.mainTarget());
            frameCovered = frameCovered || view.coversFrame(*tile);
        }
    }
    // A neighbour of the selected tile drawn alone paints over the frame's strip on its side.
    if (frameCovered) {
        view.redrawFrame(app.mainTarget());
    }
}

Tile* canvasSlot(Application& app, std::int32_t slot)
{
    const auto& slots = app.canvas.grid.grid().cells();
    // Null while the canvas is hidden or for a slot outside the grid; the non-negative check runs
    // first, so the unsigned size comparison never sees a negative slot.
    return app.canvas.canvasShown && slot >= 0 && slot < slots.size() ? slots[slot] : nullptr;
}

// A step of the history: the changes of one action, put back or made again.
class ActionStep : public UndoCommand {
  public:
    ActionStep(Application& app, EditStep::Changes changes, std::uint64_t versionBefore,
               std::uint64_t versionAfter)
        : app_(app), changes_(std::move(changes)), versionBefore_(versionBefore),
          versionAfter_(versionAfter)
    {
    }
    void undo() override { apply(true); }
    void redo() override { apply(false); }
    std::size_t memoryBytes() const override { return changes_.memoryBytes(); }

  private:
    void apply(bool undoing)
    {
        Document& d = app_.document;
        const std::size_t count = changes_.bytes.size();
        for (std::size_t k = 0; k < count; ++k) {
            // Undone last first, so overlapping writes come back in order.
            const EditStep::ByteChange& change = changes_.bytes[undoing ? count - 1 - k : k];
            const std::vector<std::uint8_t>& bytes = undoing ? change.before : change.after;
            // A change that no longer lies wholly inside the file is skipped rather than written
            // past its end.
            if (std::int64_t{change.offset} + std::int64_t(bytes.size()) <= fileSize(d)) {
                std::memcpy(d.rom.data() + change.offset, bytes.data(), bytes.size());
                redrawViewBytes(app_, change.offset, static_cast<std::int32_t>(bytes.size()));
            }
        }
        bool canvasChanged = false;
        for (const EditStep::PictureChange& change : changes_.pictures) {
            const Picture& picture = undoing ? change.before : change.after;
            if (change.slot < 0) {
                // An editor made again at another tile size keeps its own picture.
                if (app_.main.editor && app_.main.editor->setPicture(picture)) {
                    drawEditor(app_);
                }
            } else if (Tile* slot = canvasSlot(app_, change.slot)) {
                // setPicture comes before the ||, so every slot is set even after canvasChanged
                // has become true.
                canvasChanged = slot->setPicture(picture) || canvasChanged;
            }
        }
        // The canvas grid is redrawn once, after all its slots have been set.
        if (canvasChanged) {
            redrawLayoutCanvas(app_);
        }
        // Restoring the step's own version numbers lets syncModified tell when undo or redo
        // returns to the saved state.
        app_.fileVersions.current = undoing ? versionBefore_ : versionAfter_;
    }

    Application& app_;
    EditStep::Changes changes_;
    std::uint64_t versionBefore_;
    std::uint64_t versionAfter_;
};

} // namespace

std::size_t EditStep::Changes::memoryBytes() const
{
    // An estimate of what the step holds: the sizes of the records plus the bytes of every kept
    // vector and picture.
    std::size_t total = sizeof(*this);
    for (const ByteChange& change : bytes) {
        total += sizeof change + change.before.size() + change.after.size();
    }
    for (const PictureChange& change : pictures) {
        total += sizeof change + change.before.byteSize() + change.after.byteSize();
    }
    return total;
}

bool EditStep::writeTile(std::int32_t offset, const Picture& picture)
{
    Document& d = app_.document;
    const TileLayout* layout =
        tileLayoutFor(picture.rows(), picture.columns(), currentFormat(app_));
    if (layout == nullptr || !tileInFile(*layout, offset, d)) {
        return false;
    }
    std::optional<std::vector<std::uint8_t>> bytes = encodePicture(picture, *layout);
    if (!bytes) {
        return false;
    }
    // Writing the bytes a tile already has is still an edit the user made: it is a step, and
    // the file counts as changed until it is undone or saved.
    std::uint8_t* target = d.rom.data() + offset;
    // The old bytes are copied out before the memcpy below overwrites them.
    ByteChange change{offset, std::vector<std::uint8_t>(target, target + bytes->size()), *bytes};
    std::memcpy(target, bytes->data(), bytes->size());
    changes_.bytes.push_back(std::move(change));
    redrawViewBytes(app_, offset, layout->bytes);
    return true;
}

EditStep::PictureChange& EditStep::pictureChange(std::int32_t slot, const Picture& before)
{
    // A slot already changed in this step keeps its first before picture, so a whole paint stroke
    // becomes one change.
    for (PictureChange& change : changes_.pictures) {
        if (change.slot == slot) {
            return change;
        }
    }
    // The entry starts with after equal to before; if the caller's setPicture then fails, it stays
    // equal and commit drops it.
    changes_.pictures.push_back(PictureChange{slot, before, before});
    return changes_.pictures.back();
}

bool EditStep::setEditorPicture(const Picture& picture)
{
    Tile* editor = app_.main.editor.get();
    if (editor == nullptr) {
        return false;
    }
    PictureChange& change = pictureChange(-1, editor->picture());
    if (!editor->setPicture(picture)) {
        return false;
    }
    change.after = picture;
    drawEditor(app_);
    return true;
}

void EditStep::paintEditorPixel(std::int32_t row, std::int32_t column, std::uint8_t index)
{
    Tile* editor = app_.main.editor.get();
    if (editor == nullptr || !editor->contains(row, column) || !app_.canDraw()) {
        return;
    }
    PictureChange& change = pictureChange(-1, editor->picture());
    editor->setIndexAndDraw(app_.mainTarget(), row, column, index);
    // The recorded after picture follows the editor pixel by pixel instead of being copied whole.
    change.after.set(row, column, index);
}

bool EditStep::setCanvasPicture(std::int32_t slot, const Picture& picture)
{
    Tile* tile = canvasSlot(app_, slot);
    if (tile == nullptr) {
        return false;
    }
    PictureChange& change = pictureChange(slot, tile->picture());
    if (!tile->setPicture(picture)) {
        return false;
    }
    change.after = picture;
    return true;
}

void EditStep::commit()
{
    std::erase_if(changes_.pictures,
                  [](const PictureChange& change) { return change.before == change.after; });
    if (changes_.bytes.empty() && changes_.pictures.empty()) {
        return;
    }
    FileVersions& versions = app_.fileVersions;
    const std::uint64_t before = versions.current;
    // Only byte changes get a new version; a step that touched pictures alone leaves the file's
    // modified state as it was.
    if (!changes_.bytes.empty()) {
        versions.current = versions.next++;
    }
    app_.history.add(
        std::make_unique<ActionStep>(app_, std::move(changes_), before, versions.current));
    // The moved-from changes are emptied, so a later commit, including the destructor's, adds no
    // second step.
    changes_ = Changes{};
    syncModified(app_);
}

void undoCommand(Application& app)
{
    // syncModified runs only when the history actually moved a step.
    if (app.history.undo()) {
        syncModified(app);
    }
}

void redoCommand(Application& app)
{
    if (app.history.redo()) {
        syncModified(app);
    }
}

void resetEditorPicture(Application& app, const Picture& picture)
{
    if (app.main.editor) {
        app.main.editor->setPicture(picture);
    }
}

void startNewHistory(Application& app)
{
    app.history.clear();
    // A fresh number differs from every version that earlier steps recorded, and saved is set to
    // match it, so the buffer starts out unmodified.
    app.fileVersions.current = app.fileVersions.next++;
    app.fileVersions.saved = app.fileVersions.current;
    syncModified(app);
}

void markSaved(Application& app)
{
    app.fileVersions.saved = app.fileVersions.current;
    syncModified(app);
}

} // namespace tess
