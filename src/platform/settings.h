#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tess::platform {

// An open key of the settings store (on Windows a registry key under the current user). Reads
// give nothing when the value is missing or of the wrong kind.
class SettingsKey {
  public:
    virtual ~SettingsKey() = default;
    virtual std::optional<std::string> readString(std::string_view name) = 0;
    virtual std::optional<std::uint32_t> readNumber(std::string_view name) = 0;
    virtual bool writeString(std::string_view name, std::string_view value) = 0;
    virtual bool writeNumber(std::string_view name, std::uint32_t value) = 0;
    // Makes the written values durable; false when they could not be stored.
    virtual bool flush() = 0;
};

} // namespace tess::platform
