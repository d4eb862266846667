// The settings store: a key under HKEY_CURRENT_USER. Texts are REG_SZ, numbers REG_DWORD.

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_services.h"

namespace tess::platform::win32 {

namespace {

// "Software/Tessarine/1.0/0" as the registry writes it, without separators at either end.
std::optional<std::wstring> keyPathOf(std::string_view path)
{
    std::optional<std::wstring> wide = exactWideText(path);
    if (!wide) {
        return std::nullopt;
    }
    for (wchar_t& c : *wide) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    const std::size_t first = wide->find_first_not_of(L'\\');
    if (first == std::wstring::npos) {
        return std::nullopt;
    }
    const std::size_t last = wide->find_last_not_of(L'\\');
    return wide->substr(first, last - first + 1);
}

// A value name as the registry takes it: exact, without a NUL inside.
std::optional<std::wstring> valueNameOf(std::string_view name)
{
    std::optional<std::wstring> wide = exactWideText(name);
    if (!wide || wide->find(L'\0') != std::wstring::npos) {
        return std::nullopt;
    }
    return wide;
}

class RegistryKey : public SettingsKey {
  public:
    explicit RegistryKey(HKEY key) : key_(key) {}
    ~RegistryKey() override { ::RegCloseKey(key_); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    std::optional<std::string> readString(std::string_view name) override
    {
        const std::optional<std::wstring> value = valueNameOf(name);
        if (!value) {
            return std::nullopt;
        }
        // The value may change between asking its size and reading it: asked again then.
        std::wstring text(64, L'\0');
        for (int attempt = 0; attempt < 4; ++attempt) {
            DWORD type = 0;
            auto bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
            const LSTATUS status = ::RegQueryValueExW(key_, value->c_str(), nullptr, &type,
                                                      reinterpret_cast<BYTE*>(text.data()), &bytes);
            if (status == ERROR_MORE_DATA) {
                text.assign(bytes / sizeof(wchar_t) + 1, L'\0');
                continue;
            }
            if (status != ERROR_SUCCESS || type != REG_SZ) {
                return std::nullopt;
            }
            // The stored text may or may not end in its NUL.
            text.resize(bytes / sizeof(wchar_t));
            text.resize(std::wcslen(text.c_str()));
            return narrowText(text);
        }
        return std::nullopt;
    }

    std::optional<std::uint32_t> readNumber(std::string_view name) override
    {
        const std::optional<std::wstring> value = valueNameOf(name);
        if (!value) {
            return std::nullopt;
        }
        DWORD type = 0;
        DWORD number = 0;
        DWORD bytes = sizeof(number);
        if (::RegQueryValueExW(key_, value->c_str(), nullptr, &type,
                               reinterpret_cast<BYTE*>(&number), &bytes) != ERROR_SUCCESS ||
            type != REG_DWORD || bytes != sizeof(number)) {
            return std::nullopt;
        }
        return number;
    }

    bool writeString(std::string_view name, std::string_view text) override
    {
        const std::optional<std::wstring> value = valueNameOf(name);
        const std::optional<std::wstring> wide = exactWideText(text);
        // Text that is not UTF-8, or that holds a NUL, would not read back as it was written.
        if (!value || !wide || wide->find(L'\0') != std::wstring::npos) {
            failed_ = true;
            return false;
        }
        const auto bytes = static_cast<DWORD>((wide->size() + 1) * sizeof(wchar_t));
        return stored(::RegSetValueExW(key_, value->c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(wide->c_str()), bytes));
    }

    bool writeNumber(std::string_view name, std::uint32_t number) override
    {
        const std::optional<std::wstring> value = valueNameOf(name);
        if (!value) {
            failed_ = true;
            return false;
        }
        const DWORD data = number;
        return stored(::RegSetValueExW(key_, value->c_str(), 0, REG_DWORD,
                                       reinterpret_cast<const BYTE*>(&data), sizeof(data)));
    }

    // The program checks the writes once, here: a value that did not reach the store since the
    // key was opened fails the flush as the flush itself does.
    bool flush() override { return ::RegFlushKey(key_) == ERROR_SUCCESS && !failed_; }

  private:
    bool stored(LSTATUS status)
    {
        failed_ = failed_ || status != ERROR_SUCCESS;
        return status == ERROR_SUCCESS;
    }

    HKEY key_;
    bool failed_ = false;
};

} // namespace

std::unique_ptr<SettingsKey> openRegistryKey(std::string_view path, bool create)
{
    const std::optional<std::wstring> keyPath = keyPathOf(path);
    if (!keyPath) {
        return nullptr;
    }
    HKEY key = nullptr;
    LSTATUS status = ERROR_SUCCESS;
    if (create) {
        status = ::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath->c_str(), 0, nullptr,
                                   REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                                   nullptr);
    } else {
        status =
            ::RegOpenKeyExW(HKEY_CURRENT_USER, keyPath->c_str(), 0, KEY_READ | KEY_WRITE, &key);
        if (status == ERROR_ACCESS_DENIED) {
            // A key the user may read but not change still gives its values; the writes fail.
            status = ::RegOpenKeyExW(HKEY_CURRENT_USER, keyPath->c_str(), 0, KEY_READ, &key);
        }
    }
    if (status != ERROR_SUCCESS) {
        return nullptr;
    }
    return std::make_unique<RegistryKey>(key);
}

} // namespace tess::platform::win32
