#pragma once

#include "platform/message.h"

#include <cstdint>

namespace tess::platform::desktop {

// Where the widgets of a window hand what the user did: the platform turns it into a call of the
// window's procedure, now or after the current message.
class MessageSink {
  public:
    virtual std::intptr_t send(WindowHandle window, const Message& message) = 0;
    virtual void post(WindowHandle window, const Message& message) = 0;

  protected:
    ~MessageSink() = default;
};

} // namespace tess::platform::desktop
