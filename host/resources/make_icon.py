#!/usr/bin/env python3
"""Draws the player's large icon: a blue disc with a white play triangle, in the same 32 x 32 palette form as the editor's icon (whose drawing
helpers it uses).

    host/resources/make_icon.py                   writes host/resources/Orbeat.icon
    host/resources/make_icon.py OUT --preview P   writes OUT and an enlarged PNG P
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "resources"))
import make_icon as editor  # noqa: E402

OUTLINE = editor.gray(5)
DISC = editor.cube(1, 2, 4)
PLAY = editor.gray(31)


def draw():
    canvas = editor.Canvas()
    canvas.disc(15.5, 15.5, 15.2, OUTLINE)
    canvas.disc(15.5, 15.5, 14.0, DISC)
    # The play triangle, pointing right.
    for x in range(11, 24):
        half = (23 - x) * 7 // 12
        canvas.line(x, 15 - half, x, 16 + half, PLAY)
    return bytes(canvas.pixels)


def main(args):
    out = Path(args[0]) if args and not args[0].startswith("--") else Path(__file__).with_name("Orbeat.icon")
    icon = draw()
    out.write_bytes(icon)
    if "--preview" in args:
        editor.write_preview(icon, args[args.index("--preview") + 1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
