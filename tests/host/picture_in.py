# Reads a PNG of a window and, for each PNG of a control given after it, prints whether the window shows that
# control's picture pixel for pixel somewhere: "yes" or "no" per control, separated by blanks.
import sys

from pngread import read_png


def pixels(path):
    width, height, channels, rows = read_png(path)
    # RGB only, so that a picture with alpha compares with one without.
    return width, height, [bytes(b for i, b in enumerate(row) if i % channels < 3) for row in rows]


def shows(window, part):
    width, height, rows = window
    part_width, part_height, part_rows = part
    if part_width > width or part_height > height or part_height == 0:
        return False
    first = part_rows[0]
    for y in range(height - part_height + 1):
        at = rows[y].find(first)
        while at != -1:
            if at % 3 == 0 and all(rows[y + k][at:at + len(first)] == part_rows[k] for k in range(part_height)):
                return True
            at = rows[y].find(first, at + 1)
    return False


def main():
    window = pixels(sys.argv[1])
    print(" ".join("yes" if shows(window, pixels(path)) else "no" for path in sys.argv[2:]))


main()
