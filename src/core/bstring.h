#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tess {

// The program's byte string: paths, titles and message texts. An empty string holds nothing at
// all; text() of it is still a valid empty C text.
class BString {
  public:
    BString() = default;
    BString(const char* text); // NOLINT(google-explicit-constructor): used like a C text
    BString(std::string_view text);
    BString(const std::string& text) : BString(std::string_view(text)) {}
    // `length` characters, the first `count` copied from `source` (stopping early at a NUL); the
    // rest are NUL.
    BString(std::int32_t length, const char* source, std::int32_t count);

    std::int32_t length() const { return static_cast<std::int32_t>(chars_.size()); }
    bool empty() const { return chars_.empty(); }
    const char* text() const { return chars_.c_str(); }
    const std::string& str() const { return chars_; }
    operator std::string_view() const { return chars_; } // NOLINT(google-explicit-constructor)

    // -1, 0 or 1, comparing bytes as unsigned values.
    int compare(const BString& other) const { return compare(other.text()); }
    int compare(const char* text) const;
    bool equals(const char* text) const { return compare(text) == 0; }
    bool operator==(const BString& other) const { return chars_ == other.chars_; }

    // Writable character; an index outside 0 .. length-1 ends the program with exit code 1.
    char& charAt(std::int32_t index);

    BString& operator+=(const BString& other);
    BString& operator+=(const char* text);
    friend BString operator+(const BString& a, const BString& b);
    friend BString operator+(const BString& a, const char* b);
    friend BString operator+(const char* a, const BString& b);

    BString substring(std::int32_t start, std::int32_t count) const;
    BString upper() const;
    int toInt() const;
    static BString fromInt(int value);
    static BString fromLong(long value);

  private:
    std::string chars_;
};

} // namespace tess
