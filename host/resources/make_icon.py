#!/usr/bin/env python3
"""Writes the player's large icon for its windows: the desktop icon of
resources/desktop/draw_icons.py at 32 x 32, in the kit's palette form (32 x 32
bytes, each an index into the CMAP8 palette, 255 transparent).

    host/resources/make_icon.py                   writes host/resources/Orbeat.icon
    host/resources/make_icon.py OUT --preview P   writes OUT and an enlarged PNG P
"""

import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2] / "resources"
sys.path.insert(0, str(ROOT / "desktop"))
sys.path.insert(0, str(ROOT))
import draw_icons  # noqa: E402
import make_icon as editor  # noqa: E402

SIZE = 32


def palette():
    """The palette's opaque entries as (index, (red, green, blue))."""
    return [(i, editor.palette_colour(i)[:3]) for i in range(32 + 216)]


def nearest(colour, entries):
    return min(entries, key=lambda e: sum((a - b) ** 2 for a, b in zip(colour, e[1])))[0]


def draw():
    # The desktop icon's pixels, taken before they become a PNG file.
    captured = []
    draw_icons.png = lambda width, height, rows: captured.extend(rows)
    draw_icons.render(SIZE, draw_icons.player_icon())
    entries = palette()
    indices = []
    for row in captured:
        for x in range(SIZE):
            r, g, b, a = row[x * 4:x * 4 + 4]
            indices.append(editor.TRANSPARENT if a < 128 else nearest((r, g, b), entries))
    return bytes(indices)


def main(args):
    out = Path(args[0]) if args and not args[0].startswith("--") else Path(__file__).with_name("Orbeat.icon")
    icon = draw()
    out.write_bytes(icon)
    if "--preview" in args:
        editor.write_preview(icon, args[args.index("--preview") + 1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
