/*
 * The terminal takes UTF-8 bytes unchanged here, so both members do nothing.
 */
#include "core/console.h"

namespace tess {

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

} // namespace tess
