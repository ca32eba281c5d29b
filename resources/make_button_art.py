#!/usr/bin/env python3
"""Draws the skinned button's art: the 150 x 21 skin (five 30 x 21 frames: normal, focused,
hover, pressed, disabled) and the two 16 x 16 key pictures (green tick, red cross).
Run from this folder; it rewrites the PNG files beside it."""
import math
import struct
import zlib

FRAME_W, FRAME_H = 30, 21
OUTSIDE = (240, 240, 240)  # the dialog face around the rounded corners; never the key magenta

# Per frame: border, face, and the two inner rings as (top, left, bottom, right) colours.
FRAMES = [
    # normal: dark blue border, light face with a soft highlight above and shade below
    dict(border=(0, 60, 116), face=(244, 243, 238),
         ring1=((255, 255, 255), (252, 252, 250), (214, 208, 197), (232, 230, 222)),
         ring2=((250, 250, 247), (248, 248, 244), (226, 223, 214), (238, 237, 231))),
    # focused: a light-blue inner ring
    dict(border=(0, 60, 116), face=(244, 243, 238),
         ring1=((206, 231, 255),) * 4, ring2=((137, 173, 228),) * 4),
    # hover: an orange inner ring
    dict(border=(0, 60, 116), face=(244, 243, 238),
         ring1=((255, 240, 207),) * 4, ring2=((248, 179, 48),) * 4),
    # pressed: a darker face, shade above and light below
    dict(border=(0, 60, 116), face=(226, 223, 214),
         ring1=((209, 204, 193), (214, 210, 200), (236, 235, 229), (232, 230, 224)),
         ring2=((218, 214, 205), (220, 217, 208), (230, 228, 221), (228, 226, 219))),
    # disabled: a grey border and a pale face
    dict(border=(201, 199, 186), face=(245, 244, 234),
         ring1=((245, 244, 234),) * 4, ring2=((245, 244, 234),) * 4),
]


def blend(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def frame_pixels(f):
    w, h = FRAME_W, FRAME_H
    px = [[f["face"]] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            d = min(x, y, w - 1 - x, h - 1 - y)  # distance from the nearest side
            if d == 0:
                px[y][x] = f["border"]
            elif d <= 2:
                ring = f["ring1"] if d == 1 else f["ring2"]
                # the side this pixel belongs to: top, left, bottom, right
                side = [y, x, h - 1 - y, w - 1 - x].index(d)
                px[y][x] = ring[side]
    # Rounded corners: cut the outermost pixel, soften its neighbours and move the border in.
    aa = blend(OUTSIDE, f["border"], 0.45)
    for cx, sx in ((0, 1), (w - 1, -1)):
        for cy, sy in ((0, 1), (h - 1, -1)):
            px[cy][cx] = OUTSIDE
            px[cy][cx + sx] = aa
            px[cy + sy][cx] = aa
            px[cy + sy][cx + sx] = f["border"]
    return px


def write_png(path, rows, alpha):
    h, w = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for p in row:
            raw.extend(p if alpha else p[:3])

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", w, h, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def skin():
    frames = [frame_pixels(f) for f in FRAMES]
    return [sum((fr[y] for fr in frames), []) for y in range(FRAME_H)]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def glyph(segments, colour, half_width):
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            d = min(segment_distance(x + 0.5, y + 0.5, *s) for s in segments)
            a = max(0.0, min(1.0, half_width + 0.5 - d))
            row.append(colour + (round(255 * a),))
        rows.append(row)
    return rows


if __name__ == "__main__":
    write_png("MyButtonDefSkin.png", skin(), alpha=False)
    write_png("button_tick.png", glyph([(2.5, 8.5, 6.0, 12.5), (6.0, 12.5, 13.5, 3.5)],
                                       (0, 140, 40), 1.3), alpha=True)
    write_png("button_cross.png", glyph([(3.5, 3.5, 12.5, 12.5), (12.5, 3.5, 3.5, 12.5)],
                                        (200, 20, 20), 1.3), alpha=True)
