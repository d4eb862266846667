// What the file system seam does the same way on every system; the rest is in the _posix and
// _win32 files beside it.

#include "core/file_system.h"
#include "core/file_system_leftovers.h"

#include <charconv>
#include <random>

namespace tess {

bool fileExists(std::string_view path)
{
    // Links are followed, so a link to a plain file counts; a failed open gives false.
    const InputFile file{std::string(path)};
    return file.isOpen() && file.isRegular();
}

bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 const ReplacingWriter::Options& options)
{
    ReplacingWriter writer;
    return writer.open(path, options) && writer.write(bytes.data(), bytes.size()) &&
           writer.commit();
}

bool restoreBackup(const std::string& path, const std::string& backup,
                   const ReplacingWriter::Options& options)
{
    // The copy itself must not be a link.
    InputFile from(backup, InputFile::Links::Refuse);
    // A size of -1 means the length cannot be told, and such a copy is refused.
    if (!from.isOpen() || !from.isRegular() || from.size() < 0) {
        return false;
    }
    ReplacingWriter writer;
    if (!writer.open(path, options)) {
        return false;
    }
    // Example: a 2.5 MiB copy is read and written as 1 MiB, 1 MiB and 0.5 MiB.
    std::vector<std::uint8_t> chunk(1 << 20);
    const std::int64_t size = from.size();
    for (std::int64_t at = 0; at < size;) {
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(size - at, static_cast<std::int64_t>(chunk.size())));
        if (!from.readAt(at, chunk.data(), want) || !writer.write(chunk.data(), want)) {
            return false;
        }
        at += static_cast<std::int64_t>(want);
    }
    // A copy that grew while it was read is not the one that was offered.
    std::uint8_t extra = 0;
    // Commit happens only when a one-byte read at the old end fails. A copy that cannot be removed
    // afterwards still gives false, though the file already holds its bytes.
    if (from.readAt(size, &extra, 1) || !writer.commit()) {
        return false;
    }
    return removeFile(backup);
}

namespace leftovers {

namespace {

constexpr std::string_view tag = ".tessarine-";
constexpr std::size_t nameLimit = 200; // leaves room for the rest within 255 bytes
constexpr std::size_t tailLength = 6;
constexpr std::string_view tailCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The first 200 bytes of a name, not cutting a UTF-8 character in two (Windows takes no such
// name).
std::string_view cutName(std::string_view name)
{
    if (name.size() <= nameLimit) {
        return name;
    }
    std::size_t end = nameLimit;
    // Steps back past continuation bytes (10xxxxxx): a two-byte character starting at byte 199
    // makes name[200] a continuation byte, so 199 bytes are kept.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

// A decimal number up to the next '-'; moves `text` past it and the '-'.
std::optional<std::uint64_t> takeNumber(std::string_view& text)
{
    const auto dash = text.find('-');
    // A dash at the start means no digits.
    if (dash == 0 || dash == std::string_view::npos) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + dash, value);
    // from_chars rejects a sign, any non-digit before the dash, and a value too big for 64 bits.
    if (error != std::errc() || end != text.data() + dash) {
        return std::nullopt;
    }
    text.remove_prefix(dash + 1);
    return value;
}

} // namespace

std::string nameFor(std::string_view fileName, const Name& name)
{
    // Example: "a.bin", pid 12, id 3, tail "Ab3xY9" give ".a.bin.tessarine-<kind>-12-3-Ab3xY9".
    std::string out = ".";
    out += cutName(fileName);
    out += tag;
    out += name.kind;
    out += '-' + std::to_string(name.pid) + '-' + std::to_string(name.id) + '-';
    out += name.tail;
    return out;
}

std::string randomTail()
{
    // One generator per process, seeded once from random_device.
    static std::mt19937 random{std::random_device{}()};
    std::string tail(tailLength, 'x');
    for (char& c : tail) {
        c = tailCharacters[random() % tailCharacters.size()];
    }
    return tail;
}

std::optional<Name> parse(std::string_view entry, std::string_view fileName)
{
    const std::string_view name = cutName(fileName);
    // The same cut as nameFor, so a long file name still matches its own entries.
    if (entry.size() < 1 + name.size() + tag.size() || entry[0] != '.' ||
        entry.substr(1, name.size()) != name || entry.substr(1 + name.size(), tag.size()) != tag) {
        return std::nullopt;
    }
    std::string_view rest = entry.substr(1 + name.size() + tag.size());
    Name parsed;
    // The first kind followed by a '-' is taken; an entry matching none is not a leftover.
    for (const std::string_view kind : {newContents, unfinishedCopy, finishedCopy, movedAside}) {
        if (rest.size() > kind.size() && rest.substr(0, kind.size()) == kind &&
            rest[kind.size()] == '-') {
            parsed.kind = std::string(kind);
            rest.remove_prefix(kind.size() + 1);
            break;
        }
    }
    if (parsed.kind.empty()) {
        return std::nullopt;
    }
    const auto pid = takeNumber(rest);
    const auto id = pid ? takeNumber(rest) : std::nullopt;
    // The tail must be exactly six of tailCharacters, so an entry with an extra part fails here.
    if (!id || rest.size() != tailLength ||
        rest.find_first_not_of(tailCharacters) != std::string_view::npos) {
        return std::nullopt;
    }
    parsed.pid = *pid;
    parsed.id = *id;
    parsed.tail = std::string(rest);
    return parsed;
}

std::string_view fileNameOf(std::string_view path)
{
#ifdef _WIN32
    // Windows takes either slash as a separator.
    const auto separator = path.find_last_of("/\\");
#else
    const auto separator = path.rfind('/');
#endif
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

} // namespace leftovers

} // namespace tess
