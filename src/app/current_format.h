#pragma once

#include <cstdint>

namespace tess {

struct Application;

// The colour count of the format the user chose last. The choice is recorded when the format
// combo reports a selection change (or is filled), not read from the combo when needed: an
// edited combo text reports no selection and must not change the format the commands use.
std::int32_t currentColourCount(Application& app);

// Takes the format combo's selection as the current format, when it names one.
void recordFormatChoice(Application& app);

} // namespace tess
