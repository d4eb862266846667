#!/usr/bin/env python3
"""Writes the golden sheet files from the ROM fragment with a separate, plain model of the tile
layouts, so the tool's output is checked against something it does not share code with.
Run once; the files it writes are committed beside it."""
import struct
import zlib

PALETTE = [(0, 0, 1), (255, 255, 255), (128, 128, 128), (64, 64, 64), (140, 90, 40), (255, 0, 0),
           (255, 90, 0), (255, 140, 0), (255, 190, 0), (255, 255, 0), (190, 255, 0), (0, 255, 0),
           (0, 255, 255), (0, 0, 255), (150, 0, 255), (255, 0, 255)]

# (rows, bits) -> for each plane, the byte of row r
LAYOUTS = {
    (8, 1): [lambda r: r],
    (8, 2): [lambda r: 2 * r, lambda r: 2 * r + 1],
    (8, 3): [lambda r: 2 * r, lambda r: 2 * r + 1, lambda r: 16 + r],
    (8, 4): [lambda r: 2 * r, lambda r: 2 * r + 1, lambda r: 16 + 2 * r, lambda r: 17 + 2 * r],
    (12, 1): [lambda r: r],
    (12, 2): [lambda r: r, lambda r: 12 + r],
}


def fragment():
    # A 16-byte header of text, then 80 bytes: the worked example row (3C 66) and a glyph-like
    # pattern, then counting bytes.
    data = bytearray(b"SHEET GOLDEN HDR")
    data += bytes([0x3C, 0x66, 0x42, 0x7E, 0x81, 0x18, 0xFF, 0x00, 0x24, 0x5A, 0x99, 0xC3, 0x0F,
                   0xF0, 0x55, 0xAA])
    data += bytes((i * 37 + 11) & 0xFF for i in range(64))
    return bytes(data)


def tile_pixels(data, offset, rows, bits):
    planes = LAYOUTS[(rows, bits)]
    out = []
    for r in range(rows):
        row = []
        for c in range(8):
            v = 0
            for p, where in enumerate(planes):
                if data[offset + where(r)] & (0x80 >> c):
                    v |= 1 << p
            row.append(v)
        out.append(row)
    return out


def sheet(data, offset, rows, bits, count, columns):
    tile_bytes = rows * bits
    columns = min(columns, count)
    bands = (count + columns - 1) // columns
    width, height = columns * 8, bands * rows
    pixels = [[0] * width for _ in range(height)]
    for t in range(count):
        tile = tile_pixels(data, offset + t * tile_bytes, rows, bits)
        bx, by = (t % columns) * 8, (t // columns) * rows
        for r in range(rows):
            for c in range(8):
                pixels[by + r][bx + c] = tile[r][c]
    return width, height, pixels


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(width, height, pixels, colours):
    depth = 1 if colours <= 2 else 2 if colours <= 4 else 4
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        bits = 0
        count = 0
        for v in row:
            bits = (bits << depth) | v
            count += depth
            if count == 8:
                raw.append(bits)
                bits, count = 0, 0
        if count:
            raw.append(bits << (8 - count))
    plte = b"".join(bytes(PALETTE[i]) for i in range(colours))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0)) +
            chunk(b"PLTE", plte) + chunk(b"IDAT", zlib.compress(bytes(raw))) +
            chunk(b"IEND", b""))


def bmp(width, height, pixels):
    stride = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for v in row:
            r, g, b = PALETTE[v]
            line += bytes([b, g, r])
        line += bytes(stride - len(line))
        data += line
    header = b"BM" + struct.pack("<iIi", 54 + len(data), 0, 54)
    header += struct.pack("<iiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 3780, 3780, 0,
                          0)
    return header + bytes(data)


def main():
    data = fragment()
    with open("fragment.bin", "wb") as f:
        f.write(data)
    # name, offset, rows, bits, count, columns, kind
    cases = [
        ("2bpp_8x8", 16, 8, 2, 5, 16, ("png", "bmp")),
        ("2bpp_8x12", 16, 12, 2, 3, 2, ("png",)),
        ("4bpp_8x8", 0, 8, 4, 3, 2, ("bmp",)),
        ("3bpp_8x8", 0, 8, 3, 2, 16, ("png",)),
        ("1bpp_8x12", 12, 12, 1, 7, 4, ("bmp",)),
    ]
    for name, offset, rows, bits, count, columns, kinds in cases:
        width, height, pixels = sheet(data, offset, rows, bits, count, columns)
        for kind in kinds:
            body = png(width, height, pixels, 1 << bits) if kind == "png" else bmp(
                width, height, pixels)
            with open(f"{name}.{kind}", "wb") as f:
                f.write(body)


if __name__ == "__main__":
    main()
