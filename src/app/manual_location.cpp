#include "app/manual_location.h"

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
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return false;
    }
    return std::ifstream(path, std::ios::binary).is_open();
}

} // namespace

std::string_view installedManualFromProgram()
{
    return TESSARINE_MANUAL_FROM_PROGRAM;
}

std::vector<std::string> manualCandidates(std::string_view programDirectory)
{
    const fs::path folder(programDirectory);
    const fs::path besideProgram = folder / "manual" / manualPage;
    const fs::path installed = folder / fs::path(installedManualFromProgram()) / manualPage;
    return {besideProgram.lexically_normal().string(), installed.lexically_normal().string()};
}

ManualSearch findManual(std::string_view programDirectory)
{
    ManualSearch search;
    search.tried = manualCandidates(programDirectory);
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
    for (const char ch : path) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' ||
                           byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            url += ch;
        } else {
            url += '%';
            url += hex[byte >> 4];
            url += hex[byte & 0x0F];
        }
    }
    return url;
}

} // namespace tess
