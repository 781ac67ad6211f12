#!/usr/bin/env python3
# Draws the three pictures of the system-diagram mode dialog once (24-bit BMP, 132 x 88); the outputs are kept
# beside this script. Each shows one tree, a root on the left with its children in the columns to its right, as
# the mode lays it out: "向上" a parent on the row of its first child, the others above it; "对称" a parent
# midway between its first and last child; "调整最后一列" the upper columns as "向上", the last column closed up
# into one evenly spaced stack.
import os
import struct

W, H = 132, 88
BOX_W, BOX_H = 22, 10
COLS = [16, 60, 104]  # box centres
WHITE, FRAME, BOX, EDGE, WIRE = (255, 255, 255), (128, 128, 128), (190, 215, 245), (20, 60, 140), (30, 30, 30)

# parent -> children; leaves in the last column
TREE = {"root": ["A", "B"], "A": ["a1", "a2", "a3"], "B": ["b1"]}
COLUMN = {"root": 0, "A": 1, "B": 1, "a1": 2, "a2": 2, "a3": 2, "b1": 2}


def row_y(row):
    """Row 0 at the bottom, a row every 18 pixels up."""
    return 74 - row * 18


def up_rows():
    rows = {"a1": 0, "a2": 1, "a3": 2, "b1": 3}
    for parent in ("A", "B", "root"):
        rows[parent] = rows[TREE[parent][0]]
    return rows


def symmetric_rows():
    rows = {"a1": 0, "a2": 1, "a3": 2, "b1": 3}
    for parent in ("A", "B", "root"):
        children = TREE[parent]
        rows[parent] = (rows[children[0]] + rows[children[-1]]) / 2.0
    return rows


def last_column_rows():
    rows = up_rows()
    leaves = ["a1", "a2", "a3", "b1"]
    # The last column spread evenly over the height the upper columns take, centred on it.
    top, bottom = 3.0, 0.0
    step = (top - bottom) / (len(leaves) - 1) * 0.75
    middle = (top + bottom) / 2.0
    for i, leaf in enumerate(leaves):
        rows[leaf] = middle + (i - (len(leaves) - 1) / 2.0) * step
    return rows


class Canvas:
    def __init__(self):
        self.px = [[WHITE] * W for _ in range(H)]

    def put(self, x, y, colour):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = colour

    def hline(self, x0, x1, y, colour):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.put(x, y, colour)

    def vline(self, x, y0, y1, colour):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.put(x, y, colour)

    def box(self, cx, cy):
        x0, y0 = cx - BOX_W // 2, cy - BOX_H // 2
        for y in range(y0, y0 + BOX_H):
            self.hline(x0, x0 + BOX_W - 1, y, BOX)
        self.hline(x0, x0 + BOX_W - 1, y0, EDGE)
        self.hline(x0, x0 + BOX_W - 1, y0 + BOX_H - 1, EDGE)
        self.vline(x0, y0, y0 + BOX_H - 1, EDGE)
        self.vline(x0 + BOX_W - 1, y0, y0 + BOX_H - 1, EDGE)

    def bmp(self):
        stride = (W * 3 + 3) & ~3
        pixels = b""
        for row in reversed(self.px):
            line = b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in row)
            pixels += line + b"\0" * (stride - len(line))
        header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)) + header + pixels


def draw(rows):
    c = Canvas()
    for x in range(W):
        c.put(x, 0, FRAME)
        c.put(x, H - 1, FRAME)
    for y in range(H):
        c.put(0, y, FRAME)
        c.put(W - 1, y, FRAME)
    centre = {n: (COLS[COLUMN[n]], int(round(row_y(rows[n])))) for n in COLUMN}
    # Wires from the parent's right edge across to a trunk midway, then along it and into the child's left edge.
    for parent, children in TREE.items():
        px, py = centre[parent]
        trunk = (px + COLS[COLUMN[parent] + 1]) // 2
        c.hline(px + BOX_W // 2, trunk, py, WIRE)
        for child in children:
            cx, cy = centre[child]
            c.vline(trunk, py, cy, WIRE)
            c.hline(trunk, cx - BOX_W // 2, cy, WIRE)
    for n in COLUMN:
        c.box(*centre[n])
    return c.bmp()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, rows in (("SysModeUp.bmp", up_rows()), ("SysModeSymmetric.bmp", symmetric_rows()),
                       ("SysModeLastColumn.bmp", last_column_rows())):
        with open(os.path.join(here, name), "wb") as out:
            out.write(draw(rows))


if __name__ == "__main__":
    main()
