/*
 * Both boxes go through the platform's messageBox with an OK button and the error icon; the short
 * form adds no owner and the caption "ERROR".
 */
#include "core/error_box.h"

#include "platform/platform.h"

namespace tess {

void showErrorBox(platform::Platform& platform, const BString& message)
{
    showErrorBox(platform, platform::noWindow, message.str(), "ERROR");
}

void showErrorBox(platform::Platform& platform, platform::WindowHandle owner, std::string_view text,
                  std::string_view caption)
{
    platform.messageBox(owner, text, caption, platform::MessageButtons::Ok,
                        platform::MessageIcon::Error);
}

} // namespace tess
