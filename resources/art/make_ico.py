#!/usr/bin/python3
"""Writes a greyscale picture as a Windows icon: one 8-bit image whose palette
is the 256 greys, with an all-opaque 1-bit mask.

Usage: make_ico.py in.pgm out.ico   (in.pgm: binary P5, maxval 255)
"""
import struct
import sys


def read_pgm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P5" or maxval != 255:
        sys.exit(f"{path}: expected an 8-bit binary PGM")
    pixels = data[pos + 1:pos + 1 + width * height]
    return width, height, pixels


def ico_bytes(width, height, pixels):
    row = (width + 3) & ~3                 # 8-bit rows pad to 4 bytes
    mask_row = ((width + 31) // 32) * 4    # 1-bit rows pad to 4 bytes
    palette = b"".join(bytes((g, g, g, 0)) for g in range(256))
    xor = b"".join(pixels[y * width:(y + 1) * width] + bytes(row - width) for y in reversed(range(height)))
    mask = bytes(mask_row * height)        # all zero: every pixel opaque
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 8, 0, len(xor) + len(mask), 0, 0, 256, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    w, h, px = read_pgm(sys.argv[1])
    open(sys.argv[2], "wb").write(ico_bytes(w, h, px))
