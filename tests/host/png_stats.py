# Reads a PNG file of the host's picture (8-bit RGB or RGBA, not interlaced) without other libraries and prints,
# for each rectangle "x0,y0,x1,y1" given, the number of white, red and other lit pixels in it.
import sys

from pngread import read_png


def main():
    width, height, channels, rows = read_png(sys.argv[1])
    print("size %d %d" % (width, height))
    for rect in sys.argv[2:]:
        x0, y0, x1, y1 = (int(v) for v in rect.split(","))
        white = red = other = 0
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(width, x1)):
                r, g, b = rows[y][x * channels:x * channels + 3]
                if r > 200 and g > 200 and b > 200:
                    white += 1
                elif r > 200 and g < 60 and b < 60:
                    red += 1
                elif r or g or b:
                    other += 1
        print("%s white %d red %d other %d" % (rect, white, red, other))


main()
