#pragma once

// In-memory dialog templates (DLGTEMPLATE with DS_SETFONT and its DLGITEMTEMPLATEs) made from
// the resource tables, for CreateDialogIndirectParamW and DialogBoxIndirectParamW.

#include "platform/templates.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tess::platform::win32 {

// The window style a template's dialog is made with: the template's, hidden until its
// procedure has had InitDialog, clipping its controls out of what it paints itself.
DWORD dialogStyleOf(const DialogTemplate& dialog);
// A control's window style: its class's own bits with the template's.
DWORD controlStyleOf(const ControlTemplate& control);
DWORD controlExStyleOf(const ControlTemplate& control);
// The face the dialog's text is set in.
std::wstring dialogFontName(const DialogTemplate& dialog);

// The template as Windows reads it, DWORD-aligned from its first word.
std::vector<std::uint32_t> buildDialogTemplate(const DialogTemplate& dialog);

} // namespace tess::platform::win32
