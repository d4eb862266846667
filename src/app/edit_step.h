#pragma once

#include "tiles/picture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tess {

struct Application;

// One user action being made: every change to the file's bytes, the editor's picture and the
// canvas's pictures goes through one of these, which draws what changed and, once the action is
// over, keeps it as one step of the undo history. An action that wrote nothing into the file and
// left every picture as it was leaves no step.
class EditStep {
  public:
    explicit EditStep(Application& app) : app_(app) {}
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;
    ~EditStep() { commit(); }

    // The one place the file's bytes change: the picture stored as the tile at `offset` in the
    // current format and tile size (index bits above the format's depth dropped), and the view's
    // tiles over those bytes decoded again and drawn. False, nothing written, when the picture
    // has no layout in the format or the tile would not lie wholly inside the file.
    bool writeTile(std::int32_t offset, const Picture& picture);
    // The one place the editor's picture changes; it is drawn. False for a picture of another
    // shape than the editor, or without an editor.
    bool setEditorPicture(const Picture& picture);
    // One pixel of a paint stroke, drawn alone.
    void paintEditorPixel(std::int32_t row, std::int32_t column, std::uint8_t index);
    // A canvas slot's picture (slot k row-major); not drawn: the canvas commands draw the whole
    // grid after their changes.
    bool setCanvasPicture(std::int32_t slot, const Picture& picture);

    // Ends the action: what it changed becomes one step of the history. Done by the destructor.
    void commit();

    // Everything one step changed: what is kept to undo and redo it.
    struct ByteChange {
        std::int32_t offset = 0;
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
    };
    struct PictureChange {
        std::int32_t slot = -1; // -1: the editor; a canvas slot otherwise
        Picture before;
        Picture after;
    };
    struct Changes {
        std::vector<ByteChange> bytes;
        std::vector<PictureChange> pictures;
        std::size_t memoryBytes() const;
    };

  private:
    PictureChange& pictureChange(std::int32_t slot, const Picture& before);

    Application& app_;
    Changes changes_;
};

// Undo and redo of the last step (the Edit menu's items and their keys); nothing happens when
// there is nothing to undo or redo.
void undoCommand(Application& app);
void redoCommand(Application& app);

// The editor's picture replaced outside the history, when the editor itself is made again (a
// format or tile-size change); not drawn.
void resetEditorPicture(Application& app, const Picture& picture);

// The history starts again (a file opened, closed or read again) and the state now counts as
// saved.
void startNewHistory(Application& app);
// The buffer now equals the file on disk: the state now counts as saved.
void markSaved(Application& app);

} // namespace tess
