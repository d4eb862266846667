/*
 * Tests the two shortcut readers and the function that reads them from disk. shellLinkTarget
 * parses Windows shell-link bytes built piece by piece with the test::lnk helpers, and
 * desktopEntryTarget reads desktop-entry text. resolveShortcutFile reads either kind of file from
 * disk. The shell-link tests run from well-formed links, through the choice between the LinkInfo
 * path and the relative path, to truncated, corrupted and randomly damaged bytes. Every reader
 * answers std::nullopt when it finds no usable path.
 */
#include "core/shortcut.h"

#include "support/shell_link_bytes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tess {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::string_view_literals;

// --- Shell links built byte by byte: tests/support/shell_link_bytes.h ---

using namespace test::lnk;

// The link with every part the reader walks: ID list, LinkInfo, name and relative path.
Bytes fullLink(const std::string& relative)
{
    // Both strings are Unicode, and the name comes before the relative path. The test writes them
    // in the order the flags list those parts.
    Bytes strings;
    putStringData(strings, "A game", true);
    putStringData(strings, relative, true);
    return concat(
        {header(Flag::idList | Flag::linkInfo | Flag::name | Flag::relativePath | Flag::unicode),
         idList(), localLinkInfo("C:\\roms\\game.smc", ""), strings});
}

TEST(ShellLink, TargetComesFromTheLinkInfo)
{
    struct Case {
        const char* description;
        Bytes link;
        std::string expected;
    };
    // Each case has only a LinkInfo, so the result is that block's path. When a Unicode base path
    // is present it wins over the ANSI one. ANSI bytes are read as Latin-1 and come back as UTF-8.
    // A network share is joined to its suffix with a backslash.
    const Case cases[] = {
        {"base path only", concat({header(Flag::linkInfo), localLinkInfo("C:\\roms\\a.smc", "")}),
         "C:\\roms\\a.smc"},
        {"after an ID list",
         concat({header(Flag::idList | Flag::linkInfo), idList(), localLinkInfo("D:\\b.gb", "")}),
         "D:\\b.gb"},
        {"base and suffix", concat({header(Flag::linkInfo), localLinkInfo("C:\\roms\\", "c.nes")}),
         "C:\\roms\\c.nes"},
        {"Unicode base preferred",
         concat({header(Flag::linkInfo), localLinkInfo("C:\\?.gb", "", u"C:\\Pok\u00e9mon.gb")}),
         "C:\\Pok\xC3\xA9mon.gb"},
        {"ANSI base in Latin-1", concat({header(Flag::linkInfo), localLinkInfo("C:\\\xE9.gb", "")}),
         "C:\\\xC3\xA9.gb"},
        {"network share",
         concat({header(Flag::linkInfo), networkLinkInfo("\\\\server\\share", "roms\\d.sfc")}),
         "\\\\server\\share\\roms\\d.sfc"},
    };
    for (const Case& c : cases) {
        // With no relative path the link's folder plays no part, so "/links" need not exist.
        EXPECT_EQ(shellLinkTarget(c.link, "/links"), c.expected) << c.description;
    }
}

TEST(ShellLink, RelativePathIsTakenFromTheLinksFolderWhenItLeadsSomewhere)
{
    test::TempDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("links")));
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("roms")));
    test::writeBytes(dir.file("roms/game.smc"), {1});
    const std::string folder = dir.file("links");
    // The result is the folder joined to the relative path with forward slashes. It keeps the ".."
    // and is not normalised, so the test compares text rather than resolved paths.
    const std::string found = folder + "/../roms/game.smc";

    // The absolute path of another machine loses to a relative one that exists here ...
    EXPECT_EQ(shellLinkTarget(fullLink("..\\roms\\game.smc"), folder), found);
    // ... and wins, as plain text, when neither exists.
    EXPECT_EQ(shellLinkTarget(fullLink("..\\roms\\gone.smc"), folder), "C:\\roms\\game.smc");

    Bytes ansi;
    // This relative path is ANSI and starts with ".\", yet it gives the same result. So a leading
    // "." part is dropped when the path is joined.
    putStringData(ansi, ".\\..\\roms\\game.smc", false);
    EXPECT_EQ(shellLinkTarget(concat({header(Flag::relativePath), ansi}), folder), found);
    // A LinkInfo the flags say to ignore is skipped, not used.
    Bytes unicode;
    // forceNoLinkInfo overrides the linkInfo flag, so the LinkInfo block must still be stepped
    // over to reach the string data behind it.
    putStringData(unicode, "..\\roms\\game.smc", true);
    EXPECT_EQ(shellLinkTarget(concat({header(Flag::linkInfo | Flag::forceNoLinkInfo |
                                             Flag::relativePath | Flag::unicode),
                                      localLinkInfo("C:\\x.bin", ""), unicode}),
                              folder),
              found);
}

// A header with no flags, an ID list alone, and a LinkInfo that forceNoLinkInfo disables each
// leave no path to use.
TEST(ShellLink, LinkWithoutAUsablePathResolvesToNothing)
{
    EXPECT_EQ(shellLinkTarget(header(0), "/"), std::nullopt);
    EXPECT_EQ(shellLinkTarget(concat({header(Flag::idList), idList()}), "/"), std::nullopt);
    EXPECT_EQ(shellLinkTarget(concat({header(Flag::linkInfo | Flag::forceNoLinkInfo),
                                      localLinkInfo("C:\\x.bin", "")}),
                              "/"),
              std::nullopt);
}

// Every cut of a valid link stops inside one of its parts; none may be read past its end.
TEST(ShellLink, TruncatedLinkIsNoLink)
{
    const Bytes link = fullLink("..\\roms\\game.smc");
    ASSERT_TRUE(shellLinkTarget(link, "/").has_value());
    // This runs through every prefix from the empty one up to one byte short of the whole link.
    // The full link itself is checked above.
    for (std::size_t length = 0; length < link.size(); ++length) {
        const Bytes cut(link.begin(), link.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(shellLinkTarget(cut, "/"), std::nullopt) << "length " << length;
    }
}

TEST(ShellLink, CorruptedFieldsAreRefused)
{
    const Bytes link = concat({header(Flag::linkInfo), localLinkInfo("C:\\a.bin", "")});
    // LinkInfo begins straight after the fixed 0x4C-byte header because this link has no ID list.
    const std::size_t info = 0x4C;
    struct Case {
        const char* description;
        std::size_t at;
        std::uint32_t value;
        int width;
    };
    // The offsets inside LinkInfo count from its start. Size is at 0, header size at 4, the flags
    // at 8, the local base path offset at 16 and the suffix offset at 24. Setting the flags to 0
    // leaves neither a local nor a network path.
    const Case cases[] = {
        {"header size", 0, 0x4D, 4},
        {"class identifier", 19, 0x47, 1},
        {"LinkInfo size past the end", info, 0xFFFFFFFF, 4},
        {"LinkInfo size below its header", info, 0x10, 4},
        {"LinkInfo header size", info + 4, 0x10, 4},
        {"base path offset past the block", info + 16, 0x1000, 4},
        {"suffix offset past the block", info + 24, 0xFFFFFFF0, 4},
        {"no kind of path", info + 8, 0, 4},
    };
    for (const Case& c : cases) {
        Bytes bad = link;
        // Writes value little-endian over width bytes. For example, 0x1000 with width 4 becomes 00
        // 10 00 00.
        for (int i = 0; i < c.width; ++i) {
            bad[c.at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.value >> (8 * i));
        }
        EXPECT_EQ(shellLinkTarget(bad, "/"), std::nullopt) << c.description;
    }

    // Strings must end inside the LinkInfo block, not merely somewhere in the file: shorten the
    // block by its last two bytes (the two NULs) while the file still holds them.
    Bytes unterminated = link;
    // Only the low byte of the LinkInfo size is lowered by two.
    unterminated[info] = static_cast<std::uint8_t>(unterminated[info] - 2);
    EXPECT_EQ(shellLinkTarget(unterminated, "/"), std::nullopt);

    // The name string claims 500 characters, but only 100 zero bytes follow its count.
    Bytes longString = concat({header(Flag::name)});
    put16(longString, 500);
    longString.resize(longString.size() + 100);
    EXPECT_EQ(shellLinkTarget(longString, "/"), std::nullopt) << "string data past the end";
}

// Damage anywhere may give any answer but a crash or a read outside the bytes.
TEST(ShellLink, EveryDamagedByteIsSurvived)
{
    // The trailing bytes are ANSI string data for the relative path: a 16-bit count of 4, then
    // four characters.
    const Bytes link = concat({header(Flag::idList | Flag::linkInfo | Flag::relativePath), idList(),
                               networkLinkInfo("\\\\s\\t", "u"), Bytes{4, 0, 'a', '\\', 'b', 'c'}});
    for (std::size_t at = 0; at < link.size(); ++at) {
        // Each of these values replaces the byte at every position in turn. The result is thrown
        // away, because the test only checks that the call returns.
        for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            Bytes bad = link;
            bad[at] = value;
            (void)shellLinkTarget(bad, "/");
        }
    }
}

// --- Desktop entries ---

TEST(DesktopEntry, FileLinksResolveToTheirDecodedPath)
{
    struct Case {
        std::string_view text;
        std::optional<std::string> expected;
    };
    // Accepted cases show the following. Hex escapes may be upper or lower case. The scheme may be
    // upper case. Host "localhost" is allowed. A BOM, CRLF and spaces around '=' are accepted. A
    // localised key such as URL[de] is ignored. The escape \s gives a space. Only keys in the
    // [Desktop Entry] group count. The last cases return nullopt: Type is not Link or is missing,
    // URL is missing or sits in another group, there is no group header, the scheme is not file,
    // the host is remote, the path is empty, an escape is cut short or is not hex, %00 appears, or
    // a raw NUL is in the text.
    const Case cases[] = {
        {"[Desktop Entry]\nType=Link\nURL=file:///home/u/rom.smc\n", "/home/u/rom.smc"},
        {"[Desktop Entry]\nType=Link\nURL=file:///roms/My%20Game%21.smc", "/roms/My Game!.smc"},
        {"[Desktop Entry]\nType=Link\nURL=file:///caf%C3%a9.gb", "/caf\xC3\xA9.gb"},
        {"[Desktop Entry]\nType=Link\nURL=file://localhost/a.bin", "/a.bin"},
        {"[Desktop Entry]\nType=Link\nURL=FILE:///a.bin", "/a.bin"},
        {"\xEF\xBB\xBF# made by hand\r\n\r\n[Desktop Entry]\r\nName=ROM\r\nType = Link\r\n"
         "URL = file:///crlf.bin\r\n",
         "/crlf.bin"},
        {"[Desktop Entry]\nURL[de]=file:///de.bin\nURL=file:///a\\sb.bin\nType=Link\n", "/a b.bin"},
        {"[Desktop Entry]\nType=Link\nURL=file:///main.bin\n[Desktop Action x]\nURL=file:///x\n",
         "/main.bin"},
        // Not links, or links to nothing this machine has as a file.
        {"[Desktop Entry]\nType=Application\nURL=file:///a.bin\nExec=a\n", std::nullopt},
        {"[Desktop Entry]\nURL=file:///a.bin\n", std::nullopt},
        {"[Desktop Entry]\nType=Link\n", std::nullopt},
        {"[Desktop Entry]\nType=Link\n[Desktop Action x]\nURL=file:///x\n", std::nullopt},
        {"Type=Link\nURL=file:///a.bin\n", std::nullopt},
        {"[Desktop Entry]\nType=Link\nURL=https://example.org/a.bin\n", std::nullopt},
        {"[Desktop Entry]\nType=Link\nURL=file://server/share/a.bin\n", std::nullopt},
        {"[Desktop Entry]\nType=Link\nURL=file://\n", std::nullopt},
        {"[Desktop Entry]\nType=Link\nURL=file:///a%4", std::nullopt},
        {"[Desktop Entry]\nType=Link\nURL=file:///a%zz.bin", std::nullopt},
        {"[Desktop Entry]\nType=Link\nURL=file:///a%00.bin", std::nullopt},
        {"[Desktop Entry]\nType=Link\nURL=file:///x/target.bin\0.evil\n"sv, std::nullopt},
        {"[Desktop Entry]\nType=Link\nURL=file:///x/target.bin\0"sv, std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktopEntryTarget(c.text), c.expected) << c.text;
    }
}

// --- Files on disk ---

TEST(ResolveShortcutFile, ReadsEitherKindFromDiskAndNothingElse)
{
    test::TempDir dir;
    const std::string desktop = dir.file("rom.desktop");
    const std::string text = "[Desktop Entry]\nType=Link\nURL=file:///srv/rom.smc\n";
    test::writeBytes(desktop, Bytes(text.begin(), text.end()));
    EXPECT_EQ(resolveShortcutFile(desktop), "/srv/rom.smc");

    const std::string lnk = dir.file("rom.lnk");
    test::writeBytes(lnk, concat({header(Flag::linkInfo), localLinkInfo("C:\\rom.smc", "")}));
    EXPECT_EQ(resolveShortcutFile(lnk), "C:\\rom.smc");

    const std::string rom = dir.file("game.smc");
    test::writeBytes(rom, Bytes(4096, 0xEA));
    const std::string huge = dir.file("huge.desktop");
    Bytes big(text.begin(), text.end());
    // The file still begins with a valid entry, but padding takes it one byte past 1 MiB, and it
    // must be refused.
    big.resize((1u << 20) + 1, '\n');
    test::writeBytes(huge, big);
    // None of these is a shortcut: a plain ROM, the oversized entry, a directory, a missing file
    // and an empty path.
    std::vector<std::string> notShortcuts = {rom, huge, dir.path(), dir.file("missing.lnk"), ""};
#ifndef _WIN32 // symbolic links and FIFOs are POSIX's
    const std::string link = dir.file("symlink.desktop");
    ASSERT_EQ(::symlink(desktop.c_str(), link.c_str()), 0);
    const std::string fifo = dir.file("fifo");
    // The FIFO has no writer. If the resolver opened it for reading, the test would hang there
    // instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    notShortcuts.insert(notShortcuts.end(), {link, fifo});
#endif
    for (const std::string& path : notShortcuts) {
        EXPECT_EQ(resolveShortcutFile(path), std::nullopt) << path;
    }
}

} // namespace
} // namespace tess
