#pragma once

#include "platform/settings.h"

#include <memory>
#include <string>
#include <string_view>

namespace tess::platform::desktop {

// The settings store of the desktop: one INI file, $XDG_CONFIG_HOME/Tessarine/Tessarine.ini
// (~/.config when the variable is unset), in which a key path such as
// "Software\Tessarine\1.0\0" is a group. A key exists once a value has been written into it.
// Numbers are written as "dword:0000002a" so that they read back as numbers and never as text.
std::string settingsFilePath();
std::unique_ptr<SettingsKey> openIniSettingsKey(std::string_view path, bool create);

} // namespace tess::platform::desktop
