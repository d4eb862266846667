/*
 * Turns a program name into the executable file that starting it would run, and records where it
 * looked. A name with a slash is checked as given, with its folder recorded. Any other name is
 * tried in each nonempty folder of PATH in order, or of defaultProgramPath when PATH is unset, and
 * the first executable regular file wins.
 */
#include "app/program_search.h"

#include <cstdlib>
#include <filesystem>

namespace tess {

namespace fs = std::filesystem;

namespace {

bool isExecutableFile(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A failed status call, or anything but a regular file (a folder included), counts as not
    // executable.
    if (error || !fs::is_regular_file(status)) {
        return false;
    }
    constexpr fs::perms anyExecute =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (status.permissions() & anyExecute) != fs::perms::none;
}

} // namespace

ProgramSearch findProgram(std::string_view program)
{
    ProgramSearch search;
    if (program.empty()) {
        return search;
    }
    if (program.find('/') != std::string_view::npos) {
        const fs::path path(program);
        search.searched = path.parent_path().string(); // never empty: the name holds a slash
        if (isExecutableFile(path)) {
            search.found = std::string(program);
        }
        return search;
    }
    const char* variable = std::getenv("PATH");
    search.searched = variable != nullptr ? std::string(variable) : std::string(defaultProgramPath);
    std::string_view folders = search.searched;
    // Example: with PATH "/usr/bin::/bin" the folders tried are "/usr/bin", the empty one
    // (skipped), then "/bin", stopping at the first hit.
    while (!search.found) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // An empty entry would mean the current folder; the program does not start helpers from
        // wherever it happens to run.
        if (!folder.empty()) {
            const fs::path candidate = fs::path(folder) / fs::path(program);
            if (isExecutableFile(candidate)) {
                search.found = candidate.string();
            }
        }
        if (colon == std::string_view::npos) {
            break;
        }
        folders.remove_prefix(colon + 1);
    }
    return search;
}

} // namespace tess
