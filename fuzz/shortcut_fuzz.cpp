// Feeds arbitrary bytes to the shortcut readers: as a desktop entry, and as a shell link when
// they start like one. A target, when there is one, is a path the system can take whole: no NUL
// byte cuts it short, and a desktop entry's is absolute.
#include "core/shortcut.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace {

void checkTarget(const std::optional<std::string>& target, bool absolute)
{
    if (!target) {
        return;
    }
    if (target->find('\0') != std::string::npos || (absolute && target->front() != '/')) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    checkTarget(
        tess::desktopEntryTarget(std::string_view(reinterpret_cast<const char*>(data), size)),
        true);
    if (tess::isShellLink(bytes)) {
        checkTarget(tess::shellLinkTarget(bytes, "/links"), false);
        checkTarget(tess::shellLinkTarget(bytes, ""), false);
    }
    return 0;
}
