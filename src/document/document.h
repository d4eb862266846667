#pragma once

#include "core/bstring.h"

#include <cstdint>
#include <memory>

namespace tess {

// The open file, held whole in memory. Offsets are 32-bit like the rest of the program, so a
// buffer never holds 2 GiB or more.
class RomBuffer {
  public:
    // The largest file a buffer can hold: every offset must fit in 32 signed bits.
    static constexpr std::int64_t maxSize = INT32_MAX;

    std::int32_t size() const { return size_; }
    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::uint8_t operator[](std::int32_t index) const
    {
        return bytes_[static_cast<std::size_t>(index)];
    }

    // Takes over a block of `size` bytes (the block may be null when size is 0).
    void replace(std::unique_ptr<std::uint8_t[]> bytes, std::int32_t size)
    {
        bytes_ = std::move(bytes);
        size_ = bytes_ ? size : 0;
    }
    void clear() { replace(nullptr, 0); }

  private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::int32_t size_ = 0;
};

// How typed numbers are read and tile addresses shown: plain file offsets, or SNES addresses.
enum class OffsetMode : int { StandardHex = 0, LoRom = 1, HiRom = 2 };

// The document: the file's bytes, its name and flags, and the addressing settings.
struct Document {
    RomBuffer rom;
    BString currentFileName;   // the path last loaded or saved as
    bool fileModified = false; // the buffer holds changes not yet written
    bool fileLoaded = false;   // a file has been opened
    OffsetMode offsetMode = OffsetMode::StandardHex;
    std::int32_t snesHeaderSize = 512; // the copier header before the cartridge data
    std::int32_t baseOffset = 512;     // the first file offset of the tile view's grid
};

inline std::int32_t fileSize(const Document& document)
{
    return document.rom.size();
}

} // namespace tess
