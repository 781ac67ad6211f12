#!/usr/bin/env python3
# Draws the launcher's splash picture, logo.bmp (24-bit, 464 x 307: the splash screen's picture area), once; the
# output is kept beside this script. Run: python3 make_logo.py [output.bmp]
import struct
import sys

WIDTH, HEIGHT = 464, 307

# A 5 x 7 block font for the product name.
GLYPHS = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
}


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [[(0, 0, 0)] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(cy - radius, cy + radius + 1):
            for x in range(cx - radius, cx + radius + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def text(self, x, y, word, scale, colour):
        for glyph in word:
            for row, line in enumerate(GLYPHS[glyph]):
                for col, mark in enumerate(line):
                    if mark == "#":
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, colour)
            x += 6 * scale

    def save_bmp(self, path):
        row_size = (self.width * 3 + 3) & ~3
        image_size = row_size * self.height
        with open(path, "wb") as out:
            out.write(struct.pack("<2sIHHI", b"BM", 14 + 40 + image_size, 0, 0, 14 + 40))
            out.write(struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, image_size, 3780, 3780, 0, 0))
            for row in reversed(self.rows):  # bottom-up, blue-green-red
                data = b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in row)
                out.write(data + b"\0" * (row_size - len(data)))


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def draw_logo():
    canvas = Canvas(WIDTH, HEIGHT)
    top, bottom = (10, 37, 69), (24, 120, 128)
    for y in range(HEIGHT):
        canvas.rect(0, y, WIDTH, y + 1, blend(top, bottom, y / (HEIGHT - 1)))
    # The floor plan: a faint grid and the walls of three rooms.
    grid = (40, 90, 120)
    for x in range(16, WIDTH, 32):
        canvas.rect(x, 0, x + 1, HEIGHT, grid)
    for y in range(16, HEIGHT, 32):
        canvas.rect(0, y, WIDTH, y + 1, grid)
    wall = (200, 214, 229)
    for (x0, y0, x1, y1) in [(24, 24, 440, 28), (24, 24, 28, 190), (436, 24, 440, 190), (24, 186, 440, 190),
                             (168, 24, 172, 140), (300, 70, 304, 190)]:
        canvas.rect(x0, y0, x1, y1, wall)
    # Wires from the distribution cabinet to the outlets of each room.
    cabinet, outlet, wire = (240, 130, 30), (255, 255, 255), (250, 200, 60)
    canvas.rect(40, 140, 72, 172, cabinet)
    for (x, y) in [(96, 60), (140, 110), (232, 60), (270, 150), (360, 100), (410, 160)]:
        canvas.rect(72, 154, x + 1, 157, wire)
        canvas.rect(x - 1, min(y, 154), x + 2, max(y, 157), wire)
        canvas.disc(x, y, 7, outlet)
        canvas.disc(x, y, 3, cabinet)
    # The product name under the plan.
    canvas.text(232 - (7 * 6 * 6 - 7) // 2, 218, "QUENTA", 7, (255, 255, 255))
    canvas.rect(48, 276, 416, 280, cabinet)
    return canvas


if __name__ == "__main__":
    draw_logo().save_bmp(sys.argv[1] if len(sys.argv) > 1 else "logo.bmp")
