#!/usr/bin/env python3
# Draws the launcher's icon, Ferrow.ico (16 x 16 and 32 x 32, 32-bit with an AND mask), once; the output is kept
# beside this script: a blue tile with an orange cabinet wired to two white outlets.
import struct
import sys


def draw(size):
    """Rows of (r, g, b, a) from the top."""
    s = size / 32.0
    blue, orange, white, wire = (16, 64, 128), (240, 130, 30), (255, 255, 255), (250, 200, 60)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            fx, fy = (x + 0.5) / s, (y + 0.5) / s  # position on the 32-unit design
            colour = blue
            if 20 <= fy <= 22 and 8 <= fx <= 26 or 8 <= fy <= 22 and 24 <= fx <= 26 or 12 <= fy <= 22 and 14 <= fx <= 16:
                colour = wire
            if 18 <= fy <= 28 and 4 <= fx <= 12:
                colour = orange
            for (cx, cy) in [(25, 8), (15, 12)]:
                if (fx - cx) ** 2 + (fy - cy) ** 2 <= 16:
                    colour = white
            # Rounded corners stay transparent.
            corner = 4
            dx = max(corner - fx, fx - (32 - corner), 0)
            dy = max(corner - fy, fy - (32 - corner), 0)
            alpha = 0 if dx * dx + dy * dy > corner * corner else 255
            row.append(colour + (alpha,))
        rows.append(row)
    return rows


def icon_image(size):
    rows = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(struct.pack("BBBB", b, g, r, a) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (mask_row * 8 - 1 - x)
        mask += bits.to_bytes(mask_row, "big")
    return header + pixels + mask


def write_icon(path, sizes=(16, 32)):
    images = [icon_image(size) for size in sizes]
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    write_icon(sys.argv[1] if len(sys.argv) > 1 else "Ferrow.ico")
