#!/usr/bin/env python3
"""Writes the PNG fixtures next to this script: malformed/ by hand, chunk by chunk, and the
magick_*.png pictures through ImageMagick's convert, standing in for another paint program.
Every picture but the grey one shows the same 8 x 8 (or 8 x 12) pattern: pixel x, y has the
program's default colour (x + 2 * y) % 16; the grey one has black and white columns. The files are committed; run this only to remake them.
With --corpus DIR it also writes a few small seeds for the PNG reader's fuzzer."""
import os
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The program's sixteen default colours as (red, green, blue).
COLOURS = [(0x00, 0x00, 0x01), (0xFF, 0xFF, 0xFF), (0x80, 0x80, 0x80), (0x40, 0x40, 0x40),
           (0x8C, 0x5A, 0x28), (0xFF, 0x00, 0x00), (0xFF, 0x5A, 0x00), (0xFF, 0x8C, 0x00),
           (0xFF, 0xBE, 0x00), (0xFF, 0xFF, 0x00), (0xBE, 0xFF, 0x00), (0x00, 0xFF, 0x00),
           (0x00, 0xFF, 0xFF), (0x00, 0x00, 0xFF), (0x96, 0x00, 0xFF), (0xFF, 0x00, 0xFF)]


def default_colour(index):
    """Entry `index` of the program's 256 default colours."""
    if index < 16:
        return COLOURS[index]
    if index < 232:
        cube = index - 16
        return tuple(16 + 46 * level for level in (cube // 36, cube // 6 % 6, cube % 6))
    return (5 + 10 * (index - 232),) * 3


DEFAULT_256 = [default_colour(i) for i in range(256)]


def pattern(x, y):
    return (x + 2 * y) % 16


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def ihdr(width, height, depth, colour_type, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0,
                                      interlace))


def idat(rows):
    """Rows of stored bytes, each given filter type 0."""
    return chunk(b"IDAT", zlib.compress(b"".join(b"\0" + bytes(r) for r in rows)))


SIGNATURE = b"\x89PNG\r\n\x1a\n"
IEND = chunk(b"IEND", b"")


def plte(colours):
    return chunk(b"PLTE", b"".join(bytes(c) for c in colours))


def indexed_8x8(index=pattern, colours=COLOURS, extra=b""):
    """An 8-bit indexed 8 x 8 picture; `extra` chunks go between PLTE and IDAT."""
    rows = [[index(x, y) for x in range(8)] for y in range(8)]
    return SIGNATURE + ihdr(8, 8, 8, 3) + plte(colours) + extra + idat(rows) + IEND


def rgb_8x8(extra=b""):
    rows = [[v for x in range(8) for v in COLOURS[pattern(x, y)]] for y in range(8)]
    return SIGNATURE + ihdr(8, 8, 8, 2) + extra + idat(rows) + IEND


def malformed():
    good = indexed_8x8()
    header_end = len(SIGNATURE) + 25
    idat_at = good.index(b"IDAT") - 4
    files = {
        "empty.png": b"",
        "signature_only.png": SIGNATURE,
        "truncated_header.png": good[:header_end - 6],
        "truncated_pixels.png": good[:idat_at + 8 + 10],
        "no_end.png": good[:-len(IEND)],
        "bad_header_crc.png": good[:header_end - 1] + bytes([good[header_end - 1] ^ 0xFF])
                              + good[header_end:],
        "zero_width.png": SIGNATURE + ihdr(0, 8, 8, 3) + plte(COLOURS) + idat([]) + IEND,
        "huge_claim.png": SIGNATURE + ihdr(100000, 100000, 8, 2) + IEND,
        "bit_depth_3.png": SIGNATURE + ihdr(8, 8, 3, 3) + plte(COLOURS) + idat([[0] * 3] * 8)
                           + IEND,
        "palette_missing.png": SIGNATURE + ihdr(8, 8, 8, 3) + idat([[0] * 8] * 8) + IEND,
        # Pixel x 5, y 2 uses index 3 of a palette of two.
        "index_past_palette.png": indexed_8x8(lambda x, y: 3 if (x, y) == (5, 2) else x % 2,
                                              COLOURS[:2]),
        # Pixel x 2, y 1 uses index 200 of the program's 256 colours, beyond a 16-colour format.
        "index_past_format.png": indexed_8x8(lambda x, y: 200 if (x, y) == (2, 1) else 1,
                                             DEFAULT_256),
        # Entry 5 is half transparent; pixel x 5, y 0 is the first to use it.
        "translucent_palette.png": indexed_8x8(extra=chunk(b"tRNS", bytes([255] * 5 + [128]))),
        # The colour key of an RGB picture: every pixel of entry 0's colour is transparent.
        "transparent_colour_key.png": rgb_8x8(chunk(b"tRNS", struct.pack(">HHH", 0, 0, 1))),
        # A suggested palette that claims 1.9 GB in a file of some fifty bytes: read whole, it
        # would be allocated before a byte of it is there.
        "huge_chunk.png": SIGNATURE + ihdr(8, 8, 1, 3) + struct.pack(">I", 0x73737373) + b"sPLT"
                          + b"s" * 16,
    }
    # Pixel data that does not inflate: the zlib stream's first bytes spoilt.
    rows = zlib.compress(b"".join(b"\0" + bytes(pattern(x, y) for x in range(8))
                                  for y in range(8)))
    spoilt = rows[:2] + bytes(b ^ 0x5A for b in rows[2:8]) + rows[8:]
    files["bad_pixel_data.png"] = (SIGNATURE + ihdr(8, 8, 8, 3) + plte(COLOURS)
                                   + chunk(b"IDAT", spoilt) + IEND)
    return files


def magick(name, kind, args, height=8, colour=lambda x, y: COLOURS[pattern(x, y)]):
    """The pattern as a PPM through ImageMagick's convert, written as `kind` (PNG8, PNG48...)."""
    ppm = b"P6 8 %d 255\n" % height + bytes(
        v for y in range(height) for x in range(8) for v in colour(x, y))
    # No dates: remaking a file gives the same bytes.
    stable = ["-define", "png:exclude-chunk=date,time"]
    subprocess.run(["convert", "ppm:-"] + args + stable + [kind + ":" + os.path.join(HERE, name)],
                   input=ppm, check=True)


def magick_edit(name, source, args):
    """An exported tile changed by ImageMagick, which writes back only the colours it uses."""
    stable = ["-define", "png:exclude-chunk=date,time"]
    subprocess.run(["convert", "png:-"] + args + stable + [os.path.join(HERE, name)],
                   input=source, check=True)


def main():
    os.makedirs(os.path.join(HERE, "malformed"), exist_ok=True)
    for name, data in malformed().items():
        with open(os.path.join(HERE, "malformed", name), "wb") as f:
            f.write(data)
    # A gamma of 1.0 beside a picture whose colours must come through as stored.
    with open(os.path.join(HERE, "crafted_8x8_rgb_gamma.png"), "wb") as f:
        f.write(rgb_8x8(chunk(b"gAMA", struct.pack(">I", 100000))))
    magick("magick_8x8_rgb48_interlaced.png", "PNG48", ["-depth", "16", "-interlace", "PNG"])
    magick("magick_8x8_palette.png", "PNG8", [])
    magick("magick_8x12_rgba.png", "PNG32", ["-alpha", "on"], height=12)
    # A 16-colour tile of entries 9, 5 and 0 with pixel x 3, y 5 painted entry 11's green.
    magick_edit("magick_8x8_edited_trimmed.png",
                indexed_8x8(lambda x, y: (9, 5, 0)[(x + y) % 3]),
                ["-fill", "#00FF00", "-draw", "point 3,5"])
    # Black and white columns, as one-bit grey.
    magick("magick_8x8_grey.png", "PNG", ["-colorspace", "Gray", "-depth", "1"],
           colour=lambda x, y: (255, 255, 255) if x % 2 else (0, 0, 0))
    if len(sys.argv) == 3 and sys.argv[1] == "--corpus":
        os.makedirs(sys.argv[2], exist_ok=True)
        seeds = {"indexed.png": indexed_8x8(), "rgb_gamma.png": rgb_8x8(
            chunk(b"gAMA", struct.pack(">I", 45455))),
            "translucent.png": malformed()["translucent_palette.png"]}
        for name, data in seeds.items():
            with open(os.path.join(sys.argv[2], name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
