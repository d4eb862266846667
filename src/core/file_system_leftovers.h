#pragma once

// The names of the hidden files a save makes beside the file it writes, shared by the writers of
// both systems and by the clearing of what a killed writer left. Included by core's file system
// files only.
//
// ".NAME.tessarine-KIND-PID-ID-XXXXXX": NAME is the file's name (its first 200 bytes), KIND says
// what the file holds, PID is the writer's process, ID the file's inode on POSIX (0 for a file
// that did not exist, and on Windows), XXXXXX six random letters and digits. The tag and the
// fixed shape make the files recognisably ours: another program's ".NAME.XXXXXX" is never taken
// for one of them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tess::leftovers {

// The new contents, until they take the file's place.
inline constexpr std::string_view newContents = "new";
// A copy of the old contents that is still being made (a file written in place).
inline constexpr std::string_view unfinishedCopy = "part";
// The finished copy of the old contents, renamed from the unfinished one once all of it is on
// the disk: while the file is written in place it is the only whole copy of the old bytes.
inline constexpr std::string_view finishedCopy = "old";
// Windows: the old file, moved aside for the moment its replacement takes its place.
inline constexpr std::string_view movedAside = "aside";

struct Name {
    std::string kind;
    std::uint64_t pid = 0;
    std::uint64_t id = 0;
    std::string tail; // the six random characters
};

// The file name (without a folder) of a leftover of the file named `fileName`.
std::string nameFor(std::string_view fileName, const Name& name);

// Six random letters and digits.
std::string randomTail();

// The parts of `entry` when it is a leftover of the file named `fileName`, else nothing.
std::optional<Name> parse(std::string_view entry, std::string_view fileName);

// The name part of a path (after the last separator).
std::string_view fileNameOf(std::string_view path);

} // namespace tess::leftovers
