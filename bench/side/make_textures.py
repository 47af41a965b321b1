#!/usr/bin/env python3
"""Writes the benchmark game's textures (deterministic, standard library only).

  sprite.png        32 x 32 opaque checkered tile with a white border (A, B)
  sprite_alpha.png  32 x 32 disc whose alpha falls off to its edge (C)
  background.png    1024 x 768 RGB gradient with a grid (C)

Usage: make_textures.py FOLDER
"""
import math
import os
import struct
import sys
import zlib


def png(path, width, height, channels, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 6 if channels == 4 else 2
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def tile(x, y):
    if x in (0, 31) or y in (0, 31):
        return (255, 255, 255, 255)
    if ((x // 8) + (y // 8)) % 2:
        return (40 + 6 * x, 90, 200 - 4 * y, 255)
    return (230, 160 + 2 * y, min(255, 40 + 5 * x), 255)


def disc(x, y):
    d = math.hypot(x + 0.5 - 16, y + 0.5 - 16) / 16.0
    alpha = max(0.0, 1.0 - d) ** 0.7
    return (255, int(120 + 100 * max(0.0, 1 - d)), 60, int(round(255 * alpha)))


def background(x, y):
    grid = ((x // 64) + (y // 64)) % 2
    return ((x * 255) // 1023, (y * 255) // 767, 90 if grid else 150)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    png(os.path.join(folder, "sprite.png"), 32, 32, 4, tile)
    png(os.path.join(folder, "sprite_alpha.png"), 32, 32, 4, disc)
    png(os.path.join(folder, "background.png"), 1024, 768, 3, background)


if __name__ == "__main__":
    main()
