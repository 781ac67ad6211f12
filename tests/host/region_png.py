# Reads a PNG of the host's frame and prints its size, then for each rectangle "x0,y0,x1,y1" given the number of light
# pixels (faces, text), of coloured ones (symbols drawn in colour) and of distinct colours in it: "size W H" and
# "x0,y0,x1,y1 light L coloured C colours N".
import sys

from pngread import read_png


def main():
    width, height, channels, rows = read_png(sys.argv[1])
    print("size %d %d" % (width, height))
    for rect in sys.argv[2:]:
        x0, y0, x1, y1 = (int(v) for v in rect.split(","))
        light = coloured = 0
        colours = set()
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(width, x1)):
                r, g, b = rows[y][x * channels:x * channels + 3]
                colours.add((r, g, b))
                if max(r, g, b) - min(r, g, b) > 100:
                    coloured += 1
                elif r + g + b > 600:
                    light += 1
        print("%s light %d coloured %d colours %d" % (rect, light, coloured, len(colours)))


main()
