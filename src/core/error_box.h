#pragma once

#include "core/bstring.h"

namespace tess {
namespace platform {
class Platform;
}

// The box for internal failures: no owner, caption "ERROR", error icon.
void showErrorBox(platform::Platform& platform, const BString& message);

} // namespace tess
