#pragma once

namespace tess {

struct Application;

enum class EditorTransform { Clear, Flip, Mirror, ShiftUp, ShiftDown, ShiftLeft, ShiftRight };

// Applies a transform to the editor and shows the result. Needs no file and never touches it.
void transformEditor(Application& app, EditorTransform transform);

// The editor's picture and the clipboard (through the clipboard file).
void cutCommand(Application& app);
void copyCommand(Application& app);
void pasteCommand(Application& app);

// The editor's picture and BMP files chosen in a file dialog.
void importEditorCommand(Application& app);
void exportEditorCommand(Application& app);

} // namespace tess
