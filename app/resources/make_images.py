#!/usr/bin/env python3
"""Draws the program icon (zandrel.ico, zandrel.png: 32 x 32, 16 colours) beside this script and
the maker's logo (info/resources/logo.png, 89 x 89). Run once; the pictures are kept in the
repository."""
import math
import os
import struct
import zlib

# The 16 colours of the classic Windows palette.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
CLEAR, BLACK, NAVY, SILVER, GREY, YELLOW, WHITE, OLIVE = -1, 0, 4, 7, 8, 11, 15, 3

GLYPHS = {  # 3 x 5 letters
    "B": ["110", "101", "110", "101", "110"],
    "L": ["100", "100", "100", "100", "111"],
    "Z": ["111", "001", "010", "100", "111"],
}


def write_png(path, width, height, rgba):
    raw = b"".join(b"\0" + bytes(c for px in rgba[y * width:(y + 1) * width] for c in px)
                   for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def write_ico(path, size, indices):
    """One 4-bit image with its transparency mask."""
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):  # bottom-up rows
        row = [indices[y * size + x] for x in range(size)]
        for x in range(0, size, 2):
            a, b = (max(v, 0) for v in row[x:x + 2])
            xor.append(a << 4 | b)
        bits = 0
        for x, v in enumerate(row):
            bits = bits << 1 | (1 if v == CLEAR else 0)
        mask += bits.to_bytes(size // 8, "big")
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    image = header + colours + bytes(xor) + bytes(mask)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22))
        f.write(image)


def icon():
    n = 32
    px = [CLEAR] * (n * n)

    def put(x, y, c):
        if 0 <= x < n and 0 <= y < n:
            px[y * n + x] = c

    def box(x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                put(x, y, c)

    # Pediment: a triangle with a dark outline.
    for y in range(2, 10):
        half = (y - 2) * 14 // 7
        box(16 - half - 2, y, 15 + half + 2, y, BLACK)
        box(16 - half, y, 15 + half, y, SILVER if y < 9 else BLACK)
    # Frieze with "BLZ".
    box(2, 10, 29, 16, BLACK)
    box(3, 11, 28, 15, NAVY)
    for i, letter in enumerate("BLZ"):
        for gy, line in enumerate(GLYPHS[letter]):
            for gx, bit in enumerate(line):
                if bit == "1":
                    box(6 + i * 7 + gx * 2, 11 + gy, 7 + i * 7 + gx * 2, 11 + gy, YELLOW)
    # Four columns.
    for cx in (5, 12, 19, 26):
        box(cx - 1, 17, cx + 2, 25, BLACK)
        box(cx, 17, cx + 1, 25, WHITE)
        box(cx + 1, 18, cx + 1, 25, SILVER)
    # Steps.
    box(2, 26, 29, 27, BLACK)
    box(3, 26, 28, 26, GREY)
    box(1, 28, 30, 30, BLACK)
    box(2, 28, 29, 29, SILVER)
    return n, px


def logo():
    n, ss = 89, 4  # supersampled for smooth edges
    c = n / 2

    def sample(x, y):
        r = math.hypot(x - c, y - c)
        if r > 42.5:
            return (255, 255, 255)
        if r > 40:
            return (200, 160, 40)  # gold ring
        # A "K": a stem and two arms.
        stem = 28 <= x <= 38 and 22 <= y <= 67
        d_up = abs((x - 38) + (y - 46)) / math.sqrt(2)
        d_dn = abs((x - 38) - (y - 42)) / math.sqrt(2)
        arm_up = d_up <= 5.5 and 38 <= x <= 62 and 20 <= y <= 48
        arm_dn = d_dn <= 5.5 and 38 <= x <= 62 and 42 <= y <= 68
        if stem or arm_up or arm_dn:
            return (255, 255, 255)
        shade = int(40 * (y / n))
        return (0, 0, 150 - shade)

    rgba = []
    for y in range(n):
        for x in range(n):
            acc = [0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    p = sample(x + (sx + 0.5) / ss, y + (sy + 0.5) / ss)
                    for i in range(3):
                        acc[i] += p[i]
            rgba.append(tuple(v // (ss * ss) for v in acc) + (255,))
    return n, rgba


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    size, indices = icon()
    write_ico(os.path.join(here, "zandrel.ico"), size, indices)
    write_png(os.path.join(here, "zandrel.png"), size, size,
              [(0, 0, 0, 0) if i == CLEAR else PALETTE[i] + (255,) for i in indices])
    n, rgba = logo()
    write_png(os.path.join(here, "..", "..", "info", "resources", "logo.png"), n, n, rgba)
