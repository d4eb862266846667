#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tess {

// The target path of a shortcut file, or nothing when the file is not a shortcut or names no
// usable target. Two kinds count, told apart by their contents, not their names:
// - a freedesktop desktop entry of Type=Link whose URL is a file:// URL on this machine;
// - a Windows shell link (.lnk), read from its own bytes.
// A symbolic link is no shortcut: the operating system follows it by itself. The target is what
// the shortcut says; whether that file exists is for the caller to find out.
std::optional<std::string> resolveShortcutFile(const std::string& path);

// The readers on their own, for a file already in memory (shortcut.cpp, shell_link.cpp).
std::optional<std::string> desktopEntryTarget(std::string_view text);
// True when the bytes start with a shell link's header: its size 0x4C and the link class id.
bool isShellLink(std::span<const std::uint8_t> bytes);
// `linkFolder` is the link file's folder, against which a relative target is resolved.
std::optional<std::string> shellLinkTarget(std::span<const std::uint8_t> bytes,
                                           const std::string& linkFolder);

} // namespace tess
