/*
 * Holds one C string in a char vector that keeps a NUL after the text; assign first refills it
 * with 64 zero bytes, so the text is always a valid string, then appends.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace tess {

// A small growable character buffer; it holds the browser name of the preferences.
class TextBuffer {
  public:
    static constexpr std::int32_t growBy = 64;

    TextBuffer() { clear(); }
    virtual ~TextBuffer() = default;
    TextBuffer(const TextBuffer&) = default;
    TextBuffer& operator=(const TextBuffer&) = default;

    void assign(const char* text)
    {
        clear();
        append(text);
    }
    void append(const char* text);
    const char* text() const { return chars_.data(); }
    std::int32_t length() const;
    std::int32_t capacity() const { return static_cast<std::int32_t>(chars_.size()); }

  private:
    void clear()
    {
        // Refilling with zeros also drops any earlier growth.
        chars_.assign(growBy, '\0');
        length_ = 0;
    }

    std::vector<char> chars_;
    std::int32_t length_ = -1;
};

} // namespace tess
