#pragma once

#include "platform/templates.h"

#include <windows.h>

namespace tess::platform::win32 {

// An icon `size` pixels square from the resource's picture of that size, or the nearest larger
// one (else the largest) scaled to it; its alpha is kept. Null when the resource has no whole
// picture. The caller destroys it.
HICON makeIcon(const IconResource& icon, int size);

} // namespace tess::platform::win32
