#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tess {

// Where a program to start is looked for: a name with a slash stands for itself, any other name
// is looked for in the folders of PATH, as the system would start it.
struct ProgramSearch {
    std::optional<std::string> found; // the executable file that would be started
    std::string searched;             // the folder, or the PATH folders, looked in
};
ProgramSearch findProgram(std::string_view program);

// The folders searched when PATH is not set.
constexpr std::string_view defaultProgramPath = "/bin:/usr/bin";

} // namespace tess
