#pragma once

#include "document/document.h"
#include "document/offset_text.h"

#include <cstdint>
#include <optional>

namespace tess {

// SNES addresses map onto the file by a plain shift: LoROM 0x8000 and HiROM 0xC00000 both name
// the first byte after the copier header. The arithmetic wraps like the 32-bit integers the
// addresses are typed as.
constexpr std::int32_t loRomBase = 0x8000;
constexpr std::int32_t hiRomBase = 0xC00000;

// The file offset a typed number names in `mode`.
std::int32_t addressToOffset(OffsetMode mode, std::int32_t snesHeaderSize, std::int32_t number);
// The address shown for a file offset in `mode`.
std::int32_t offsetToAddress(OffsetMode mode, std::int32_t snesHeaderSize, std::int32_t offset);

// The file offset a typed number names, in 64 bits: no typed number or header size wraps it round
// into the file, so the caller's check against 0 .. file size is always right.
std::int64_t addressToOffsetWide(OffsetMode mode, std::int32_t snesHeaderSize, std::int64_t number);
std::int64_t addressToOffsetWide(const Document& document, std::int64_t number);

// The file offset of the ROM byte the cartridge shows at bank:address, as the console maps it
// (unlike the plain numbers above, banks fold): LoROM puts 32 KiB of ROM at $8000-$FFFF of banks
// $00-$7D and their mirrors $80-$FF; HiROM puts 64 KiB in each of banks $C0-$FF and their mirrors
// $40-$7D, and the upper halves of those again at $8000-$FFFF of banks $00-$3F and $80-$BF.
// Nothing for an address where the mode has no ROM (work RAM, I/O), or outside LoROM and HiROM.
std::optional<std::int64_t> bankAddressToOffset(OffsetMode mode, std::int32_t snesHeaderSize,
                                                BankAddress where);

// The same, with the document's current mode and header size.
std::int32_t addressToOffset(const Document& document, std::int32_t number);
std::int32_t offsetToAddress(const Document& document, std::int32_t offset);

} // namespace tess
