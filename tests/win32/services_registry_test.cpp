// The settings store on the registry, under a scratch key of this test run.

#include "platform/win32/win32_services.h"

#include <gtest/gtest.h>

#include <string>

namespace tess::test {
namespace {

using platform::win32::openRegistryKey;

// HKCU\Software\Tessarine-test-<pid>, removed with everything in it afterwards.
class RegistryTest : public ::testing::Test {
  protected:
    // gtest makes a fresh fixture for each test, so each test's key and everything below it are
    // deleted when that test ends.
    ~RegistryTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, wideScratch().c_str()); }

    std::wstring wideScratch() const
    {
        // The process id keeps runs apart; this wide path must name the same key as scratch.
        return L"Software\\Tessarine-test-" + std::to_wstring(::GetCurrentProcessId());
    }

    // The value as the registry itself holds it.
    DWORD typeOf(const std::wstring& key, const wchar_t* name)
    {
        // REG_NONE is returned when the value cannot be read, so a missing value and a failed
        // query look alike.
        DWORD type = REG_NONE;
        const std::wstring path = wideScratch() + L"\\" + key;
        // RRF_RT_ANY with no data buffer asks for the type alone, whatever kind the value is.
        if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_ANY, &type, nullptr,
                           nullptr) != ERROR_SUCCESS) {
            return REG_NONE;
        }
        return type;
    }

    // The same key path as narrow text, which the wrapper takes.
    const std::string scratch =
        "Software\\Tessarine-test-" + std::to_string(::GetCurrentProcessId());
};

TEST_F(RegistryTest, TextsAndNumbersReadBackAsWritten)
{
    // Creating makes both missing levels, 1.0 and 0.
    auto key = openRegistryKey(scratch + "\\1.0\\0", true);
    ASSERT_NE(key, nullptr);
    struct Text {
        const char* name;
        std::string value;
    };
    const Text texts[] = {
        {"BrowserName", ""},
        {"MRU_File1", "C:\\ROMs\\Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\\game.sfc"},
        {"MRU_File2", std::string(300, 'x')}, // longer than any first guess at its size
        {"Emoji \xF0\x9F\x8E\xA8", "\xF0\x9F\x8E\xA8"},
    };
    for (const Text& t : texts) {
        EXPECT_TRUE(key->writeString(t.name, t.value)) << t.name;
    }
    // Both ends of the unsigned range, checking that the top bit survives a REG_DWORD.
    const std::uint32_t numbers[] = {0, 1, 0x7FFFFFFF, 0xFFFFFFFF};
    for (const std::uint32_t n : numbers) {
        EXPECT_TRUE(key->writeNumber("n" + std::to_string(n), n));
    }
    EXPECT_TRUE(key->flush());

    // Read through a key opened afresh, as the next start does.
    key.reset();
    // The writing key was closed first, so this handle is a new one.
    auto again = openRegistryKey(scratch + "/1.0/0/", false);
    ASSERT_NE(again, nullptr) << "forward slashes and a trailing separator name the same key";
    for (const Text& t : texts) {
        EXPECT_EQ(again->readString(t.name), t.value) << t.name;
    }
    for (const std::uint32_t n : numbers) {
        EXPECT_EQ(again->readNumber("n" + std::to_string(n)), n);
    }
    // Kept in the registry's own kinds, for regedit and for other versions of the program.
    EXPECT_EQ(typeOf(L"1.0\\0", L"MRU_File1"), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(typeOf(L"1.0\\0", L"n1"), static_cast<DWORD>(REG_DWORD));
}

TEST_F(RegistryTest, MissingValuesAndWrongKindsReadAsNothing)
{
    auto key = openRegistryKey(scratch, true);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->writeString("text", "12"));
    ASSERT_TRUE(key->writeNumber("number", 12));
    const std::wstring path = wideScratch();
    HKEY raw = nullptr;
    // These values are written with the raw API, past the wrapper, as another program would.
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_WRITE, &raw), ERROR_SUCCESS);
    // Eight bytes whose first four match the DWORD 1; written as a QWORD and as 4-byte BINARY,
    // neither may read as a number.
    const BYTE eight[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    ::RegSetValueExW(raw, L"qword", 0, REG_QWORD, eight, sizeof eight);
    ::RegSetValueExW(raw, L"binary", 0, REG_BINARY, eight, 4);
    // sizeof expand includes the terminating zero, as REG_EXPAND_SZ data needs.
    const wchar_t expand[] = L"%TEMP%";
    ::RegSetValueExW(raw, L"expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand),
                     sizeof expand);
    ::RegCloseKey(raw);

    EXPECT_EQ(key->readString("missing"), std::nullopt);
    EXPECT_EQ(key->readNumber("missing"), std::nullopt);
    // The string "12" is not read as the number 12, nor the number as text.
    EXPECT_EQ(key->readNumber("text"), std::nullopt);
    EXPECT_EQ(key->readString("number"), std::nullopt);
    EXPECT_EQ(key->readNumber("qword"), std::nullopt);
    EXPECT_EQ(key->readNumber("binary"), std::nullopt) << "four bytes, but not a number";
    EXPECT_EQ(key->readString("binary"), std::nullopt);
    EXPECT_EQ(key->readString("expand"), std::nullopt);
    EXPECT_EQ(key->readString("text"), "12");
    EXPECT_EQ(key->readNumber("number"), 12u);
}

TEST_F(RegistryTest, AKeyThatIsNotThereOpensOnlyWhenCreated)
{
    EXPECT_EQ(openRegistryKey(scratch + "\\never", false), nullptr);
    EXPECT_EQ(openRegistryKey(scratch + "\\never", false), nullptr) << "asking did not make it";
    // An empty path and one of separators only name no subkey, so nothing opens even when
    // creating.
    EXPECT_EQ(openRegistryKey("", true), nullptr);
    EXPECT_EQ(openRegistryKey("\\/", true), nullptr);
    EXPECT_NE(openRegistryKey(scratch + "\\never", true), nullptr);
    EXPECT_NE(openRegistryKey(scratch + "\\never", false), nullptr);
}

TEST_F(RegistryTest, TextThatWouldNotReadBackIsRefusedAndFailsTheFlush)
{
    auto key = openRegistryKey(scratch, true);
    ASSERT_NE(key, nullptr);
    // A fresh key flushes fine, so the later false comes from the refused writes.
    EXPECT_TRUE(key->flush());
    // 0xE9 alone is not valid UTF-8, so the text could not be stored as the same characters.
    EXPECT_FALSE(key->writeString("latin1", "caf\xE9"));
    EXPECT_EQ(key->readString("latin1"), std::nullopt) << "nothing half written";
    // A zero inside would end REG_SZ text early, so "a\0b" would read back as "a".
    EXPECT_FALSE(key->writeString("nul", std::string("a\0b", 3)));
    EXPECT_FALSE(key->flush()) << "the program learns of the lost values here";
}

} // namespace
} // namespace tess::test
