#include "core/error_box.h"

#include "platform/platform.h"

namespace tess {

void showErrorBox(platform::Platform& platform, const BString& message)
{
    platform.messageBox(platform::noWindow, message.text(), "ERROR", platform::MessageButtons::Ok,
                        platform::MessageIcon::Error);
}

} // namespace tess
