/*
 * Checks the mapping between file offsets and addresses in each offset mode, in both directions,
 * and the status line shown for a decoded tile. The table pins each mode. Standard hex is the
 * identity and ignores the header. LoROM adds 0x8000 to the offset past the header, and HiROM adds
 * 0xC00000. The status-line cases decode a tile from a zeroed 4096-byte document and compare the
 * whole text, whose byte count is the tile's size in that format.
 */
#include "tile_fixtures.h"

#include "document/offset_mode.h"
#include "tiles/codec.h"

#include <gtest/gtest.h>

#include <climits>

namespace tess {
namespace {

TEST(OffsetMode, AddressesShiftByTheHeaderSizeAndTheModeBase)
{
    // Each case is one pair that must map both ways in its mode with its header size.
    struct Case {
        OffsetMode mode;
        std::int32_t header, address, offset;
    };
    // Worked example: LoROM with a 512-byte header puts offset 512 at 0x8000, so 0x7E00 lands on
    // offset 0 and 0x7DFF on -1. Negative results are kept as they are, not clamped.
    const Case cases[] = {
        {OffsetMode::StandardHex, 512, 0x200, 0x200}, {OffsetMode::StandardHex, 512, -5, -5},
        {OffsetMode::LoRom, 512, 0x8000, 512},        {OffsetMode::LoRom, 512, 0x7E00, 0},
        {OffsetMode::LoRom, 512, 0x7DFF, -1},         {OffsetMode::LoRom, 0, 0x8000, 0},
        {OffsetMode::HiRom, 512, 0xC00000, 512},      {OffsetMode::HiRom, 512, 0xC00200, 1024},
        {OffsetMode::HiRom, -512, 0xC00000, -512},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(addressToOffset(c.mode, c.header, c.address), c.offset) << c.address;
        EXPECT_EQ(offsetToAddress(c.mode, c.header, c.offset), c.address) << c.offset;
    }
    // Wraps like 32-bit integers instead of overflowing.
    EXPECT_EQ(addressToOffset(OffsetMode::LoRom, INT_MAX, INT_MAX), -2 - 0x8000);
    // 0 - INT_MIN wraps to INT_MIN, and adding the HiROM base gives INT_MIN + 0xC00000.
    EXPECT_EQ(offsetToAddress(OffsetMode::HiRom, INT_MIN, 0), INT_MIN + 0xC00000);

    // The Document overloads take the mode and header size from the document: 1024 - 512 + 0x8000
    // gives 0x8200.
    Document document;
    document.offsetMode = OffsetMode::LoRom;
    document.snesHeaderSize = 512;
    EXPECT_EQ(addressToOffset(document, 0x8000), 512);
    EXPECT_EQ(offsetToAddress(document, 1024), 0x8200);
}

TEST(TileStatusText, ShowsOffsetAddressAndByteCount)
{
    struct Case {
        const char* name;
        OffsetMode mode;
        std::int32_t header, offset, colours, rows;
        const char* expected;
    };
    // Bytes are the tile's size. 16 colours is 4 bits a pixel, so 8 rows of 8 pixels take 32
    // bytes, and 2 colours over 12 rows take 12. The last address is 0 - 0x9000 + 0x8000, a
    // negative value printed as its 32-bit pattern in lower-case hex.
    const Case cases[] = {
        {"LoROM 4bpp 8x8", OffsetMode::LoRom, 512, 1024, 16, 8, "Offset 1024=0x8200 Bytes 32"},
        {"standard 1bpp 8x8", OffsetMode::StandardHex, 512, 512, 2, 8, "Offset 512=0x200 Bytes 8"},
        {"LoROM first byte", OffsetMode::LoRom, 512, 512, 4, 8, "Offset 512=0x8000 Bytes 16"},
        {"HiROM lower-case hex", OffsetMode::HiRom, 512, 1024, 4, 12,
         "Offset 1024=0xc00200 Bytes 24"},
        {"header larger than the offset", OffsetMode::LoRom, 0x9000, 0, 2, 12,
         "Offset 0=0xfffff000 Bytes 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every offset used here plus its tile size fits inside 4096 bytes, which is why
        // decodeTile is asserted to succeed.
        Document document = test::documentWith(std::vector<std::uint8_t>(4096));
        document.offsetMode = c.mode;
        document.snesHeaderSize = c.header;
        Tile tile;
        tile.build(c.rows, 8, 7, 7, 1.0, 3);
        ASSERT_TRUE(decodeTile(tile, c.offset, *formatFor(c.colours), document));
        EXPECT_EQ(tileStatusText(tile, document).str(), c.expected);
    }
}

} // namespace
} // namespace tess
