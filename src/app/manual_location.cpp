#include "app/manual_location.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

// The install rules set this from the configured bin and data folders.
#ifndef TESSARINE_MANUAL_FROM_PROGRAM
#define TESSARINE_MANUAL_FROM_PROGRAM "../share/tessarine/manual"
#endif

namespace tess {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view manualPage = "index.html";

bool isReadableFile(const std::string& path)
{
    // Paths are UTF-8 here; on Windows a plain string would be read in the ANSI code page.
    const fs::path file = fs::u8path(path);
    std::error_code error;
    // The error_code overload does not throw. A missing path, a folder or a failed query all give
    // false.
    if (!fs::is_regular_file(file, error)) {
        return false;
    }
    // A file that exists but cannot be opened, for example for lack of permission, is rejected
    // here.
    return std::ifstream(file, std::ios::binary).is_open();
}

} // namespace

std::string_view installedManualFromProgram()
{
    return TESSARINE_MANUAL_FROM_PROGRAM;
}

std::vector<std::string> manualCandidates(std::string_view programDirectory)
{
    const fs::path folder = fs::u8path(programDirectory);
    const fs::path besideProgram = folder / "manual" / manualPage;
#ifdef _WIN32
    // The Windows package holds the manual beside the program, and nowhere else.
    const std::u8string text = besideProgram.lexically_normal().u8string();
    // u8string yields char8_t, so the bytes are copied one by one and the result stays UTF-8.
    return {std::string(text.begin(), text.end())};
#else
    // With "/usr/bin/" and the default relative folder, this normalizes to
    // /usr/share/tessarine/manual/index.html.
    const fs::path installed = folder / fs::path(installedManualFromProgram()) / manualPage;
    return {besideProgram.lexically_normal().string(), installed.lexically_normal().string()};
#endif
}

ManualSearch findManual(std::string_view programDirectory)
{
    ManualSearch search;
    search.tried = manualCandidates(programDirectory);
    // Stops at the first readable candidate. tried still holds every candidate, including the ones
    // after it.
    for (const std::string& candidate : search.tried) {
        if (isReadableFile(candidate)) {
            search.found = candidate;
            break;
        }
    }
    return search;
}

std::string fileUrl(std::string_view path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
#ifdef _WIN32
    // "C:\a\b" is file:///C:/a/b, and "\\server\share\b" is file://server/share/b.
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::string_view rest = slashed;
    // The cast to unsigned char keeps isalpha defined for bytes above 0x7F.
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        url += '/';
        url += rest.substr(0, 2);
        rest.remove_prefix(2);
    } else if (rest.starts_with("//")) {
        // Only the leading pair goes; "//server/share/b" leaves "server/share/b" for the host
        // part.
        rest.remove_prefix(2);
    }
    path = rest;
#endif
    // Every byte other than ASCII letters, digits and "/-._~" becomes %XX. A space gives %20, and
    // the UTF-8 bytes C3 A9 give %C3%A9.
    for (const char ch : path) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' ||
                           byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            url += ch;
        } else {
            url += '%';
            // High nibble first, then low: byte 0x2F would give "2F".
            url += hex[byte >> 4];
            url += hex[byte & 0x0F];
        }
    }
    return url;
}

} // namespace tess
