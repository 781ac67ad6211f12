# Reads a PNG of a window (8-bit RGB or RGBA, not interlaced) without other libraries and prints its size, the number
# of dark pixels (text, frames) and of light ones (the dialog face, boxes): "size W H dark D light L"; then, for each
# colour "r,g,b" given after the file, the number of pixels of exactly that colour: " r,g,b N".
import struct
import sys
import zlib


def paeth(left, up, upleft):
    p = left + up - upleft
    pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
    return left if pa <= pb and pa <= pc else up if pb <= pc else upleft


def rows_of(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            upleft = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + prev[i]) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + prev[i]) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, prev[i], upleft)) & 0xFF
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    width, height, channels, rows = rows_of(sys.argv[1])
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
