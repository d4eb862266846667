#pragma once

#include "core/bstring.h"
#include "platform/message.h"

#include <string_view>

namespace tess {
namespace platform {
class Platform;
}

// The box for internal failures: no owner, caption "ERROR", error icon.
void showErrorBox(platform::Platform& platform, const BString& message);

// The box a command shows when it failed: the owner, the text and the caption it names, an OK
// button and the error icon.
void showErrorBox(platform::Platform& platform, platform::WindowHandle owner, std::string_view text,
                  std::string_view caption);

} // namespace tess
