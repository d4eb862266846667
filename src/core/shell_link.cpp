// Windows shell links (.lnk), read from their own bytes: the header, then the optional ID list,
// LinkInfo and string data that its flags announce. Every field is checked against the bytes it
// lies in before it is read.

#include "core/shortcut.h"

#include "core/file_system.h"

#include <array>

namespace tess {

namespace {

// Encodes one code point as one to four UTF-8 bytes, picked by its range; U+00E9 gives 0xC3 0xA9.
// The callers here pass at most U+10FFFF, so four bytes is the most ever written.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A link's "ANSI" strings are in the code page of the machine that made it, which the file does
// not name; Latin-1 is the nearest guess and keeps ASCII paths exact.
std::string latin1ToUtf8(std::span<const std::uint8_t> bytes)
{
    std::string out;
    for (const std::uint8_t b : bytes) {
        // Each byte value is its own code point, so 0xE9 becomes the two bytes C3 A9 and ASCII
        // stays one byte.
        appendUtf8(out, b);
    }
    return out;
}

// UTF-16LE code units; a surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(std::span<const std::uint8_t> bytes)
{
    std::string out;
    // An odd trailing byte makes no whole unit and is dropped.
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) {
        return static_cast<std::uint32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = unit(i);
        // A high surrogate followed by a low one joins into one code point: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) < 0xE000) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// Reads little-endian fields from a block, never past its end.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    bool has(std::size_t at, std::size_t length) const
    {
        // Comparing the room left after `at`, rather than summing at + length, cannot overflow for
        // a huge offset read from the file; an `at` past the end fails first.
        return at <= bytes_.size() && bytes_.size() - at >= length;
    }
    std::optional<std::uint16_t> u16(std::size_t at) const
    {
        if (!has(at, 2)) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }
    std::optional<std::uint32_t> u32(std::size_t at) const
    {
        if (!has(at, 4)) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(bytes_[at]) |
               (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) |
               (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
    }
    std::optional<std::span<const std::uint8_t>> slice(std::size_t at, std::size_t length) const
    {
        if (!has(at, length)) {
            return std::nullopt;
        }
        return bytes_.subspan(at, length);
    }
    // A NUL-terminated string of bytes, or of 16-bit units, that ends inside the block.
    std::optional<std::string> ansiString(std::size_t at) const
    {
        // Scans from `at` to the first NUL; an `at` at or past the end, or no NUL before the end,
        // gives nothing.
        for (std::size_t end = at; end < bytes_.size(); ++end) {
            if (bytes_[end] == 0) {
                return latin1ToUtf8(bytes_.subspan(at, end - at));
            }
        }
        return std::nullopt;
    }
    std::optional<std::string> unicodeString(std::size_t at) const
    {
        // Steps in whole units from `at`, so a terminator counts only at an even distance from it,
        // and a unit cut by the block's end is never read.
        for (std::size_t end = at; has(end, 2); end += 2) {
            if (bytes_[end] == 0 && bytes_[end + 1] == 0) {
                return utf16ToUtf8(bytes_.subspan(at, end - at));
            }
        }
        return std::nullopt;
    }

  private:
    std::span<const std::uint8_t> bytes_;
};

// The header's own size, stored in its first four bytes, and the position where the optional
// blocks begin.
constexpr std::uint32_t shellLinkHeaderSize = 0x4C;
// 00021401-0000-0000-C000-000000000046 as it is stored.
constexpr std::array<std::uint8_t, 16> shellLinkClsid{
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

namespace LinkFlag {
// Bits of the header's flags word at offset 20; the blocks they announce are walked in the order
// ID list, LinkInfo, then the five strings.
constexpr std::uint32_t hasLinkTargetIdList = 0x01;
constexpr std::uint32_t hasLinkInfo = 0x02;
constexpr std::uint32_t hasName = 0x04;
constexpr std::uint32_t hasRelativePath = 0x08;
constexpr std::uint32_t hasWorkingDir = 0x10;
constexpr std::uint32_t hasArguments = 0x20;
constexpr std::uint32_t hasIconLocation = 0x40;
constexpr std::uint32_t isUnicode = 0x80;
constexpr std::uint32_t forceNoLinkInfo = 0x100;
} // namespace LinkFlag

std::optional<std::string> linkInfoPath(const ByteReader& info)
{
    // In the LinkInfo block, offset 4 holds its header size and offset 8 its flags; every offset
    // read below counts from the block's start.
    const auto headerSize = info.u32(4);
    const auto flags = info.u32(8);
    // 0x1C is the least header that holds the ANSI offset fields at 0x10, 0x14 and 0x18.
    if (!headerSize || !flags || *headerSize < 0x1C) {
        return std::nullopt;
    }
    // A header of 0x24 bytes or more also carries the Unicode offsets at 0x1C and 0x20.
    const bool unicodeOffsets = *headerSize >= 0x24;
    const auto stringAt = [&](std::size_t ansiField,
                              std::size_t unicodeField) -> std::optional<std::string> {
        // A nonzero Unicode offset wins; otherwise the ANSI field is used, and a string that runs
        // off the block gives nothing.
        if (unicodeOffsets) {
            const auto offset = info.u32(unicodeField);
            if (offset && *offset != 0) {
                return info.unicodeString(*offset);
            }
        }
        const auto offset = info.u32(ansiField);
        return offset ? info.ansiString(*offset) : std::nullopt;
    };
    const auto suffix = stringAt(0x18, 0x20);
    if (!suffix) {
        return std::nullopt;
    }
    if (*flags & 0x1) { // VolumeIDAndLocalBasePath
        const auto base = stringAt(0x10, 0x1C);
        if (!base || base->empty()) {
            return std::nullopt;
        }
        // The suffix is appended as is, with no separator added between it and the base.
        return *base + *suffix;
    }
    if (*flags & 0x2) { // CommonNetworkRelativeLinkAndPathSuffix
        const auto offset = info.u32(0x14);
        // The network block's first u32 is its own size; it must be at least 0x14 and lie wholly
        // inside the LinkInfo block.
        const auto size = offset ? info.u32(*offset) : std::nullopt;
        const auto block = size && *size >= 0x14 ? info.slice(*offset, *size) : std::nullopt;
        if (!block) {
            return std::nullopt;
        }
        const ByteReader network(*block);
        const auto nameOffset = network.u32(8);
        std::optional<std::string> name;
        // A name offset above 0x14 means the network header is long enough to carry a Unicode name
        // offset at 0x14, which is then used instead.
        if (nameOffset && *nameOffset > 0x14) {
            const auto unicodeOffset = network.u32(0x14);
            name = unicodeOffset ? network.unicodeString(*unicodeOffset) : std::nullopt;
        } else if (nameOffset) {
            name = network.ansiString(*nameOffset);
        }
        if (!name || name->empty()) {
            return std::nullopt;
        }
        // Joined with one backslash: name \\host\share and suffix roms\a.smc give
        // \\host\share\roms\a.smc.
        return suffix->empty() ? *name : *name + "\\" + *suffix;
    }
    return std::nullopt;
}

bool isWindowsAbsolute(const std::string& path)
{
    // A letter and a colon, as in C:\roms or C:roms, count as a drive path; a leading slash or
    // backslash counts too.
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

// A relative target is taken from the link's own folder, with the separators of this system.
std::string resolveRelative(const std::string& linkFolder, std::string relative)
{
    // An absolute Windows path is returned untouched, backslashes and all, since no folder can be
    // joined to it.
    if (isWindowsAbsolute(relative)) {
        return relative;
    }
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    // Leading ./ pieces are dropped, so .\.\roms\a.smc becomes roms/a.smc; ../ pieces stay.
    while (relative.rfind("./", 0) == 0) {
        relative.erase(0, 2);
    }
    if (linkFolder.empty()) {
        return relative;
    }
    // Joins with one slash: folder /links and roms/a.smc give /links/roms/a.smc.
    return linkFolder.back() == '/' ? linkFolder + relative : linkFolder + "/" + relative;
}

} // namespace

bool isShellLink(std::span<const std::uint8_t> bytes)
{
    const ByteReader in(bytes);
    // A missing first word compares unequal to 0x4C; the 76-byte check also makes the class id at
    // 4..19 and the flags at 20 readable.
    if (in.u32(0) != shellLinkHeaderSize || !in.has(0, shellLinkHeaderSize)) {
        return false;
    }
    for (std::size_t i = 0; i < shellLinkClsid.size(); ++i) {
        if (bytes[4 + i] != shellLinkClsid[i]) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> shellLinkTarget(std::span<const std::uint8_t> bytes,
                                           const std::string& linkFolder)
{
    if (!isShellLink(bytes)) {
        return std::nullopt;
    }
    const ByteReader in(bytes);
    // isShellLink has confirmed the whole 76-byte header, so the flags word at offset 20 is
    // present.
    const std::uint32_t flags = *in.u32(20);
    std::size_t pos = shellLinkHeaderSize;

    // The ID list is a u16 byte count then that many bytes; it is only stepped over, and one that
    // overruns the file rejects the link.
    if (flags & LinkFlag::hasLinkTargetIdList) {
        const auto size = in.u16(pos);
        if (!size || !in.has(pos + 2, *size)) {
            return std::nullopt;
        }
        pos += 2 + *size;
    }

    std::optional<std::string> absolute;
    if (flags & LinkFlag::hasLinkInfo) {
        const auto size = in.u32(pos);
        // The LinkInfo block's first u32 is its whole size; under 0x1C, or past the end of the
        // file, the link is rejected.
        const auto block = size && *size >= 0x1C ? in.slice(pos, *size) : std::nullopt;
        if (!block) {
            return std::nullopt;
        }
        // With forceNoLinkInfo the block is still stepped over, so the string data after it is
        // found, but its path is not taken.
        if (!(flags & LinkFlag::forceNoLinkInfo)) {
            absolute = linkInfoPath(ByteReader(*block));
        }
        pos += *size;
    }

    // The string data follows in a fixed order; each is a count of characters, then the text.
    std::optional<std::string> relative;
    const bool unicode = flags & LinkFlag::isUnicode;
    for (const std::uint32_t field :
         {LinkFlag::hasName, LinkFlag::hasRelativePath, LinkFlag::hasWorkingDir,
          LinkFlag::hasArguments, LinkFlag::hasIconLocation}) {
        if (!(flags & field)) {
            continue;
        }
        const auto count = in.u16(pos);
        // The count is in characters: 5 characters take 10 bytes when unicode, 5 when not.
        const std::size_t length = count ? std::size_t{*count} * (unicode ? 2 : 1) : 0;
        const auto chars = count ? in.slice(pos + 2, length) : std::nullopt;
        // A count or text that runs past the file rejects the whole link.
        if (!chars) {
            return std::nullopt;
        }
        // Only the relative path is kept; the name, working folder, arguments and icon are read
        // past so the position stays right.
        if (field == LinkFlag::hasRelativePath && !chars->empty()) {
            relative = unicode ? utf16ToUtf8(*chars) : latin1ToUtf8(*chars);
            // Text after an embedded NUL is cut off.
            relative = relative->substr(0, relative->find('\0'));
        }
        pos += 2 + length;
    }

    // A Windows path such as C:\roms\game.smc means nothing here, while a relative one often
    // still does (the link travelled with its folder): take whichever exists, else the absolute
    // path's text as it stands.
    const auto fromRelative = relative && !relative->empty()
                                  ? std::optional(resolveRelative(linkFolder, *relative))
                                  : std::nullopt;
    if (absolute && fileExists(*absolute)) {
        return absolute;
    }
    if (fromRelative && fileExists(*fromRelative)) {
        return fromRelative;
    }
    // When neither file exists the absolute text comes first; the relative path is returned only
    // when LinkInfo gave none.
    return absolute ? absolute : fromRelative;
}

} // namespace tess
