#pragma once

// Windows shell links (.lnk files) built byte by byte, for the tests of the shortcut reader and of
// the program opening a shortcut on Windows.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tess::test::lnk {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

inline void putAnsi(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// ASCII or the few Latin-1 letters the tests use, as UTF-16LE with a terminating NUL.
inline void putUnicode(Bytes& out, const std::u16string& text)
{
    for (const char16_t c : text) {
        put16(out, c);
    }
    put16(out, 0);
}

namespace Flag {
constexpr std::uint32_t idList = 0x01;
constexpr std::uint32_t linkInfo = 0x02;
constexpr std::uint32_t name = 0x04;
constexpr std::uint32_t relativePath = 0x08;
constexpr std::uint32_t unicode = 0x80;
constexpr std::uint32_t forceNoLinkInfo = 0x100;
} // namespace Flag

inline Bytes header(std::uint32_t flags)
{
    Bytes out;
    put32(out, 0x4C);
    for (const std::uint8_t b : {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x46}) {
        out.push_back(b);
    }
    put32(out, flags);
    put32(out, 0x20);            // archive attribute
    out.resize(out.size() + 24); // three file times
    put32(out, 1234);            // target size
    put32(out, 0);               // icon index
    put32(out, 1);               // show normally
    put16(out, 0);               // hot key
    out.resize(0x4C);            // reserved
    return out;
}

inline Bytes idList()
{
    Bytes out;
    put16(out, 22);
    put16(out, 20); // one item of 20 bytes, then the terminating 0
    for (int i = 0; i < 18; ++i) {
        out.push_back(static_cast<std::uint8_t>(0x1F + i));
    }
    put16(out, 0);
    return out;
}

// A LinkInfo with a local base path; `unicodeBase` adds the Unicode offsets and strings.
inline Bytes localLinkInfo(const std::string& base, const std::string& suffix,
                           const std::u16string& unicodeBase = {})
{
    const bool unicode = !unicodeBase.empty();
    const std::uint32_t headerSize = unicode ? 0x24 : 0x1C;
    Bytes body; // everything after the header, offsets counted from the block's start
    const std::uint32_t volumeOffset = headerSize;
    put32(body, 0x11); // VolumeID: size, drive type, serial, label offset, empty label
    put32(body, 3);
    put32(body, 0xABCD);
    put32(body, 0x10);
    body.push_back(0);
    const auto baseOffset = static_cast<std::uint32_t>(headerSize + body.size());
    putAnsi(body, base);
    const auto suffixOffset = static_cast<std::uint32_t>(headerSize + body.size());
    putAnsi(body, suffix);
    std::uint32_t unicodeBaseOffset = 0;
    std::uint32_t unicodeSuffixOffset = 0;
    if (unicode) {
        unicodeBaseOffset = static_cast<std::uint32_t>(headerSize + body.size());
        putUnicode(body, unicodeBase);
        unicodeSuffixOffset = static_cast<std::uint32_t>(headerSize + body.size());
        putUnicode(body, u"");
    }
    Bytes out;
    put32(out, static_cast<std::uint32_t>(headerSize + body.size()));
    put32(out, headerSize);
    put32(out, 0x1); // VolumeIDAndLocalBasePath
    put32(out, volumeOffset);
    put32(out, baseOffset);
    put32(out, 0); // no network link
    put32(out, suffixOffset);
    if (unicode) {
        put32(out, unicodeBaseOffset);
        put32(out, unicodeSuffixOffset);
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes networkLinkInfo(const std::string& share, const std::string& suffix)
{
    Bytes network;
    put32(network, static_cast<std::uint32_t>(0x14 + share.size() + 1));
    put32(network, 0); // flags
    put32(network, 0x14);
    put32(network, 0); // no device name
    put32(network, 0x20000);
    putAnsi(network, share);
    Bytes out;
    const auto suffixOffset = static_cast<std::uint32_t>(0x1C + network.size());
    put32(out, static_cast<std::uint32_t>(suffixOffset + suffix.size() + 1));
    put32(out, 0x1C);
    put32(out, 0x2); // CommonNetworkRelativeLinkAndPathSuffix
    put32(out, 0);
    put32(out, 0);
    put32(out, 0x1C);
    put32(out, suffixOffset);
    out.insert(out.end(), network.begin(), network.end());
    putAnsi(out, suffix);
    return out;
}

// One entry of the string data: a count of characters, then the characters without a NUL.
inline void putStringData(Bytes& out, const std::string& text, bool unicode)
{
    put16(out, static_cast<std::uint32_t>(text.size()));
    for (const char c : text) {
        out.push_back(static_cast<std::uint8_t>(c));
        if (unicode) {
            out.push_back(0);
        }
    }
}

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

} // namespace tess::test::lnk
