#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

// Where the HTML manual is looked for, given the program's own folder (with its trailing
// separator): first beside the program, where the build copies it (manual/index.html), then in
// the installed data folder reached from the program's folder (bin/../share/tessarine/manual).
// On Windows only beside the program, where the package puts it.
std::vector<std::string> manualCandidates(std::string_view programDirectory);

struct ManualSearch {
    std::optional<std::string> found; // the first candidate that is a readable file
    std::vector<std::string> tried;   // every candidate, in the order looked at
};
ManualSearch findManual(std::string_view programDirectory);

// The installed manual's folder relative to the program's folder, as the build was configured.
std::string_view installedManualFromProgram();

// A file:// address for an absolute path, with the characters an address may not hold escaped.
// On Windows a drive path becomes file:///C:/... and a network path file://server/share/...
std::string fileUrl(std::string_view path);

} // namespace tess
