#!/usr/bin/env python3
"""Draws the player's and the editor's icons for the desktop's icon theme, at
the theme's usual sizes, as PNG files:

    icons/orbeat-SIZE.png          a round speaker face with a play mark
    icons/vorlane-editor-SIZE.png  a page of lyrics with blue time tags and a clock

    resources/desktop/draw_icons.py          writes them beside this script

Shapes are drawn with 4 x 4 samples a pixel, so edges are smooth at every size.
"""

import math
import struct
import sys
import zlib
from pathlib import Path

SIZES = (16, 24, 32, 48, 64, 128, 256)
SAMPLES = 4


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(size, shapes):
    """shapes: (inside(x, y) on the unit square, (r, g, b, a)), painted in order."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            colour = [0.0, 0.0, 0.0, 0.0]
            for inside, (r, g, b, a) in shapes:
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = (px + (sx + 0.5) / SAMPLES) / size
                        y = (py + (sy + 0.5) / SAMPLES) / size
                        hits += inside(x, y)
                cover = hits / (SAMPLES * SAMPLES) * a / 255
                if cover == 0:
                    continue
                out_a = cover + colour[3] * (1 - cover)
                for i, c in enumerate((r, g, b)):
                    colour[i] = (c * cover + colour[i] * colour[3] * (1 - cover)) / out_a
                colour[3] = out_a
            row += [round(colour[0]), round(colour[1]), round(colour[2]), round(colour[3] * 255)]
        rows.append(row)
    return png(size, size, rows)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(left, top, right, bottom, radius=0.0):
    def inside(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        nx = min(max(x, left + radius), right - radius)
        ny = min(max(y, top + radius), bottom - radius)
        return (x - nx) ** 2 + (y - ny) ** 2 <= radius * radius
    return inside


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    def inside(x, y):
        d1, d2, d3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)
    return inside


def line(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (width / 2) ** 2
    return inside


def player_icon():
    return [
        (circle(0.5, 0.5, 0.47), (40, 44, 52, 255)),
        (ring(0.5, 0.5, 0.47, 0.04), (90, 96, 110, 255)),
        (circle(0.5, 0.5, 0.36), (232, 120, 36, 255)),
        (ring(0.5, 0.5, 0.30, 0.02), (250, 170, 90, 255)),
        (triangle((0.40, 0.32), (0.40, 0.68), (0.70, 0.5)), (255, 255, 255, 255)),
    ]


def editor_icon():
    shapes = [
        (box(0.14, 0.06, 0.80, 0.94, 0.04), (70, 70, 70, 255)),
        (box(0.17, 0.09, 0.77, 0.91, 0.03), (252, 252, 248, 255)),
    ]
    for i in range(5):
        top = 0.18 + i * 0.13
        shapes.append((box(0.23, top, 0.38, top + 0.06, 0.01), (20, 90, 220, 255)))
        shapes.append((box(0.42, top, 0.70 - (i % 2) * 0.10, top + 0.06, 0.01), (120, 120, 120, 255)))
    shapes += [
        (circle(0.72, 0.72, 0.24), (70, 50, 10, 255)),
        (circle(0.72, 0.72, 0.21), (255, 236, 170, 255)),
        (line(0.72, 0.72, 0.72, 0.57, 0.04), (40, 40, 40, 255)),
        (line(0.72, 0.72, 0.83, 0.78, 0.04), (40, 40, 40, 255)),
    ]
    return shapes


def main():
    folder = Path(__file__).resolve().parent / "icons"
    folder.mkdir(exist_ok=True)
    for name, shapes in (("orbeat", player_icon()), ("vorlane-editor", editor_icon())):
        for size in SIZES:
            (folder / f"{name}-{size}.png").write_bytes(render(size, shapes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
