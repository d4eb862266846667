#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tess {

// The tile-size combo's items: the width comes first in the text, so "8x12" is 12 rows high.
constexpr std::array<const char*, 2> tileSizeItemTexts = {"8x8", "8x12"};

struct TileDimensions {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    bool operator==(const TileDimensions&) const = default;
};
constexpr std::array<TileDimensions, 2> tileSizeDimensionValues = {TileDimensions{8, 8},
                                                                   TileDimensions{12, 8}};

// The shape of a tile-size index; any index but 1 ("8x12") is 8x8.
constexpr TileDimensions tileShapeFor(std::int32_t tileSizeIndex)
{
    return tileSizeDimensionValues[tileSizeIndex == 1 ? 1 : 0];
}

// Where the bytes of an 8-pixel-wide tile lie, and how a row's pixels are packed in them.
//  - Planar: plane p of row r is the byte at planeBase[p] + r * planeStride[p] from the tile's
//    first byte; bit 7 of every plane byte is the leftmost pixel. Up to 8 planes.
//  - Packed: row r starts at byte r * rowBytes; with 4 bits a pixel each byte holds two pixels
//    (the left one in the high nibble, or in the low one with lowNibbleFirst), with 8 bits a byte
//    is a pixel.
struct TileLayout {
    enum class Kind : std::uint8_t { Planar, Packed };

    Kind kind = Kind::Planar;
    std::int32_t rows = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t bytes = 0;
    std::array<std::int32_t, 8> planeBase{};
    std::array<std::int32_t, 8> planeStride{};
    std::int32_t rowBytes = 0;
    bool lowNibbleFirst = false;
};

constexpr TileLayout planarLayout(std::int32_t rows, std::int32_t bits, std::int32_t bytes,
                                  std::array<std::int32_t, 8> base,
                                  std::array<std::int32_t, 8> stride)
{
    return TileLayout{TileLayout::Kind::Planar, rows, bits, bytes, base, stride, 0, false};
}

constexpr TileLayout packedLayout(std::int32_t rows, std::int32_t bits, bool lowNibbleFirst)
{
    const std::int32_t rowBytes = bits; // 8 pixels of `bits` bits
    return TileLayout{
        TileLayout::Kind::Packed, rows, bits, rows * rowBytes, {}, {}, rowBytes, lowNibbleFirst};
}

// The file's tile layouts: 8 rows, and 12 rows (1 and 2 bits only).
inline constexpr TileLayout layout8Rows1Bit = planarLayout(8, 1, 8, {0}, {1}); // a byte per row
// Planes 0 and 1 interleaved row by row.
inline constexpr TileLayout layout8Rows2Bits = planarLayout(8, 2, 16, {0, 1}, {2, 2});
// The interleaved pairs, then plane 2 alone.
inline constexpr TileLayout layout8Rows3Bits = planarLayout(8, 3, 24, {0, 1, 16}, {2, 2, 1});
// Two interleaved pairs, planes 0/1 then 2/3.
inline constexpr TileLayout layout8Rows4Bits = planarLayout(8, 4, 32, {0, 1, 16, 17}, {2, 2, 2, 2});
inline constexpr TileLayout layout12Rows1Bit = planarLayout(12, 1, 12, {0}, {1});
// All plane-0 bytes, then all plane-1 bytes.
inline constexpr TileLayout layout12Rows2Bits = planarLayout(12, 2, 24, {0, 12}, {1, 1});

// The other consoles' 8x8 layouts.
// NES: all plane-0 bytes (rows 0-7), then all plane-1 bytes.
inline constexpr TileLayout layoutNes = planarLayout(8, 2, 16, {0, 8}, {1, 1});
// Master System and Game Gear: row r at byte 4r, its planes 0-3 one byte each.
inline constexpr TileLayout layoutSms = planarLayout(8, 4, 32, {0, 1, 2, 3}, {4, 4, 4, 4});
// Mega Drive: 4 bytes a row, the left pixel of each byte in its high nibble.
inline constexpr TileLayout layoutMd = packedLayout(8, 4, false);
// GBA and DS 16 colours: 4 bytes a row, the left pixel in the low nibble.
inline constexpr TileLayout layoutGba4 = packedLayout(8, 4, true);
// SNES 256 colours: plane pairs 0/1, 2/3, 4/5, 6/7 interleaved row by row, at 0, 16, 32, 48.
inline constexpr TileLayout layoutSnes8 =
    planarLayout(8, 8, 64, {0, 1, 16, 17, 32, 33, 48, 49}, {2, 2, 2, 2, 2, 2, 2, 2});
// GBA and DS 256 colours, SNES Mode 7 characters: a byte per pixel, row by row.
inline constexpr TileLayout layoutLinear8 = packedLayout(8, 8, false);

// One pixel format: everything the program knows of it, one row of `pixelFormats`. A format
// travels through the program as a reference to its row; its colour count is a property.
struct PixelFormat {
    const char* name;      // short name, as the sheet tool takes it
    const char* comboText; // the format combo's item, leading blanks included
    std::int32_t colourCount;
    std::int32_t bitsPerPixel;
    // By tile-size index (0 "8x8", 1 "8x12"): where a tile's bytes lie, or null when the format
    // has no tiles of that size.
    std::array<const TileLayout*, 2> layouts;

    // The layout of a tile-size index (any index but 1 is 8x8), or null.
    const TileLayout* layout(std::int32_t tileSizeIndex) const
    {
        return layouts[tileSizeIndex == 1 ? 1 : 0];
    }
    // Whether the format has tiles of that size: the format combo offers it then.
    bool offeredAt(std::int32_t tileSizeIndex) const
    {
        return (tileSizeIndex == 0 || tileSizeIndex == 1) && layout(tileSizeIndex) != nullptr;
    }
    // Bytes one tile takes in the file. A size the format has no tiles of takes one byte per row,
    // so the view's paging always has a positive step.
    std::int32_t bytesPerTile(std::int32_t tileSizeIndex) const
    {
        const TileLayout* l = layout(tileSizeIndex);
        return l != nullptr ? l->bytes : tileShapeFor(tileSizeIndex).rows;
    }
};

// In the format combo's order. The four SNES planar formats come first (they are also the Game
// Boy's 2-bit and the PC Engine's 4-bit layouts), with the texts stored files and users know.
inline constexpr std::array<PixelFormat, 10> pixelFormats = {{
    {"snes1", "  2 colors, 1 bit", 2, 1, {&layout8Rows1Bit, &layout12Rows1Bit}},
    {"snes2", "  4 colors, 2 bit", 4, 2, {&layout8Rows2Bits, &layout12Rows2Bits}},
    {"snes3", "  8 colors, 3 bit", 8, 3, {&layout8Rows3Bits, nullptr}},
    {"snes4", " 16 colors, 4 bit", 16, 4, {&layout8Rows4Bits, nullptr}},
    {"nes", "  4 colors, NES", 4, 2, {&layoutNes, nullptr}},
    {"sms", " 16 colors, Master System", 16, 4, {&layoutSms, nullptr}},
    {"md", " 16 colors, Mega Drive", 16, 4, {&layoutMd, nullptr}},
    {"gba4", " 16 colors, GBA", 16, 4, {&layoutGba4, nullptr}},
    {"snes8", "256 colors, SNES", 256, 8, {&layoutSnes8, nullptr}},
    {"gba8", "256 colors, GBA, Mode 7", 256, 8, {&layoutLinear8, nullptr}},
}};

// Other names the sheet tool takes for a format: {alias, name}.
inline constexpr std::array<std::array<const char*, 2>, 3> pixelFormatAliases = {{
    {"1bpp", "snes1"},
    {"gb", "snes2"},
    {"mode7", "gba8"},
}};

// The format the program starts with: 2 colours.
inline constexpr const PixelFormat& defaultPixelFormat = pixelFormats[0];

// The first format of a colour count (the SNES planar ones come first), or null when none has it.
constexpr const PixelFormat* formatFor(std::int32_t colourCount)
{
    for (const PixelFormat& format : pixelFormats) {
        if (format.colourCount == colourCount) {
            return &format;
        }
    }
    return nullptr;
}

// The format of a short name or alias (as the sheet tool's --format takes it), or null.
const PixelFormat* formatNamed(std::string_view name);

// The item `comboIndex` of the format combo at a tile size: the formats that have tiles of that
// size, in table order. Null for an index past them.
const PixelFormat* offeredFormat(std::int32_t tileSizeIndex, std::int32_t comboIndex);

// The layout of a tile of `rows` x `columns` pixels in `format`, or null when the format has no
// such tiles: tiles are 8 columns wide, 8 rows high, or 12 rows where the format has them.
const TileLayout* tileLayoutFor(std::int32_t rows, std::int32_t columns, const PixelFormat& format);

} // namespace tess
