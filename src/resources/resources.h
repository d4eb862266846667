#pragma once

#include "platform/templates.h"

#include <cstdint>
#include <string_view>

namespace tess::resources {

// The program's resources by identifier, as the resource file of the program holds them. Each
// lookup gives nothing for an identifier the program has no resource of.
const platform::DialogTemplate* dialogTemplate(int id);
const platform::MenuTemplate* menuTemplate(int id);
const platform::AcceleratorTable* acceleratorTable(int id);
const platform::IconResource* iconResource(int id);

// Texts the About box (dialog 107) shows once it opens.
constexpr std::string_view aboutEmailAddress = "tessarine@users.sourceforge.example";
constexpr std::string_view aboutHomepageAddress = "https://tessarine.sourceforge.example/";

// Style bits of the Windows resource format that only the templates carry: a static control
// showing icon 105 (SS_ICON) and a push button whose text is left-aligned (BS_LEFT).
constexpr std::uint32_t staticIconStyle = 0x00000003;
constexpr std::uint32_t buttonLeftStyle = 0x00000100;
// The identifier of statics that are never addressed (IDC_STATIC).
constexpr int staticId = -1;

} // namespace tess::resources
