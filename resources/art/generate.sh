#!/bin/sh
# Regenerates the derived pictures from the hand-drawn XPM sources.
# Needs ImageMagick 6 (convert) and Python 3. The outputs are committed,
# so building never runs this.
set -eu
cd "$(dirname "$0")"

# By full path: a convert earlier on PATH need not be ImageMagick's.
IM=${IM:-/usr/bin/convert}
PY=${PYTHON:-python3}

# png SOURCE OUTPUT [OPTIONS]: without timestamps or profiles, so regenerating
# unchanged art changes no bytes.
png() {
    src=$1 out=$2
    shift 2
    "$IM" "$src" "$@" -strip -define png:exclude-chunks=date,time "$out"
}

# Program icon: 32x32 with transparency, and a 256x256 nearest-neighbour copy
# for the desktop theme.
png icon.xpm PNG32:icon.png
png icon.xpm PNG32:icon-256.png -sample 800%

# About-window emblem: exactly 128 palette entries, no transparent colour.
"$PY" pixelart.py gif emblem.xpm emblem.gif 128

# Toolbar: 24-bit, #C0C0C0 stays a colour; the program masks it out itself.
for name in back forward stop refresh home search; do
    "$IM" "tb-$name.xpm" -alpha off -type TrueColor "BMP3:tb-$name.bmp"
done
