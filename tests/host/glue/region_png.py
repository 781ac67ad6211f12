# Reads a PNG of the host's frame (8-bit RGB or RGBA, not interlaced) without other libraries and prints its size,
# then for each rectangle "x0,y0,x1,y1" given the number of light pixels (faces, text), of coloured ones (symbols
# drawn in colour) and of distinct colours in it: "size W H" and "x0,y0,x1,y1 light L coloured C colours N".
import struct
import sys
import zlib


def paeth(left, up, upleft):
    p = left + up - upleft
    pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
    return left if pa <= pb and pa <= pc else up if pb <= pc else upleft


def read_png(path):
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
            up = prev[i]
            upleft = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, upleft)) & 0xFF
        rows.append(line)
        prev = line
    return width, height, channels, rows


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
