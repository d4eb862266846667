#pragma once

#include "platform/message.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

namespace tess {

namespace platform {
class Platform;
}

// The character buffer a dialog reads its edit field into, as long as the field's text limit.
// Allocation may fail; a dialog that has no buffer must not read.
class DialogText {
  public:
    // Makes a zeroed buffer of `limit` characters (at least 1); false when it cannot be had.
    bool allocate(int limit);
    bool allocated() const { return chars_ != nullptr; }
    // Copies the field's text in, cut at the buffer's length.
    void read(platform::Platform& platform, platform::WindowHandle dialog, int control);
    // Sets the text directly, cut at the buffer's length.
    void assign(std::string_view text);
    std::string_view view() const { return {chars_.get(), static_cast<std::size_t>(length_)}; }
    int capacity() const { return capacity_; }

  private:
    std::unique_ptr<char[]> chars_;
    int capacity_ = 0;
    int length_ = 0;
};

} // namespace tess
