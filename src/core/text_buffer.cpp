/*
 * Appends C strings into a NUL-terminated char vector grown in 64-byte steps, and measures the
 * text by scanning to its first NUL.
 */
#include "core/text_buffer.h"

#include <cstring>

namespace tess {

void TextBuffer::append(const char* text)
{
    if (text == nullptr || *text == '\0') {
        return;
    }
    const auto n = static_cast<std::int32_t>(std::strlen(text));
    if (length_ + n + 1 > capacity()) {
        // Grows by whole steps covering the text: with 60 used and 10 more, 71 exceeds 64, so one
        // step makes 128.
        const std::int32_t steps = (n + growBy - 1) / growBy;
        chars_.resize(chars_.size() + static_cast<std::size_t>(steps * growBy), '\0');
    }
    std::memcpy(chars_.data() + length_, text, static_cast<std::size_t>(n) + 1);
    length_ += n;
}

std::int32_t TextBuffer::length() const
{
    return static_cast<std::int32_t>(std::strlen(chars_.data()));
}

} // namespace tess
