#!/usr/bin/env python3
"""Makes small .swf test movies for newstv's animation channel (stdlib only).

    mkswf.py OUT.swf FRAMES [--stop] [--fps N] [--bg RRGGBB] [--compress | --lzma] [--load URL]

The movie is 550 x 400 with a square that crosses the stage and a bar that
fills up frame by frame, so a screenshot shows that it moves.
  --stop      the last frame holds a stop action: the movie ends by itself
              (without it the movie loops for ever)
  --fps N     frame rate (default 12)
  --bg        stage colour (default 203080)
  --compress  zlib-compressed (CWS) instead of plain (FWS)
  --lzma      LZMA-compressed (ZWS)
  --load URL  the first frame loads another movie from URL into level 1
              (a movie that reaches out to the network)
"""
import argparse
import lzma
import struct
import zlib

TWIPS = 20


class BitWriter:
    def __init__(self):
        self.bits = []

    def unsigned(self, value, count):
        self.bits += [(value >> i) & 1 for i in range(count - 1, -1, -1)]
        return self

    def signed(self, value, count):
        return self.unsigned(value & ((1 << count) - 1), count)

    def data(self):
        padded = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, padded[i:i + 8])), 2) for i in range(0, len(padded), 8))


def bits_for(*values):
    """Bits a signed field needs to hold every value."""
    return max(1, *((v if v >= 0 else ~v).bit_length() + 1 for v in values))


def rect(xmin, xmax, ymin, ymax):
    n = bits_for(xmin, xmax, ymin, ymax)
    w = BitWriter().unsigned(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        w.signed(v, n)
    return w.data()


def tag(code, body=b""):
    if len(body) < 0x3F:
        return struct.pack("<H", code << 6 | len(body)) + body
    return struct.pack("<HI", code << 6 | 0x3F, len(body)) + body


def shape(char_id, width, height, rgb):
    """DefineShape: a filled rectangle from (0, 0)."""
    body = struct.pack("<H", char_id) + rect(0, width, 0, height)
    body += bytes([1, 0x00, *rgb]) + bytes([0])  # one solid fill, no lines
    w = BitWriter().unsigned(1, 4).unsigned(0, 4)
    # style change record: not an edge, no new styles, no line style,
    # fill style 1 set, no fill style 0, move to (0, 0)
    w.unsigned(0, 1).unsigned(0, 1).unsigned(0, 1).unsigned(1, 1).unsigned(0, 1).unsigned(1, 1)
    n = bits_for(0)
    w.unsigned(n, 5).signed(0, n).signed(0, n)
    w.unsigned(1, 1)  # fill style 1 = the first fill (1 bit wide)
    for dx, dy in ((width, 0), (0, height), (-width, 0), (0, -height)):
        n = max(bits_for(dx, dy), 2)
        w.unsigned(1, 1).unsigned(1, 1).unsigned(n - 2, 4).unsigned(0, 1)
        if dx:
            w.unsigned(0, 1).signed(dx, n)
        else:
            w.unsigned(1, 1).signed(dy, n)
    w.unsigned(0, 6)
    return tag(2, body + w.data())


def matrix(tx, ty, scale_x=None):
    w = BitWriter()
    if scale_x is None:
        w.unsigned(0, 1)
    else:
        sx, sy = int(scale_x * 65536), 65536
        n = bits_for(sx, sy)
        w.unsigned(1, 1).unsigned(n, 5).signed(sx, n).signed(sy, n)
    w.unsigned(0, 1)
    n = bits_for(tx, ty)
    w.unsigned(n, 5).signed(tx, n).signed(ty, n)
    return w.data()


def place(depth, tx, ty, char_id=None, scale_x=None):
    """PlaceObject2: a new character, or a move of the one at depth."""
    flags = 0x04 | (0x02 if char_id else 0x01)
    body = bytes([flags]) + struct.pack("<H", depth)
    if char_id:
        body += struct.pack("<H", char_id)
    return tag(26, body + matrix(tx, ty, scale_x))


def get_url(url, target):
    """The GetURL action (loadMovieNum when the target is a level)."""
    strings = url.encode() + b"\0" + target.encode() + b"\0"
    return bytes([0x83]) + struct.pack("<H", len(strings)) + strings


def movie(frames, stop=False, fps=12, bg=(0x20, 0x30, 0x80), compress=False, load=None):
    width, height = 550 * TWIPS, 400 * TWIPS
    square = 80 * TWIPS
    tags = tag(9, bytes(bg))
    tags += shape(1, square, square, (0xE0, 0x20, 0x20))
    tags += shape(2, width, 20 * TWIPS, (0x20, 0xC0, 0x40))
    for i in range(frames):
        first = i == 0
        x = (width - square) * i // max(1, frames - 1)
        tags += place(1, x, 150 * TWIPS, char_id=1 if first else None)
        tags += place(2, 0, height - 30 * TWIPS, char_id=2 if first else None,
                      scale_x=(i + 1) / frames)
        if load and first:
            tags += tag(12, get_url(load, "_level1") + b"\x00")
        if stop and i == frames - 1:
            tags += tag(12, b"\x07\x00")  # DoAction: Stop, End
        tags += tag(1)  # ShowFrame
    tags += tag(0)
    body = rect(0, width, 0, height) + struct.pack("<HH", int(fps * 256), frames) + tags
    length = struct.pack("<I", 8 + len(body))
    if compress == "lzma":
        # The coder's own container: 5 bytes of settings, 8 of size, the stream.
        alone = lzma.compress(body, format=lzma.FORMAT_ALONE)
        stream = alone[13:]
        return b"ZWS" + bytes([13]) + length + struct.pack("<I", len(stream)) + alone[:5] + stream
    if compress:
        return b"CWS" + bytes([6]) + length + zlib.compress(body)
    return b"FWS" + bytes([6]) + length + body


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("frames", type=int)
    parser.add_argument("--stop", action="store_true")
    parser.add_argument("--fps", type=float, default=12)
    parser.add_argument("--bg", default="203080")
    parser.add_argument("--compress", action="store_true")
    parser.add_argument("--lzma", action="store_true", help="LZMA-compressed (ZWS)")
    parser.add_argument("--load")
    args = parser.parse_args()
    bg = tuple(int(args.bg[i:i + 2], 16) for i in (0, 2, 4))
    with open(args.out, "wb") as out:
        compress = "lzma" if args.lzma else args.compress
        out.write(movie(args.frames, args.stop, args.fps, bg, compress, args.load))


if __name__ == "__main__":
    main()
