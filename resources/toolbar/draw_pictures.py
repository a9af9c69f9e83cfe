#!/usr/bin/env python3
"""Draws the main window's ten 16 x 16 tool-bar pictures as RGBA PNG files,
and each again at 32 x 32 ("NAME@2x.png") for screens of twice the density.

Run it from anywhere to redraw them beside this script:

    python3 resources/toolbar/draw_pictures.py

Every picture is a stack of filled shapes in pixel coordinates (0 to 16 on
both axes, y down), sampled 5 x 5 times per pixel for smooth edges. Light
fills inside dark outlines keep each picture legible on light and on dark
panels; what lies outside the shapes is transparent.
"""

import math
import os
import struct
import zlib

SIZE = 16
SAMPLES = 5

INK = (34, 34, 40, 255)
PAPER = (250, 250, 244, 255)


# Shapes: functions from a point to whether it lies inside.

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, inner, outer):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def polygon(points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def segment(a, b, width):
    (ax, ay), (bx, by) = a, b
    length2 = (bx - ax) ** 2 + (by - ay) ** 2

    def inside(x, y):
        t = 0 if length2 == 0 else max(0, min(1, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2))
        px, py = ax + t * (bx - ax), ay + t * (by - ay)
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polyline(points, width):
    parts = [segment(a, b, width) for a, b in zip(points, points[1:])]
    return lambda x, y: any(part(x, y) for part in parts)


def outline(points, width):
    return polyline(points + points[:1], width)


def arc(cx, cy, r, start, end, width, steps=24):
    """An arc from start to end degrees (0 to the right, clockwise on screen)."""
    points = []
    for i in range(steps + 1):
        a = math.radians(start + (end - start) * i / steps)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polyline(points, width)


def render(layers, scale=1):
    """Layers are (shape, colour) pairs, later ones painted over earlier ones;
    scale pixels a unit of the shapes' coordinates."""
    rows = []
    for py in range(SIZE * scale):
        row = bytearray()
        for px in range(SIZE * scale):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / scale
                    y = (py + (sy + 0.5) / SAMPLES) / scale
                    for shape, colour in reversed(layers):
                        if shape(x, y):
                            alpha = colour[3] / 255
                            r += colour[0] * alpha
                            g += colour[1] * alpha
                            b += colour[2] * alpha
                            a += alpha
                            break
            count = SAMPLES * SAMPLES
            if a == 0:
                row += bytes(4)
            else:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / count)))
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    side = len(rows)
    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# The pictures.

def page(fill=PAPER):
    corner = [(3, 1.5), (10, 1.5), (13.5, 5), (13.5, 14.5), (3, 14.5)]
    return [(polygon(corner), fill), (outline(corner, 1.2), INK),
            (polyline([(10, 1.5), (10, 5), (13.5, 5)], 1.0), INK)]


def open_current_lyrics():
    blue = (40, 110, 220, 255)
    note = [(circle(6.6, 11.2, 1.9), blue), (segment((8.1, 11.2), (8.1, 4.6), 1.3), blue),
            (polygon([(7.5, 4.2), (11.6, 5.6), (11.6, 7.6), (7.5, 6.4)]), blue)]
    return page() + note


def open_folder():
    yellow = (240, 190, 50, 255)
    light = (252, 222, 120, 255)
    back = [(1, 3.5), (6, 3.5), (7.5, 5), (13.5, 5), (13.5, 13.5), (1, 13.5)]
    front = [(3.5, 7.5), (15, 7.5), (13, 13.5), (1, 13.5)]
    return [(polygon(back), yellow), (outline(back, 1.2), INK),
            (polygon(front), light), (outline(front, 1.2), INK)]


def save_disk():
    blue = (50, 90, 190, 255)
    shape = [(1.5, 1.5), (12.5, 1.5), (14.5, 3.5), (14.5, 14.5), (1.5, 14.5)]
    return [(polygon(shape), blue), (rect(4, 1.5, 11.5, 6), (210, 214, 222, 255)),
            (rect(9, 2.3, 10.5, 5.2), blue),
            (rect(3.8, 9, 12.2, 14.5), PAPER), (rect(5, 10.6, 11, 11.3), (150, 150, 160, 255)),
            (rect(5, 12.3, 11, 13), (150, 150, 160, 255)),
            (outline(shape, 1.2), INK)]


def fine_time_shift():
    red = (210, 50, 40, 255)
    return [(circle(8, 7, 6.3), INK), (circle(8, 7, 5.2), PAPER),
            (segment((8, 7), (8, 3.3), 1.2), INK), (segment((8, 7), (10.6, 8.4), 1.2), INK),
            (polygon([(1, 14.5), (4, 12.2), (4, 16), ]), red),
            (polygon([(15, 14.5), (12, 12.2), (12, 16)]), red),
            (segment((3.5, 14.1), (12.5, 14.1), 1.4), red)]


def tag_label():
    """A paper label, like a time tag at the head of a line."""
    shape = [(2.5, 3), (13.5, 3), (15, 4.5), (15, 11.5), (13.5, 13), (2.5, 13), (1, 11.5), (1, 4.5)]
    return [(polygon(shape), PAPER), (outline(shape, 1.2), INK)]


def bar(x0, x1, colour):
    return [(rect(x0, 5, x1, 11), colour)]


def tag_input_extended():
    orange = (235, 115, 10, 255)
    return tag_label() + bar(4, 6, orange) + bar(7, 9, orange) + bar(10, 12, orange)


def tag_input_standard():
    green = (30, 150, 50, 255)
    return tag_label() + bar(4, 7, green) + bar(9, 12, green)


def word_timing():
    """Words of a line, each with the small tick of its own time above it."""
    purple = (130, 60, 200, 255)
    words = [(1.5, 5.5), (7, 10), (11.5, 14.5)]
    layers = []
    for x0, x1 in words:
        layers += [(rect(x0, 9, x1, 12), INK), (rect(x0 + 0.8, 9.8, x1 - 0.8, 11.2), PAPER),
                   (polygon([(x0, 3), (x0 + 2.6, 3), (x0, 7)]), purple)]
    return layers


def free_edit_pencil():
    body = [(3.2, 10.8), (11, 3), (13, 5), (5.2, 12.8)]
    eraser = [(11, 3), (12.4, 1.6), (14.4, 3.6), (13, 5)]
    tip = [(3.2, 10.8), (5.2, 12.8), (1.6, 14.4)]
    return [(polygon(body), (250, 200, 40, 255)), (polygon(eraser), (235, 120, 140, 255)),
            (polygon(tip), (232, 206, 160, 255)), (outline(body + [], 1.1), INK),
            (outline(eraser, 1.1), INK), (outline(tip, 1.1), INK),
            (circle(2.0, 14.0, 0.9), INK)]


def round_badge(colour):
    return [(circle(8, 8, 7.4), INK), (circle(8, 8, 6.4), colour)]


def help_mark():
    white = (255, 255, 255, 255)
    return round_badge((40, 120, 215, 255)) + [
        (arc(8, 6.2, 2.3, 190, 400, 1.8), white),
        (segment((9.9, 7.5), (8, 9.2), 1.8), white),
        (segment((8, 9.2), (8, 9.9), 1.8), white),
        (circle(8, 12.1, 1.1), white)]


def about_mark():
    white = (255, 255, 255, 255)
    return round_badge((70, 150, 90, 255)) + [
        (circle(8, 4.6, 1.2), white), (rect(7.1, 6.8, 8.9, 12.4), white),
        (rect(6, 11.4, 10, 12.4), white), (rect(6.2, 6.8, 8.9, 7.7), white)]


PICTURES = [
    ("TBOpenCurLyrics", open_current_lyrics),
    ("TBOpen", open_folder),
    ("TBSave", save_disk),
    ("TBFineTimeTag", fine_time_shift),
    ("TBTagInputExtMode", tag_input_extended),
    ("TBTagInputStdMode", tag_input_standard),
    ("TBFreeEditMode", free_edit_pencil),
    ("TBWordTimingMode", word_timing),
    ("TBHelp", help_mark),
    ("TBAbout", about_mark),
]


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, draw in PICTURES:
        write_png(os.path.join(folder, name + ".png"), render(draw()))
        write_png(os.path.join(folder, name + "@2x.png"), render(draw(), 2))


if __name__ == "__main__":
    main()
