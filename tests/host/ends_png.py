# Reads a PNG of the host's model space and prints, for each pixel "x,y" given, the colours other than the black of
# the background lit within 3 pixels of it: "x,y r,g,b r,g,b ..." (each colour once, sorted).
import sys

from pngread import read_png

RADIUS = 3


def main():
    width, height, channels, rows = read_png(sys.argv[1])
    for point in sys.argv[2:]:
        cx, cy = (int(v) for v in point.split(","))
        colours = set()
        for y in range(max(0, cy - RADIUS), min(height, cy + RADIUS + 1)):
            for x in range(max(0, cx - RADIUS), min(width, cx + RADIUS + 1)):
                colour = tuple(rows[y][x * channels:x * channels + 3])
                if any(colour):
                    colours.add(colour)
        print(point, " ".join("%d,%d,%d" % c for c in sorted(colours)))


main()
