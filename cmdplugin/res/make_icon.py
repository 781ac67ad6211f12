#!/usr/bin/env python3
# Draws the command plug-in's icon, Sabrin.ico (one 32 x 32 image, 32-bit with an AND mask), once; the output is kept
# beside this script: a green tile with a white floor plan whose three outlets are wired to an orange cabinet.
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "iconfile"))
from icofile import write_ico  # noqa: E402

GREEN, WHITE, ORANGE, WIRE = (20, 110, 70), (255, 255, 255), (240, 130, 30), (250, 210, 60)


def colour_at(fx, fy):
    """The colour of a point of the 32-unit design, None outside the rounded tile."""
    corner = 4
    dx = max(corner - fx, fx - (32 - corner), 0)
    dy = max(corner - fy, fy - (32 - corner), 0)
    if dx * dx + dy * dy > corner * corner:
        return None
    colour = GREEN
    # The plan's outer wall and one inner wall.
    if (5 <= fx <= 27 and (5 <= fy <= 7 or 25 <= fy <= 27)) or (5 <= fy <= 27 and (5 <= fx <= 7 or 25 <= fx <= 27)):
        colour = WHITE
    if 15 <= fx <= 17 and 5 <= fy <= 18:
        colour = WHITE
    # The cable from the cabinet along the rooms to the outlets.
    if 20 <= fy <= 22 and 10 <= fx <= 22 or 10 <= fy <= 22 and 21 <= fx <= 23 or 10 <= fy <= 22 and 10 <= fx <= 12:
        colour = WIRE
    if 17 <= fy <= 24 and 19 <= fx <= 24:
        colour = ORANGE
    for (cx, cy) in [(11, 11), (22, 11), (11, 21)]:
        if abs(fx - cx) <= 2.5 and abs(fy - cy) <= 2.5:
            colour = WHITE
    return colour


def draw(size):
    """Rows of (r, g, b, a) from the top."""
    scale = size / 32.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            colour = colour_at((x + 0.5) / scale, (y + 0.5) / scale)
            row.append((0, 0, 0, 0) if colour is None else colour + (255,))
        rows.append(row)
    return rows


def write_icon(path, sizes=(32,)):
    write_ico(path, [draw(size) for size in sizes])


if __name__ == "__main__":
    write_icon(sys.argv[1] if len(sys.argv) > 1 else "Sabrin.ico")
