# Compares two pictures pixel by pixel: "same, colours N" (N distinct colours) or "differ: REASON".
# Usage: same_png.py FIRST SECOND
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngread import read_png  # noqa: E402


def pixels(path):
    width, height, channels, rows = read_png(path)
    return width, height, [tuple(row[x * channels:x * channels + 3]) for row in rows for x in range(width)]


def main():
    first, second = pixels(sys.argv[1]), pixels(sys.argv[2])
    if first[:2] != second[:2]:
        print("differ: sizes %dx%d and %dx%d" % (*first[:2], *second[:2]))
    elif first[2] != second[2]:
        print("differ: %d pixels" % sum(a != b for a, b in zip(first[2], second[2])))
    else:
        print("same, colours %d" % len(set(first[2])))


main()
