#!/usr/bin/env python3
"""Writes the malformed BMP fixtures next to this script (and, with --corpus DIR, a few small
seed files for the BMP reader's fuzzer). The files are committed; run this only to remake them."""
import os
import struct
import sys


def header(width, height, bpp=24, data_offset=54, info_size=40, compression=0, tag=b"BM",
           file_size=None, image_size=None, planes=1):
    """The 54 header bytes; the 16-bit fields take raw values so odd ones can be written."""
    if image_size is None:
        image_size = max(0, ((abs(width) * 3 + 3) // 4 * 4) * abs(height))
    if file_size is None:
        file_size = 54 + image_size
    return (tag + struct.pack("<IIii", file_size & 0xFFFFFFFF, 0, data_offset, info_size)
            + struct.pack("<iiHHIIiiII", width, height, planes, bpp, compression,
                          image_size & 0xFFFFFFFF, 3780, 3780, 0, 0))


def core_header(width, height, bpp=24, data_offset=26, planes=1, tag=b"BM", file_size=None,
                info_size=12):
    """The 26 header bytes of a file with the 12-byte core header (16-bit fields)."""
    if file_size is None:
        file_size = 26 + ((width * 3 + 3) // 4 * 4) * height
    return (tag + struct.pack("<IIiI", file_size, 0, data_offset, info_size)
            + struct.pack("<HHHH", width, height, planes, bpp))


def pixels(width, height):
    """Rows bottom-up, each pixel (blue, green, red) = (x, y, 0x80), rows padded to 4 bytes."""
    out = bytearray()
    for y in range(abs(height)):
        row = bytearray()
        for x in range(width):
            row += bytes((x & 0xFF, y & 0xFF, 0x80))
        row += bytes((-len(row)) % 4)
        out += row
    return bytes(out)


def valid_8x8():
    return header(8, 8) + pixels(8, 8)


FIXTURES = {
    "empty.bmp": b"",
    "truncated_header.bmp": valid_8x8()[:30],
    "header_only_53_bytes.bmp": valid_8x8()[:53],
    "truncated_pixels.bmp": valid_8x8()[:54 + 100],
    "huge_dimensions.bmp": header(65536, 65536) + pixels(8, 1),
    "row_stride_overflow.bmp": header(0x7FFFFFFF, 1) + pixels(8, 1),
    "size_product_overflow.bmp": header(0x7FFFFFFF, -0x7FFFFFFF) + pixels(8, 1),
    "huge_claim_small_file.bmp": header(8, 10_000_000) + pixels(8, 8),
    "zero_width.bmp": header(0, 8) + pixels(8, 8),
    "zero_height.bmp": header(8, 0) + pixels(8, 8),
    "negative_width.bmp": header(-8, 8) + pixels(8, 8),
    "most_negative_height.bmp": header(8, -0x80000000) + pixels(8, 8),
    "depth_8.bmp": header(8, 8, bpp=8, data_offset=54 + 1024, image_size=64,
                           file_size=54 + 1024 + 64)
    + bytes(1024) + bytes(64),
    "depth_32.bmp": header(2, 2, bpp=32, image_size=16) + bytes(16),
    "depth_280.bmp": header(8, 8, bpp=0x118) + pixels(8, 8),
    "wrong_tag.bmp": header(8, 8, tag=b"XY") + pixels(8, 8),
    "data_offset_past_end.bmp": header(8, 8, data_offset=100_000) + pixels(8, 8),
    "data_offset_in_header.bmp": header(8, 8, data_offset=20) + pixels(8, 8),
    "data_offset_negative.bmp": header(8, 8, data_offset=-54) + pixels(8, 8),
    # An information header of a size no version has: neither the core header nor 40 or more.
    "info_header_size_20.bmp": header(8, 8, info_size=20) + pixels(8, 8),
    # The core header: with 8 bits per pixel (three-byte palette entries) it is dumped; cut off
    # inside its 12 bytes it is too short; pixel data said to start inside it is refused.
    "core_header_depth_8.bmp": core_header(4, 2, bpp=8, data_offset=26 + 3 * 256,
                                           file_size=26 + 3 * 256 + 8)
    + bytes(3 * 256) + bytes(8),
    "core_header_truncated.bmp": core_header(8, 8)[:22],
    "core_header_data_offset_in_header.bmp": core_header(8, 8, data_offset=20) + pixels(8, 8),
    "core_header_zero_height.bmp": core_header(8, 0) + pixels(8, 8),
    "compressed.bmp": header(8, 8, compression=1) + pixels(8, 8),
}


def corpus():
    top_down = bytearray()
    for y in reversed(range(3)):
        row = bytearray()
        for x in range(5):
            row += bytes((x, y, 0x40))
        top_down += row + bytes((-len(row)) % 4)
    v4 = header(3, 2, data_offset=14 + 108, info_size=108, file_size=14 + 108 + 24)
    v4 += bytes(108 - 40) + pixels(3, 2)
    return {
        "valid_8x8.bmp": valid_8x8(),
        "valid_8x12.bmp": header(8, 12) + pixels(8, 12),
        "odd_width_3x2.bmp": header(3, 2) + pixels(3, 2),
        "top_down_5x3.bmp": header(5, -3) + bytes(top_down),
        "info_header_108.bmp": v4,
        "core_header_5x3.bmp": core_header(5, 3) + pixels(5, 3),
        "core_header_depth_8.bmp": FIXTURES["core_header_depth_8.bmp"],
        "truncated_pixels.bmp": FIXTURES["truncated_pixels.bmp"],
        "depth_8.bmp": FIXTURES["depth_8.bmp"],
        "data_offset_past_end.bmp": FIXTURES["data_offset_past_end.bmp"],
    }


def write_all(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    write_all(os.path.dirname(os.path.abspath(__file__)), FIXTURES)
    if len(sys.argv) == 3 and sys.argv[1] == "--corpus":
        write_all(sys.argv[2], corpus())
