#!/usr/bin/env python3
"""Writes the small bitmaps the painter tests load as resources of their own program.

    make_test_bitmaps.py OUTDIR

alpha32.bmp   6 x 4, 32-bit: two opaque red rows over two rows of blue at alpha 128
green32.bmp   4 x 4, 32-bit, opaque green (stands in for the black-theme member of a pair)
yellow32.bmp  4 x 4, 32-bit, opaque yellow (its silver-theme member)
keyed24.bmp   4 x 4, 24-bit: black (the transparent colour) around a white 2 x 2 centre
dot32.bmp     12 x 12, 32-bit: an anti-aliased orange dot, and grey32.bmp the same in grey
"""
import os
import struct
import sys


def bmp(width, height, bits, rows):
    """rows: top-down lists of (r, g, b, a) pixels."""
    stride = (width * bits // 8 + 3) & ~3
    body = b""
    for row in reversed(rows):  # bottom-up
        line = b""
        for r, g, b, a in row:
            line += bytes([b, g, r, a]) if bits == 32 else bytes([b, g, r])
        body += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(body), 0, 0, 14 + len(header)) + header + body


def solid(width, height, pixel):
    return [[pixel] * width for _ in range(height)]


def dot(colour):
    """An anti-aliased disc of radius 4.5 centred in 12 x 12, straight (not premultiplied) alpha."""
    rows = []
    for y in range(12):
        row = []
        for x in range(12):
            # coverage from 4 x 4 samples per pixel
            inside = sum(1 for sy in range(4) for sx in range(4)
                         if (x + (sx + 0.5) / 4 - 6) ** 2 + (y + (sy + 0.5) / 4 - 6) ** 2 <= 4.5 ** 2)
            row.append(colour + (inside * 255 // 16,))
        rows.append(row)
    return rows


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    red, blue = (255, 0, 0, 255), (0, 0, 255, 128)
    files = {
        "alpha32.bmp": bmp(6, 4, 32, solid(6, 2, red) + solid(6, 2, blue)),
        "green32.bmp": bmp(4, 4, 32, solid(4, 4, (0, 200, 0, 255))),
        "yellow32.bmp": bmp(4, 4, 32, solid(4, 4, (200, 200, 0, 255))),
        "dot32.bmp": bmp(12, 12, 32, dot((240, 140, 40))),
        "grey32.bmp": bmp(12, 12, 32, dot((128, 128, 128))),
        "keyed24.bmp": bmp(4, 4, 24, [[(255, 255, 255, 0) if 1 <= x <= 2 and 1 <= y <= 2 else (0, 0, 0, 0)
                                        for x in range(4)] for y in range(4)]),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
