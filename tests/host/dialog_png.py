# Reads a PNG of a window and prints its size, the number of dark pixels (text, frames) and of light ones (the dialog
# face, boxes): "size W H dark D light L"; then, for each colour "r,g,b" given after the file, the number of pixels of
# exactly that colour: " r,g,b N".
import sys

from pngread import read_png


def main():
    width, height, channels, rows = read_png(sys.argv[1])
    wanted = [tuple(int(v) for v in arg.split(",")) for arg in sys.argv[2:]]
    exact = [0] * len(wanted)
    dark = light = 0
    for line in rows:
        for x in range(width):
            r, g, b = line[x * channels:x * channels + 3]
            if r + g + b < 200:
                dark += 1
            elif r + g + b > 500:
                light += 1
            for i, colour in enumerate(wanted):
                if (r, g, b) == colour:
                    exact[i] += 1
    counts = "".join(" %d,%d,%d %d" % (c + (n,)) for c, n in zip(wanted, exact))
    print("size %d %d dark %d light %d%s" % (width, height, dark, light, counts))


main()
