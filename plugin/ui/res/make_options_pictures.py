#!/usr/bin/env python3
# Draws the four pictures of the Options tab once (24-bit BMP, 128 x 56); the outputs are kept beside this script.
# "斜线数量表示": a wire crossed by one slash per conductor; "标注数字表示": one slash with the count beside it;
# "打断导线": the wire broken around its text; "导线之上": the text above the unbroken wire.
import os
import struct

W, H = 128, 56
WHITE, WIRE, MARK, TEXT = (255, 255, 255), (20, 20, 20), (200, 30, 30), (20, 60, 160)
WIRE_Y = 34

# A 3 x 5 pixel font for the texts the pictures show.
FONT = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "x": ["000", "101", "010", "101", "000"], ".": ["000", "000", "000", "000", "010"],
    "-": ["000", "000", "111", "000", "000"], "B": ["110", "101", "110", "101", "110"],
    "V": ["101", "101", "101", "101", "010"], " ": ["000", "000", "000", "000", "000"],
}


class Canvas:
    def __init__(self):
        self.px = [[WHITE] * W for _ in range(H)]

    def put(self, x, y, colour):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = colour

    def hline(self, x0, x1, y, colour, thick=2):
        for t in range(thick):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                self.put(x, y + t, colour)

    def slash(self, cx, cy, colour):
        for i in range(-7, 8):
            self.put(cx + i // 2, cy - i, colour)
            self.put(cx + i // 2 + 1, cy - i, colour)

    def text(self, x, y, words, colour, scale=2):
        for ch in words:
            glyph = FONT[ch]
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        for dy in range(scale):
                            for dx in range(scale):
                                self.put(x + col * scale + dx, y + row * scale + dy, colour)
            x += 4 * scale
        return x

    def bmp(self):
        stride = (W * 3 + 3) & ~3
        pixels = b""
        for row in reversed(self.px):
            line = b"".join(bytes((b, g, r)) for (r, g, b) in row)
            pixels += line + b"\0" * (stride - W * 3)
        header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        return header + info + pixels


def bias_slashes():
    c = Canvas()
    c.hline(6, W - 7, WIRE_Y, WIRE)
    for cx in (54, 64, 74):
        c.slash(cx, WIRE_Y, MARK)
    return c


def bias_number():
    c = Canvas()
    c.hline(6, W - 7, WIRE_Y, WIRE)
    c.slash(64, WIRE_Y, MARK)
    c.text(70, WIRE_Y - 18, "3", MARK)
    return c


TEXT_WORDS = "BV-2x2.5"


def break_wire():
    c = Canvas()
    width = len(TEXT_WORDS) * 8
    left = (W - width) // 2
    c.hline(6, left - 4, WIRE_Y, WIRE)
    c.hline(left + width + 2, W - 7, WIRE_Y, WIRE)
    c.text(left, WIRE_Y - 4, TEXT_WORDS, TEXT)
    return c


def above_wire():
    c = Canvas()
    width = len(TEXT_WORDS) * 8
    c.hline(6, W - 7, WIRE_Y, WIRE)
    c.text((W - width) // 2, WIRE_Y - 14, TEXT_WORDS, TEXT)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in (("OptionsBias0.bmp", bias_slashes), ("OptionsBias1.bmp", bias_number),
                       ("OptionsBreak0.bmp", break_wire), ("OptionsBreak1.bmp", above_wire)):
        with open(os.path.join(here, name), "wb") as out:
            out.write(draw().bmp())


if __name__ == "__main__":
    main()
