#!/usr/bin/python3
"""Prints how well the ink reads in a part of a picture: the contrast (1 to 21) between the
colour most of the part is and the pixel that stands out from it most. Arguments: the PNG
file, then X Y W H of the part. Reads the pixels through ImageMagick's text form."""
import re
import subprocess
import sys
from collections import Counter


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def main():
    path, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
    text = subprocess.run(["/usr/bin/convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "txt:-"],
                          check=True, capture_output=True, text=True).stdout
    pixels = Counter(tuple(map(int, m.groups())) for m in re.finditer(r": \((\d+),(\d+),(\d+)", text))
    face = pixels.most_common(1)[0][0]
    print(f"{max(contrast(face, p) for p in pixels):.2f}")


sys.exit(main())
