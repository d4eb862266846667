#pragma once

#include "core/bstring.h"
#include "core/file_system.h" // fileExists, for the callers of the file commands
#include "document/document.h"

namespace tess {

namespace platform {
class Platform;
}

// What a save did: `result` is the command's documented answer (saveFileAs: 0 when the user
// cancelled, 1 otherwise; saveFile: always 1); `written` is true only when every byte reached the
// disk, so the caller knows whether the buffer may count as saved.
struct SaveResult {
    int result = 1;
    bool written = false;
};

// Whether a failed load shows its own box, or leaves telling the user to the caller.
enum class LoadErrors { Shown, Quiet };

// Replaces the buffer's contents with the whole file. A path that does not exist fails without a
// message; every other failure is reported (unless Quiet). On failure the buffer keeps its old
// contents, so it still matches `currentFileName`. Neither the name nor the modified flag changes.
bool loadFile(Document& document, platform::Platform& platform, const BString& path,
              LoadErrors errors = LoadErrors::Shown);

// The open command's prompt and dialog: 0 when nothing happened (the user kept unsaved changes or
// cancelled the dialog), 1 when the user picked a file, whether or not it loaded.
int openFileWithPrompt(Document& document, platform::Platform& platform);

// The same, telling also whether the chosen file was loaded (`result` 1 with `loaded` false: its
// load failed, with the message shown, and the buffer and name are as they were).
struct OpenResult {
    int result = 0;
    bool loaded = false;
};
OpenResult promptAndOpenFile(Document& document, platform::Platform& platform);

// Asks for a name and writes the buffer there; the chosen name becomes `currentFileName` only when
// the write succeeded.
SaveResult saveFileAs(Document& document, platform::Platform& platform);

// Writes the buffer to `currentFileName`.
SaveResult saveFile(Document& document, platform::Platform& platform);

} // namespace tess
