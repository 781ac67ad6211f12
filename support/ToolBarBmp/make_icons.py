#!/usr/bin/env python3
# Draws the toolbar icons, <IconFileName>.ico for every command of the sample command table and the default Tw.ico,
# each with a 16 x 16 and a 32 x 32 image (32-bit with an AND mask). Every picture is drawn on a 32-unit design from
# a few shapes and sampled 4 x 4 times a pixel. Run: python3 make_icons.py <output folder>
import math
import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "iconfile"))
from icofile import write_ico  # noqa: E402

BLUE, DARK, WHITE, GREY = (40, 100, 200), (30, 40, 60), (255, 255, 255), (150, 155, 165)
ORANGE, RED, GREEN, YELLOW = (235, 120, 20), (210, 30, 30), (30, 150, 60), (250, 200, 40)
CYAN, ICE, PURPLE, BROWN = (60, 180, 210), (120, 200, 250), (130, 70, 180), (150, 100, 50)
PAPER, LAYER, LAYER_LIT = (250, 250, 240), (170, 175, 190), (90, 170, 90)


# --- Shapes: a test of a design point and the box outside which it never holds ---

class Shape:
    def __init__(self, test, box):
        self.test, self.box = test, box

    def covers(self, x, y):
        x0, y0, x1, y1 = self.box
        return x0 <= x <= x1 and y0 <= y <= y1 and self.test(x, y)


def rect(x0, y0, x1, y1):
    return Shape(lambda x, y: True, (x0, y0, x1, y1))


def frame(x0, y0, x1, y1, w=2):
    return Shape(lambda x, y: x < x0 + w or x > x1 - w or y < y0 + w or y > y1 - w, (x0, y0, x1, y1))


def disc(cx, cy, r):
    return Shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))


def in_sweep(x, y, cx, cy, a0, a1):
    """The point's direction from the centre lies between a0 and a1 (degrees, counter-clockwise, y up)."""
    angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
    return (angle - a0) % 360 <= (a1 - a0) % 360


def ring(cx, cy, r, w=2, a0=0, a1=360):
    def test(x, y):
        d = math.hypot(x - cx, y - cy)
        return abs(d - r) <= w / 2 and (a1 - a0 >= 360 or in_sweep(x, y, cx, cy, a0, a1))
    return Shape(test, (cx - r - w, cy - r - w, cx + r + w, cy + r + w))


def sector(cx, cy, r, a0, a1):
    return Shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r and in_sweep(x, y, cx, cy, a0, a1),
                 (cx - r, cy - r, cx + r, cy + r))


def line(x0, y0, x1, y1, w=2):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def test(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (w / 2) ** 2
    return Shape(test, (min(x0, x1) - w, min(y0, y1) - w, max(x0, x1) + w, max(y0, y1) + w))


def polygon(*points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def test(x, y):
        inside = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return inside
    return Shape(test, (min(xs), min(ys), max(xs), max(ys)))


def arrow_head(x, y, direction, size=4):
    """A filled head pointing in direction (degrees, y up) with its tip at x, y."""
    a = math.radians(direction)
    back = (x - size * math.cos(a), y + size * math.sin(a))
    side = (math.sin(a) * size * 0.7, math.cos(a) * size * 0.7)
    return polygon((x, y), (back[0] + side[0], back[1] + side[1]), (back[0] - side[0], back[1] - side[1]))


# --- Pieces shared by several pictures ---

def device(cx, cy, r=3, colour=BLUE):
    """A placed device: a filled square with a dark rim."""
    return [(rect(cx - r, cy - r, cx + r, cy + r), DARK), (rect(cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1), colour)]


def layer(y, colour, rim=DARK):
    """One sheet of a layer stack, seen slanted."""
    return [(polygon((4, y + 3), (14, y - 2), (28, y + 3), (18, y + 8)), rim),
            (polygon((6.5, y + 3), (14, y - 0.8), (25.5, y + 3), (18, y + 6.8)), colour)]


def layers(lit):
    """Three sheets, the current one on top; lit names those drawn as chosen, 0 being the top one."""
    out = []
    for k, y in enumerate((18, 12, 6)):
        out += layer(y, LAYER_LIT if (2 - k) in lit else LAYER)
    return out


def bulb(cx, cy, on):
    glass = YELLOW if on else GREY
    out = [(disc(cx, cy + 1, 7), WHITE), (disc(cx, cy, 5), DARK), (disc(cx, cy, 4), glass), (rect(cx - 2.5, cy + 4, cx + 2.5, cy + 8), DARK)]
    if not on:
        out.append((line(cx - 5, cy - 5, cx + 5, cy + 7, 2), RED))
    return out


def snowflake(cx, cy):
    out = [(disc(cx, cy, 6.5), WHITE)]
    for a in (0, 60, 120):
        r = math.radians(a)
        out.append((line(cx - 6 * math.cos(r), cy - 6 * math.sin(r), cx + 6 * math.cos(r), cy + 6 * math.sin(r), 2),
                    ICE))
    return out


def padlock(cx, cy):
    return [(rect(cx - 7, cy - 8, cx + 7, cy + 9), WHITE), (ring(cx, cy - 3, 3.5, 2, 0, 180), DARK), (line(cx - 3.5, cy - 3, cx - 3.5, cy, 2), DARK),
            (line(cx + 3.5, cy - 3, cx + 3.5, cy, 2), DARK), (rect(cx - 6, cy - 1, cx + 6, cy + 8), ORANGE),
            (rect(cx - 1, cy + 2, cx + 1, cy + 6), DARK)]


def cursor(x, y):
    """A pick arrow with its tip at x, y."""
    return [(polygon((x, y), (x, y + 14), (x + 3.5, y + 10.5), (x + 6, y + 15.5), (x + 8.5, y + 14.5),
                     (x + 6, y + 9.5), (x + 10, y + 9.5)), DARK),
            (polygon((x + 1.2, y + 2.8), (x + 1.2, y + 11.3), (x + 3.8, y + 8.6), (x + 6.6, y + 13.8),
                     (x + 7.2, y + 13.5), (x + 4.6, y + 8.2), (x + 7.3, y + 8.2)), WHITE)]


def red_cross(cx, cy, r=5):
    return [(line(cx - r, cy - r, cx + r, cy + r, 3), RED), (line(cx - r, cy + r, cx + r, cy - r, 3), RED)]


def outlet_plate():
    return [(rect(4, 4, 28, 28), DARK), (rect(5.5, 5.5, 26.5, 26.5), PAPER)]


def port(cx, cy):
    """An RJ45 socket seen from the front."""
    return [(polygon((cx - 5, cy - 3), (cx + 5, cy - 3), (cx + 5, cy + 4), (cx + 2, cy + 4), (cx + 2, cy + 6),
                     (cx - 2, cy + 6), (cx - 2, cy + 4), (cx - 5, cy + 4)), DARK)]


# --- The pictures, one per command, in the 32-unit design (y down) ---

def blk_palette():
    out = [(rect(3, 3, 29, 29), DARK), (rect(4.5, 8, 27.5, 27.5), PAPER), (rect(4.5, 4.5, 27.5, 8), BLUE)]
    out += [(disc(10, 14, 3), GREEN), (rect(19, 11, 25, 17), ORANGE), (polygon((10, 19), (14, 25), (6, 25)), BLUE)]
    out += [(ring(22, 22, 3, 2), PURPLE)]
    return out


def rybz():
    return device(9, 9) + device(22, 13) + device(12, 22) + cursor(19, 16)


def jxbz():
    out = [(frame(2, 5, 30, 27, 1), GREY)]
    for cx in (8, 16, 24):
        for cy in (11, 21):
            out += device(cx, cy, 3)
    return out


def sxjb():
    out = [(sector(4, 28, 24, 0, 90), (220, 230, 250)), (ring(4, 28, 22, 1.5, 0, 90), GREY)]
    for a in (10, 45, 80):
        r = math.radians(a)
        out += device(4 + 17 * math.cos(r), 28 - 17 * math.sin(r), 3)
    return out


def ldjb():
    out = [(line(4, 26, 28, 6, 2), GREY), (disc(4, 26, 3), RED), (disc(28, 6, 3), RED)]
    for t in (0.3, 0.7):
        out += device(4 + 24 * t, 26 - 20 * t, 3)
    return out


def hxjb():
    out = [(ring(16, 27, 14, 2, 0, 180), GREY)]
    for a in (30, 90, 150):
        r = math.radians(a)
        out += device(16 + 14 * math.cos(r), 27 - 14 * math.sin(r), 3.5)
    return out


def dev_blk_displace():
    out = device(8, 8, 5, BLUE) + [(disc(24, 24, 5.5), DARK), (disc(24, 24, 4.5), GREEN)]
    out += [(line(15, 8, 24, 8, 2), ORANGE), (line(24, 8, 24, 14, 2), ORANGE), (arrow_head(24, 18, 270), ORANGE)]
    out += [(line(17, 24, 8, 24, 2), ORANGE), (line(8, 24, 8, 18, 2), ORANGE), (arrow_head(8, 14, 90), ORANGE)]
    return out


def dev_blk_scale():
    out = [(frame(3, 13, 29, 29, 1), GREY)] + device(9, 23, 4)
    out += [(line(13, 19, 24, 8, 2), ORANGE), (arrow_head(27, 5, 45, 6), ORANGE)]
    return out


def dev_blk_rorate():
    out = [(polygon((16, 7), (25, 16), (16, 25), (7, 16)), DARK), (polygon((16, 9), (23, 16), (16, 23), (9, 16)), BLUE)]
    out += [(ring(16, 16, 13, 2, 30, 150), ORANGE), (arrow_head(27.3, 9.5, 280, 6), ORANGE)]
    return out


def pmbx():
    out = [(line(8, 8, 8, 24, 2), ORANGE), (line(8, 24, 24, 24, 2), ORANGE)]
    return out + device(8, 8, 5) + device(24, 24, 5)


def dev_line_displace():
    out = [(line(3, 9, 29, 9, 3), BLUE), (line(3, 23, 29, 23, 3), ORANGE)]
    out += [(line(12, 12, 12, 20, 2), DARK), (arrow_head(12, 21, 270, 4), DARK)]
    out += [(line(20, 20, 20, 12, 2), DARK), (arrow_head(20, 11, 90, 4), DARK)]
    return out


def createroom():
    out = [(rect(4, 4, 28, 28), (235, 225, 200))]
    for shape in (line(4, 4, 28, 4, 3), line(28, 4, 28, 28, 3), line(4, 4, 4, 28, 3), line(4, 28, 12, 28, 3),
                  line(22, 28, 28, 28, 3)):
        out.append((shape, DARK))
    out += [(ring(12, 28, 10, 1, 0, 90), BROWN), (line(12, 28, 12, 18, 1.5), BROWN)]
    return out


def set_scale():
    out = [(polygon((2, 20), (20, 2), (30, 12), (12, 30)), DARK), (polygon((4.5, 20), (20, 4.5), (27.5, 12), (12, 27.5)),
                                                                       YELLOW)]
    for k in range(1, 7):
        x, y = 4.5 + k * 2.2 + 0.5, 20 - k * 2.2 - 0.5
        size = 4.5 if k % 2 == 0 else 2.5
        out.append((line(x, y, x + size * 0.7, y + size * 0.7, 1.2), DARK))
    return out


def ps():
    out = [(frame(2, 6, 13, 26, 1.5), DARK), (line(7, 6, 7, 16, 1.5), DARK), (line(2, 16, 13, 16, 1.5), DARK)]
    out += [(line(14, 16, 17, 16, 2), ORANGE), (arrow_head(19.5, 16, 0, 4), ORANGE)]
    out += [(line(25, 8, 25, 24, 1.5), DARK), (line(21, 24, 29, 24, 1.5), DARK), (line(21, 16, 29, 16, 1.5), DARK)]
    out += [(line(21, 16, 21, 24, 1.5), DARK), (line(29, 16, 29, 24, 1.5), DARK)]
    out += device(25, 7, 3, GREEN) + device(21, 25, 2.5) + device(29, 25, 2.5) + device(21, 16, 2.5) + device(29, 16, 2.5)
    return out


def port_icon():
    out = device(16, 16, 9, BLUE)
    for (cx, cy) in ((16, 5), (16, 27), (5, 16), (27, 16)):
        out += [(disc(cx, cy, 3.5), DARK), (disc(cx, cy, 2.2), RED)]
    return out


def xd():
    out = [(rect(4, 2, 22, 26), DARK), (rect(5.5, 3.5, 20.5, 24.5), PAPER)]
    for y in (8, 12, 16):
        out.append((line(8, y, 18, y, 1.5), GREY))
    out += [(ring(19, 19, 6, 2.5), BLUE), (disc(19, 19, 4.7), (200, 230, 250)), (line(23.5, 23.5, 29, 29, 3.5), DARK)]
    return out


def tw():
    out = [(rect(2, 2, 30, 30), DARK), (rect(3.5, 3.5, 28.5, 28.5), BLUE)]
    out += [(rect(7, 7, 17, 10), WHITE), (rect(10.5, 7, 13.5, 24), WHITE)]
    out += [(polygon((15, 12), (18, 12), (20, 20), (22, 12), (24, 12), (26, 20), (28, 12), (28.4, 12), (27, 24),
                     (25, 24), (23, 17), (21, 24), (19, 24)), WHITE)]
    return out


def layer_cmd(lit, badge):
    return layers(lit) + badge


def kqbc():
    return layers((0, 1, 2)) + bulb(24, 8, True)


def zkxc():
    return layers((1,)) + bulb(25, 7, True) + cursor(4, 14)


def hbtc():
    out = layer(4, LAYER) + layer(11, LAYER)
    out += [(line(16, 16, 16, 19, 2), ORANGE), (arrow_head(16, 22, 270, 4), ORANGE)]
    return out + layer(21, LAYER_LIT)


def scxc():
    return layers((0,)) + cursor(2, 14) + red_cross(24, 8)


def xxcz(ports):
    out = outlet_plate()
    for cx in ports:
        out += port(cx, 15)
    return out


def wxap():
    out = [(ring(16, 18, 6, 2, 45, 135), BLUE), (ring(16, 18, 11, 2, 45, 135), BLUE), (ring(16, 18, 16, 2, 45, 135), BLUE)]
    return out + [(rect(8, 22, 24, 29), DARK), (rect(9.5, 23.5, 22.5, 27.5), WHITE), (disc(16, 18, 2.5), GREEN)]


def wlsxj():
    return [(polygon((3, 9), (21, 6), (23, 17), (5, 20)), DARK), (polygon((5, 10.5), (19.8, 8), (21.3, 15.8), (6.2, 18.3)),
                                                                   WHITE),
            (polygon((21, 9), (28, 6), (29, 17), (22, 15)), DARK), (disc(9, 14, 2), BLUE),
            (line(14, 18.5, 14, 25, 2.5), DARK), (rect(8, 25, 20, 28), DARK)]


def sjpxj():
    out = [(rect(1, 9, 31, 23), DARK), (rect(2.5, 10.5, 29.5, 21.5), GREY)]
    for k in range(6):
        cx = 5.5 + k * 4.2
        out += [(rect(cx - 1.6, 13, cx + 1.6, 17), DARK), (rect(cx - 0.8, 17, cx + 0.8, 18.5), DARK)]
    return out


ICONS = {
    "BlkPalette": blk_palette, "rybz": rybz, "jxbz": jxbz, "sxjb": sxjb, "ldjb": ldjb, "hxjb": hxjb,
    "devBlkDisplace": dev_blk_displace, "devBlkScale": dev_blk_scale, "devBlkRorate": dev_blk_rorate, "pmbx": pmbx,
    "devLineDisplace": dev_line_displace, "createroom": createroom, "setScale": set_scale, "ps": ps,
    "port": port_icon, "xd": xd,
    "closeLayer": lambda: layer_cmd((0,), bulb(25, 7, False)),
    "closeOtherLayer": lambda: layer_cmd((1, 2), bulb(25, 7, False)),
    "freezeLayer": lambda: layer_cmd((0,), snowflake(25, 7)),
    "freezeOtherLayer": lambda: layer_cmd((1, 2), snowflake(25, 7)),
    "lockLayer": lambda: layer_cmd((0,), padlock(25, 8)),
    "lockOtherLayer": lambda: layer_cmd((1, 2), padlock(25, 8)),
    "kqbc": kqbc, "zkxc": zkxc, "hbtc": hbtc, "scxc": scxc,
    "xxcz1": lambda: xxcz((16,)), "xxcz2": lambda: xxcz((10.5, 21.5)), "wxap": wxap, "wlsxj": wlsxj,
    "sjpxj": sjpxj, "Tw": tw,
}


# --- Sampling and the icon file ---

SAMPLES = 4


def render(layers_, size):
    """Rows of (r, g, b, a) from the top; each pixel averages SAMPLES x SAMPLES points of the design."""
    unit = 32.0 / size
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            x0, y0, x1, y1 = x * unit, y * unit, (x + 1) * unit, (y + 1) * unit
            near = [(s, c) for (s, c) in layers_ if s.box[0] <= x1 and s.box[2] >= x0 and s.box[1] <= y1 and
                    s.box[3] >= y0]
            total, hits = [0, 0, 0], 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    fx, fy = x0 + (sx + 0.5) * unit / SAMPLES, y0 + (sy + 0.5) * unit / SAMPLES
                    colour = None
                    for shape, c in near:
                        if shape.covers(fx, fy):
                            colour = c
                    if colour is not None:
                        hits += 1
                        total = [t + v for t, v in zip(total, colour)]
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(t // hits for t in total) + (255 * hits // (SAMPLES * SAMPLES),))
        rows.append(row)
    return rows


def write_icon(path, picture, sizes=(16, 32)):
    write_ico(path, [render(picture, size) for size in sizes])


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    for name, draw in ICONS.items():
        write_icon(os.path.join(folder, name + ".ico"), draw())
