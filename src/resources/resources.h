#pragma once

#include "platform/templates.h"

namespace tess::resources {

// The program's resources by identifier, as the resource file of the program holds them. Each
// lookup gives nothing for an identifier the program has no resource of.
const platform::DialogTemplate* dialogTemplate(int id);
const platform::MenuTemplate* menuTemplate(int id);
const platform::AcceleratorTable* acceleratorTable(int id);
const platform::IconResource* iconResource(int id);

// The picture of icon 105 drawn at `size` pixels square (16 or more); the icon holds it at 16, 32
// and 48, the desktop's icon theme at those and larger sizes.
platform::IconImage programIconPicture(int size);

// The identifier of statics that are never addressed (IDC_STATIC).
constexpr int staticId = -1;

} // namespace tess::resources
