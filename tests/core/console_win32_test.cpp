// The console shows what the program prints in UTF-8 while it runs, and its own code page again
// afterwards.

#include "core/console.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace tess {
namespace {

TEST(Utf8Console, ShowsUtf8WhileItLivesAndPutsTheCodePageBack)
{
    // A console of our own (not the one the tests were started in, whose code page the shell
    // shares), in a code page of the kind Windows gives a console in Europe.
    ::FreeConsole();
    const bool ownConsole = ::AllocConsole() != 0;
    if (!ownConsole || ::GetConsoleOutputCP() == 0) {
        GTEST_SKIP() << "no console with a code page here (Wine's consoles have none)";
    }
    ASSERT_TRUE(::SetConsoleOutputCP(850));
    {
        const Utf8Console console;
        EXPECT_EQ(::GetConsoleOutputCP(), static_cast<UINT>(CP_UTF8));
    }
    EXPECT_EQ(::GetConsoleOutputCP(), 850u);
    if (ownConsole) {
        ::FreeConsole();
    }
}

} // namespace
} // namespace tess
