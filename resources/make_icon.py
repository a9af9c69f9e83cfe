#!/usr/bin/env python3
"""Draws the editor's large icon: a page of lyrics whose lines start with blue
time tags, and a clock over its lower right corner.

The icon is 32 x 32 bytes, row by row, each an index into the kit's CMAP8
palette (a gray ramp 0-31, a 6 x 6 x 6 colour cube from 32, 255 transparent).

    resources/make_icon.py                   writes resources/VorlaneE.icon
    resources/make_icon.py OUT               writes the icon to OUT
    resources/make_icon.py OUT --preview P   also writes P, an enlarged PNG
"""

import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32
TRANSPARENT = 255


def gray(level):
    """Index of the ramp's step 0 (black) to 31 (white)."""
    return level


def cube(red, green, blue):
    """Index of a cube colour, each component a step 0-5."""
    return 32 + red * 36 + green * 6 + blue


OUTLINE = gray(6)
PAPER = gray(31)
FOLD = gray(23)
TEXT = gray(15)
TAG = cube(0, 2, 5)
RIM = cube(5, 3, 0)
FACE = cube(5, 5, 4)
HANDS = gray(4)


class Canvas:
    def __init__(self):
        self.pixels = [TRANSPARENT] * (SIZE * SIZE)

    def set(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y * SIZE + x] = colour

    def fill(self, left, top, right, bottom, colour):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.set(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                if math.hypot(x - cx, y - cy) <= radius:
                    self.set(x, y, colour)


def draw_page(canvas):
    left, top, right, bottom, ear = 3, 1, 22, 29, 6
    canvas.fill(left, top, right, bottom, PAPER)
    # The folded corner at the top right.
    for i in range(ear):
        for x in range(right - ear + 1 + i, right + 1):
            canvas.set(x, top + i, TRANSPARENT)
    canvas.line(left, top, right - ear, top, OUTLINE)
    canvas.line(right - ear, top, right, top + ear, OUTLINE)
    canvas.line(left, top, left, bottom, OUTLINE)
    canvas.line(left, bottom, right, bottom, OUTLINE)
    canvas.line(right, top + ear, right, bottom, OUTLINE)
    canvas.fill(right - ear + 1, top + 1, right - ear + 1, top + ear - 1, FOLD)
    for i in range(1, ear):
        canvas.line(right - ear + 1, top + i, right - ear + i, top + i, FOLD)
    canvas.line(right - ear, top, right - ear, top + ear, OUTLINE)
    canvas.line(right - ear, top + ear, right, top + ear, OUTLINE)


def draw_lyrics(canvas):
    # Each line: a time tag "[ ]" and the sung words after it.
    lengths = [4, 7, 5, 8, 3, 6]
    for row, length in enumerate(lengths):
        y = 5 + row * 4
        for x, arm in ((6, 7), (10, 9)):
            canvas.line(x, y - 1, x, y + 1, TAG)
            canvas.set(arm, y - 1, TAG)
            canvas.set(arm, y + 1, TAG)
        canvas.line(12, y, 12 + length, y, TEXT)


def draw_clock(canvas):
    cx, cy = 23.5, 23.5
    canvas.disc(cx, cy, 8.2, OUTLINE)
    canvas.disc(cx, cy, 7.3, RIM)
    canvas.disc(cx, cy, 5.6, FACE)
    # Ticks at twelve, three, six and nine o'clock.
    for dx, dy in ((0, -5), (5, 0), (0, 5), (-5, 0)):
        canvas.set(int(cx + dx), int(cy + dy), HANDS)
    canvas.line(23, 23, 23, 19, HANDS)
    canvas.line(23, 23, 26, 23, HANDS)
    canvas.fill(23, 23, 24, 24, HANDS)


def draw():
    canvas = Canvas()
    draw_page(canvas)
    draw_lyrics(canvas)
    draw_clock(canvas)
    return bytes(canvas.pixels)


def palette_colour(index):
    """The kit's palette entry as (red, green, blue, alpha)."""
    if index == TRANSPARENT:
        return (0, 0, 0, 0)
    if index < 32:
        level = index * 255 // 31
        return (level, level, level, 255)
    levels = (0, 51, 102, 152, 203, 255)
    index -= 32
    if index < 216:
        return (levels[index // 36], levels[index // 6 % 6], levels[index % 6], 255)
    return (255, 255, 255, 255)


def write_preview(icon, path, scale=8):
    rows = []
    for y in range(SIZE * scale):
        row = bytearray([0])
        for x in range(SIZE * scale):
            row.extend(palette_colour(icon[(y // scale) * SIZE + x // scale]))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    side = SIZE * scale
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def main(args):
    out = Path(args[0]) if args and not args[0].startswith("--") else Path(__file__).with_name("VorlaneE.icon")
    icon = draw()
    out.write_bytes(icon)
    if "--preview" in args:
        write_preview(icon, args[args.index("--preview") + 1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
