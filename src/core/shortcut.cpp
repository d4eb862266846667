// Shortcut files on disk, and the freedesktop desktop entries of Type=Link.

#include "core/shortcut.h"

#include "core/file_system.h"

#include <vector>

namespace tess {

namespace {

// Shortcuts are a few hundred bytes; anything far larger is some other file.
constexpr std::size_t maxShortcutBytes = 1 << 20;

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs are trimmed; an all-blank text gives an empty view.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string unescapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash as the last character has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // An unknown escape keeps both characters, so \x stays \x.
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case.
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (a != prefix[i]) {
            return false;
        }
    }
    return true;
}

// The local path of a file:// URL on this machine (no host, or "localhost"), %XX decoded.
std::optional<std::string> fileUrlPath(std::string_view url)
{
    if (!startsWithNoCase(url, "file://")) {
        return std::nullopt;
    }
    const std::string_view rest = url.substr(7);
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !(host.size() == 9 && startsWithNoCase(host, "localhost"))) {
        return std::nullopt;
    }
    std::string path;
    // Starts at the slash, so the path keeps its leading /.
    for (std::size_t i = slash; i < rest.size(); ++i) {
        if (rest[i] == '\0') {
            return std::nullopt; // a raw NUL would end the path early, at a file not named
        }
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // A % needs two characters after it: %20 gives a space, while "a%2" at the end gives
        // nothing.
        const int high = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
        const int low = i + 2 < rest.size() ? hexValue(rest[i + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt; // a broken escape, or a NUL no path can hold
        }
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

} // namespace

std::optional<std::string> desktopEntryTarget(std::string_view text)
{
    // A UTF-8 byte-order mark before the first line is skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    bool inEntry = false;
    std::optional<std::string> type;
    std::optional<std::string> url;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a newline; it is still read.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = trimmed(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Only the main group counts: actions and other groups have keys of their own.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inEntry || equals == std::string_view::npos) {
            continue;
        }
        // Keys match exactly and by case, so url or URL[de] are skipped; a key given twice keeps
        // its last value.
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (key == "Type") {
            type = unescapeValue(value);
        } else if (key == "URL") {
            url = unescapeValue(value);
        }
    }
    // Type must be exactly Link after unescaping; an entry with no URL key gives nothing.
    if (type != "Link" || !url) {
        return std::nullopt;
    }
    return fileUrlPath(*url);
}

std::optional<std::string> resolveShortcutFile(const std::string& path)
{
    // A symbolic link is not opened at all: the system follows it by itself.
    InputFile file(path, InputFile::Links::Refuse);
    // A file that is not regular, such as a folder, is no shortcut.
    if (!file.isOpen() || !file.isRegular()) {
        return std::nullopt;
    }
    const auto bytes = file.readAll(maxShortcutBytes);
    // A failed read gives no target.
    if (!bytes) {
        return std::nullopt;
    }
    if (isShellLink(*bytes)) {
        // A path with no slash has no folder, so a relative target stays relative to the current
        // directory.
        return shellLinkTarget(*bytes, path.find('/') == std::string::npos ? std::string()
                                                                           : folderOf(path));
    }
    // Any file that is not a shell link is tried as desktop-entry text.
    return desktopEntryTarget(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

} // namespace tess
