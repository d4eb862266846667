/*
 * BString keeps its text in a std::string and takes null C texts as empty. Its operations build on
 * that member: concatenation through operator+=, comparison over the bytes up to the first NUL,
 * index-checked access, a clamped substring, and number conversions through the C library and
 * std::to_string.
 */
#include "core/bstring.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tess {

namespace {

// The file name alone, so the index error names the file the way a developer would look for it.
const char* baseName(const char* path)
{
    // Only '/' separates here, so a path without one is returned whole.
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

} // namespace

BString::BString(const char* text)
{
    if (text != nullptr) {
        chars_ = text;
    }
}

BString::BString(std::string_view text) : chars_(text) {}

BString::BString(std::int32_t length, const char* source, std::int32_t count)
{
    if (length <= 0) {
        return;
    }
    // Example: length 5, source "ab", count 3 gives 'a', 'b' and three NULs; length() is still 5.
    chars_.assign(static_cast<std::size_t>(length), '\0');
    for (std::int32_t i = 0; i < count && i < length && source != nullptr && source[i] != '\0';
         ++i) {
        chars_[static_cast<std::size_t>(i)] = source[i];
    }
}

int BString::compare(const char* text) const
{
    const auto* a = reinterpret_cast<const unsigned char*>(this->text());
    // A null text compares as empty, so an empty BString equals nullptr.
    const auto* b = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    // text() is a C text, so a NUL inside chars_ ends the comparison there, unlike operator==,
    // which compares every byte.
    for (;; ++a, ++b) {
        if (*a != *b) {
            return *a < *b ? -1 : 1;
        }
        if (*a == 0) {
            return 0;
        }
    }
}

char& BString::charAt(std::int32_t index)
{
    if (index < 0 || index >= length()) {
        std::fprintf(stderr, "String index error index = %d size = %d", index, length());
        // __FILE__ and __LINE__ name this spot in bstring.cpp, not the caller's.
        std::fprintf(stderr, "\nFile %s line %d\n", baseName(__FILE__), __LINE__);
        std::fflush(stderr);
        std::exit(1);
    }
    return chars_[static_cast<std::size_t>(index)];
}

BString& BString::operator+=(const BString& other)
{
    chars_ += other.chars_;
    return *this;
}

BString& BString::operator+=(const char* text)
{
    if (text != nullptr) {
        chars_ += text;
    }
    return *this;
}

BString operator+(const BString& a, const BString& b)
{
    BString result(a);
    result += b;
    return result;
}

BString operator+(const BString& a, const char* b)
{
    BString result(a);
    result += b;
    return result;
}

BString operator+(const char* a, const BString& b)
{
    BString result(a);
    result += b;
    return result;
}

BString BString::substring(std::int32_t start, std::int32_t count) const
{
    // Example on "hello": start -2 and count 3 give "hel"; start 3 and count 10 clamp count to 2
    // and give "lo"; a count of 0 or less gives empty.
    if (start < 0) {
        start = 0;
    }
    if (start >= length()) {
        return {};
    }
    if (start + count >= length()) {
        count = length() - start;
    }
    if (count <= 0) {
        return {};
    }
    return BString(std::string_view(chars_).substr(static_cast<std::size_t>(start),
                                                   static_cast<std::size_t>(count)));
}

BString BString::upper() const
{
    BString result(*this);
    for (char& c : result.chars_) {
        // The cast keeps bytes from 0x80 up from reaching toupper as negative values; which of
        // them change depends on the C locale.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

int BString::toInt() const
{
    // atoi skips leading spaces, ignores what follows the digits and gives 0 when there are none.
    return std::atoi(text());
}

BString BString::fromInt(int value)
{
    return BString(std::to_string(value));
}

BString BString::fromLong(long value)
{
    return BString(std::to_string(value));
}

} // namespace tess
