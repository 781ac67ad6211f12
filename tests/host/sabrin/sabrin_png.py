# Reads a picture of the host's drawing window and prints the colours in regions of the drawing: for each region
# "NAME:x0,y0,x1,y1" (drawing units) one line "NAME r,g,b:count r,g,b:count ..." of the lit pixels there, the most
# frequent colour first. The view is given by its centre and height in drawing units (the width follows from the
# picture's shape), as the script's ZOOM left it.
# Usage: sabrin_png.py PICTURE CENTRE_X CENTRE_Y HEIGHT REGION...
import os
import sys
from collections import Counter

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngread import read_png  # noqa: E402


def main():
    width, height, channels, rows = read_png(sys.argv[1])
    cx, cy, view_height = (float(v) for v in sys.argv[2:5])
    per_pixel = view_height / height

    def pixel(x, y):
        return int(width / 2 + (x - cx) / per_pixel), int(height / 2 - (y - cy) / per_pixel)

    print("size %d %d" % (width, height))
    for region in sys.argv[5:]:
        name, box = region.split(":")
        x0, y0, x1, y1 = (float(v) for v in box.split(","))
        (px0, py1), (px1, py0) = pixel(x0, y0), pixel(x1, y1)
        colours = Counter()
        for y in range(max(0, py0), min(height, py1 + 1)):
            for x in range(max(0, px0), min(width, px1 + 1)):
                r, g, b = rows[y][x * channels:x * channels + 3]
                if r or g or b:
                    colours["%d,%d,%d" % (r, g, b)] += 1
        print(name + "".join(" %s:%d" % item for item in colours.most_common()))


main()
