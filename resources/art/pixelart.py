#!/usr/bin/env python3
"""Write an XPM picture as a GIF exactly as drawn.

GIF: ImageMagick sizes the colour table to the colours actually used, so a
picture with a handful of colours cannot get a 128-entry table from it.
This writer pads the table with black and adds no extension blocks, so the
file has no transparent colour.

usage: pixelart.py gif IN.xpm OUT.gif [TABLE_SIZE]   (power of 2, 2..256; default 128)
"""
import re
import struct
import sys


def read_xpm(path):
    text = open(path, encoding="ascii").read()
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', text)
    width, height, ncolours, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    order = []
    for entry in strings[1:1 + ncolours]:
        key, rest = entry[:cpp], entry[cpp:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            colours[key] = None
        elif re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
            colours[key] = tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
        else:
            sys.exit(f"{path}: colour {value!r} for {key!r} must be #RRGGBB or None")
        order.append(key)
    rows = strings[1 + ncolours:1 + ncolours + height]
    if len(rows) != height or any(len(r) != width * cpp for r in rows):
        sys.exit(f"{path}: pixel rows do not match {width}x{height}")
    index = {key: i for i, key in enumerate(order)}
    pixels = [index[r[x:x + cpp]] for r in rows for x in range(0, width * cpp, cpp)]
    return width, height, [colours[k] for k in order], pixels


def lzw(pixels, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    acc = nbits = 0

    def emit(code, width):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def reset():
        return {(i,): i for i in range(clear)}, end + 1, min_size + 1

    table, next_code, width = reset()
    emit(clear, width)
    prefix = ()
    for p in pixels:
        grown = prefix + (p,)
        if grown in table:
            prefix = grown
            continue
        emit(table[prefix], width)
        if next_code == 4096:
            # Table full: start over rather than keep a stale dictionary.
            emit(clear, width)
            table, next_code, width = reset()
        else:
            table[grown] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        prefix = (p,)
    if prefix:
        emit(table[prefix], width)
    emit(end, width)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def write_gif(path, width, height, palette, pixels, table_size):
    if table_size & (table_size - 1) or not 2 <= table_size <= 256:
        sys.exit("table size must be a power of 2 from 2 to 256")
    if None in palette:
        sys.exit("a GIF written here has no transparent colour: draw the background")
    if len(palette) > table_size:
        sys.exit(f"{len(palette)} colours do not fit a {table_size}-entry table")
    n = table_size.bit_length() - 2  # table holds 2^(n+1) entries
    table = b"".join(bytes(c) for c in palette) + b"\0\0\0" * (table_size - len(palette))
    min_size = max(2, n + 1)
    data = lzw(pixels, min_size)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    with open(path, "wb") as f:
        # 87a: no extension blocks, so no graphic control (no transparency).
        f.write(b"GIF87a")
        f.write(struct.pack("<HHBBB", width, height, 0x80 | (7 << 4) | n, 0, 0))
        f.write(table)
        f.write(b"," + struct.pack("<HHHHB", 0, 0, width, height, 0))
        f.write(bytes([min_size]) + blocks + b"\0")
        f.write(b";")


def main():
    args = sys.argv[1:]
    if len(args) in (3, 4) and args[0] == "gif":
        write_gif(args[2], *read_xpm(args[1]), int(args[3]) if len(args) == 4 else 128)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
