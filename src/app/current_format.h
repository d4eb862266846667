#pragma once

#include <cstdint>

namespace tess {

struct Application;

// The colour count of the format chosen in the format combo, read from the combo now. When the
// combo reports no selection (its text was edited) the last valid choice still applies.
std::int32_t currentColourCount(Application& app);

} // namespace tess
