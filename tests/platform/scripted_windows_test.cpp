#include "platform/scripted/scripted_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tess::platform {
namespace {

DialogTemplate plainDialog(int id)
{
    DialogTemplate d;
    d.id = id;
    d.caption = "Plain";
    d.width = 100;
    d.height = 40;
    return d;
}

// As on Windows, an owner's owned windows are destroyed, and told so, before the owner hears of
// its own destruction: an owned window can still read its owner then.
TEST(ScriptedWindows, OwnedWindowsAreToldOfTheirDestructionBeforeTheirOwner)
{
    ScriptedPlatform platform;
    std::vector<std::string> order;
    WindowHandle owner = noWindow;
    WindowHandle owned = noWindow;
    owner = platform.createDialog(
        plainDialog(1), noWindow,
        [&](WindowHandle, const Message& m) -> std::intptr_t {
            if (m.type == Message::Type::Destroy) {
                order.push_back(platform.isWindow(owned) ? "owner, owned alive" : "owner");
            }
            return 0;
        },
        0);
    owned = platform.createDialog(
        plainDialog(2), owner,
        [&](WindowHandle, const Message& m) -> std::intptr_t {
            if (m.type == Message::Type::Destroy) {
                order.push_back(platform.isWindow(owner) ? "owned, owner whole" : "owned");
            }
            return 0;
        },
        0);

    platform.destroyWindow(owner);
    EXPECT_EQ(order, (std::vector<std::string>{"owned, owner whole", "owner"}));
    EXPECT_FALSE(platform.isWindow(owner));
    EXPECT_FALSE(platform.isWindow(owned));
}

} // namespace
} // namespace tess::platform
