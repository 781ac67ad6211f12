#!/usr/bin/env python3
# Draws the launcher's icon, Ferrow.ico (16 x 16 and 32 x 32, 32-bit with an AND mask), once; the output is kept
# beside this script: a blue tile with an orange cabinet wired to two white outlets.
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "iconfile"))
from icofile import write_ico  # noqa: E402


def draw(size):
    """Rows of (r, g, b, a) from the top."""
    s = size / 32.0
    blue, orange, white, wire = (16, 64, 128), (240, 130, 30), (255, 255, 255), (250, 200, 60)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            fx, fy = (x + 0.5) / s, (y + 0.5) / s  # position on the 32-unit design
            colour = blue
            if 20 <= fy <= 22 and 8 <= fx <= 26 or 8 <= fy <= 22 and 24 <= fx <= 26 or 12 <= fy <= 22 and 14 <= fx <= 16:
                colour = wire
            if 18 <= fy <= 28 and 4 <= fx <= 12:
                colour = orange
            for (cx, cy) in [(25, 8), (15, 12)]:
                if (fx - cx) ** 2 + (fy - cy) ** 2 <= 16:
                    colour = white
            # Rounded corners stay transparent.
            corner = 4
            dx = max(corner - fx, fx - (32 - corner), 0)
            dy = max(corner - fy, fy - (32 - corner), 0)
            alpha = 0 if dx * dx + dy * dy > corner * corner else 255
            row.append(colour + (alpha,))
        rows.append(row)
    return rows


def write_icon(path, sizes=(16, 32)):
    write_ico(path, [draw(size) for size in sizes])


if __name__ == "__main__":
    write_icon(sys.argv[1] if len(sys.argv) > 1 else "Ferrow.ico")
