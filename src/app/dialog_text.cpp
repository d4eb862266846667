#include "app/dialog_text.h"

#include "platform/platform.h"

#include <algorithm>
#include <cstring>

namespace tess {

bool DialogText::allocate(int limit)
{
    // A limit the field cannot have (none, or beyond any sane text) gets no buffer.
    constexpr int largest = 0x7FFFFFFE;
    if (limit < 0 || limit > largest) {
        return false;
    }
    const int size = std::max(limit, 1) + 1; // room for the terminating NUL as in a C buffer
    chars_.reset(new (std::nothrow) char[static_cast<std::size_t>(size)]);
    if (!chars_) {
        capacity_ = 0;
        return false;
    }
    std::memset(chars_.get(), 0, static_cast<std::size_t>(size));
    capacity_ = size - 1;
    length_ = 0;
    return true;
}

void DialogText::read(platform::Platform& platform, platform::WindowHandle dialog, int control)
{
    assign(platform.controlText(dialog, control));
}

void DialogText::assign(std::string_view text)
{
    if (!chars_) {
        return;
    }
    length_ =
        static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity_)));
    std::memcpy(chars_.get(), text.data(), static_cast<std::size_t>(length_));
    chars_[static_cast<std::size_t>(length_)] = '\0';
}

} // namespace tess
