/*
 * Converts between typed SNES addresses and file offsets by a fixed shift: the mode's base is
 * subtracted and the copier header added, and the reverse for display. StandardHex leaves numbers
 * unchanged. The 32-bit forms wrap through unsigned arithmetic, the wide form keeps 64 bits for
 * range checks, and bankAddressToOffset folds bank mirrors instead of shifting.
 */
#include "document/offset_mode.h"

namespace tess {

namespace {

// Two's-complement wrap instead of signed overflow, so odd header sizes cannot make the
// arithmetic undefined.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b, std::int32_t c)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b) +
                                     static_cast<std::uint32_t>(c));
}

std::int32_t modeBase(OffsetMode mode)
{
    switch (mode) {
    case OffsetMode::LoRom:
        return loRomBase;
    case OffsetMode::HiRom:
        return hiRomBase;
    case OffsetMode::StandardHex:
        break;
    }
    return 0;
}

bool isSnesMode(OffsetMode mode)
{
    return mode == OffsetMode::LoRom || mode == OffsetMode::HiRom;
}

} // namespace

std::int32_t addressToOffset(OffsetMode mode, std::int32_t snesHeaderSize, std::int32_t number)
{
    if (!isSnesMode(mode)) {
        return number;
    }
    // LoROM with a 512-byte header: 0x8000 + 512 - 0x8000 gives offset 512.
    return wrappingAdd(number, snesHeaderSize, -modeBase(mode));
}

std::int64_t addressToOffsetWide(OffsetMode mode, std::int32_t snesHeaderSize, std::int64_t number)
{
    if (!isSnesMode(mode)) {
        return number;
    }
    // In 64 bits, INT32_MIN in LoROM with no header gives -0x80008000, where 32-bit wrapping would
    // give 0x7FFF8000.
    return number + snesHeaderSize - modeBase(mode);
}

std::int64_t addressToOffsetWide(const Document& document, std::int64_t number)
{
    return addressToOffsetWide(document.offsetMode, document.snesHeaderSize, number);
}

std::int32_t offsetToAddress(OffsetMode mode, std::int32_t snesHeaderSize, std::int32_t offset)
{
    if (!isSnesMode(mode)) {
        return offset;
    }
    // Negating the header size through unsigned keeps INT32_MIN well defined.
    const auto negatedHeader =
        static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(snesHeaderSize));
    // The reverse: offset 512 in HiROM with a 512-byte header shows as 0xC00000.
    return wrappingAdd(offset, negatedHeader, modeBase(mode));
}

std::optional<std::int64_t> bankAddressToOffset(OffsetMode mode, std::int32_t snesHeaderSize,
                                                BankAddress where)
{
    const std::int64_t bank = where.bank;
    const std::int64_t address = where.address;
    const bool upperHalf = address >= 0x8000;
    const bool workRam = bank == 0x7E || bank == 0x7F;
    std::int64_t romOffset = 0;
    switch (mode) {
    case OffsetMode::LoRom:
        if (!upperHalf || workRam) {
            return std::nullopt;
        }
        // Bank $80 address $8000 gives 0 + header; the lower half and the work RAM banks have no
        // ROM.
        romOffset = (bank & 0x7F) * 0x8000 + (address - 0x8000);
        break;
    case OffsetMode::HiRom:
        if (workRam || (!upperHalf && (bank & 0x40) == 0)) {
            return std::nullopt;
        }
        // Bank $C0 and bank $40 at $1234 both give 0x1234 + header, and bank $00 at $8000 gives
        // 0x8000, the upper half of bank $C0.
        romOffset = (bank & 0x3F) * 0x10000 + address;
        break;
    case OffsetMode::StandardHex:
        return std::nullopt;
    }
    return romOffset + snesHeaderSize;
}

std::int32_t addressToOffset(const Document& document, std::int32_t number)
{
    return addressToOffset(document.offsetMode, document.snesHeaderSize, number);
}

std::int32_t offsetToAddress(const Document& document, std::int32_t offset)
{
    return offsetToAddress(document.offsetMode, document.snesHeaderSize, offset);
}

} // namespace tess
