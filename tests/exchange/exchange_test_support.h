#pragma once

#include "exchange/exchange_context.h"
#include "platform/scripted/scripted_platform.h"
#include "support/test_support.h"
#include "tiles/palette.h"
#include "tiles/picture.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace tess::test {

// Committed input files live beside this header: malformed/ and standard/.
inline std::string exchangeFixture(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(__FILE__).parent_path() / folder / name).string();
}

inline Palette defaultPalette()
{
    Palette palette;
    fillDefaultPalette(palette);
    return palette;
}

// A rows x columns picture whose pixel (r, c) is indexOf(r, c).
inline Picture pictureOf(std::int32_t rows, std::int32_t columns,
                         const std::function<int(std::int32_t, std::int32_t)>& indexOf)
{
    Picture picture(rows, columns);
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            picture.set(r, c, static_cast<std::uint8_t>(indexOf(r, c)));
        }
    }
    return picture;
}

inline void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The bytes of a 24-bit BMP whose header says width x height (negative: top-down) with the
// given data offset and information header size, followed by `data` as the pixel bytes.
inline std::vector<std::uint8_t> bmpBytes(std::int32_t width, std::int32_t height,
                                          const std::vector<std::uint8_t>& data,
                                          std::int32_t dataOffset = 54,
                                          std::int32_t infoHeaderSize = 40,
                                          std::uint16_t bitsPerPixel = 24)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(dataOffset > 54 ? dataOffset : 54), 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<std::uint32_t>(out.size() + data.size()));
    put32(out, 10, static_cast<std::uint32_t>(dataOffset));
    put32(out, 14, static_cast<std::uint32_t>(infoHeaderSize));
    put32(out, 18, static_cast<std::uint32_t>(width));
    put32(out, 22, static_cast<std::uint32_t>(height));
    out[26] = 1;
    out[28] = static_cast<std::uint8_t>(bitsPerPixel & 0xFF);
    out[29] = static_cast<std::uint8_t>(bitsPerPixel >> 8);
    put32(out, 34, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

#ifndef _WIN32
// While it lives, no file can grow past `bytes`: a write beyond fails half-way, as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};
#endif

// A context over a scripted platform. Each fixture has its own data folder (not yet created) so
// scratch files never meet across tests.
struct ExchangeFixture {
    ExchangeFixture() { platform.systemDir = home.file("data/tessarine"); }

    TempDir home;
    platform::ScriptedPlatform platform;
    Palette palette = defaultPalette();
    ExchangeContext context{platform, palette, 42};
};

} // namespace tess::test
