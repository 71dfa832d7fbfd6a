#!/usr/bin/env bash
# Renders the artwork from the SVG sources beside this script and writes the
# exact files the program bundles. The outputs are committed, so a normal build
# never runs this; run it after changing a source.
# Needs: librsvg2-bin (rsvg-convert), imagemagick (convert), python3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$here")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

expect_size() {
    local size
    size=$(stat -c %s "$1")
    [[ "$size" -eq "$2" ]] || { echo "$1: $size bytes, expected $2" >&2; exit 1; }
}

# Main window backdrop: 480x300, 8-bit with a full 256-colour palette.
rsvg-convert "$here/vault.svg" -o "$tmp/vault.png"
convert "$tmp/vault.png" -alpha off -dither FloydSteinberg -colors 256 -compress none BMP3:"$out/vault.bmp"
expect_size "$out/vault.bmp" 145078

# Information window portrait: 320x240, 24-bit.
rsvg-convert "$here/portrait.svg" -o "$tmp/portrait.png"
convert "$tmp/portrait.png" -alpha off -type TrueColor -compress none BMP3:"$out/portrait.bmp"
expect_size "$out/portrait.bmp" 230454

# The same two pictures for dense screens, at twice and three times the size:
# true colour, no dithering, as PNG to keep the program small. Qt reads the
# "@2x" in a file name as the picture's pixel ratio.
for scale in 2 3; do
    for picture in vault portrait; do
        rsvg-convert -z "$scale" "$here/$picture.svg" -o "$tmp/$picture@${scale}x.png"
        convert "$tmp/$picture@${scale}x.png" -alpha off -strip PNG24:"$out/$picture@${scale}x.png"
    done
done
expect_size "$out/vault@2x.png" 262547
expect_size "$out/vault@3x.png" 451760
expect_size "$out/portrait@2x.png" 78282
expect_size "$out/portrait@3x.png" 131121

# Window icon: 29x29 greys, and the sizes a desktop asks for.
rsvg-convert -w 29 -h 29 "$here/icon.svg" -o "$tmp/icon29.png"
convert "$tmp/icon29.png" -alpha off -colorspace Gray -depth 8 pgm:"$tmp/icon29.pgm"
python3 "$here/make_ico.py" "$tmp/icon29.pgm" "$out/mainicon.ico"
expect_size "$out/mainicon.ico" 2130
mkdir -p "$out/icons"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$here/icon.svg" -o "$out/icons/${size}.png"
done
cp "$here/icon.svg" "$out/icons/scalable.svg"
# What the window shows as its icon, in one file read at every start: the
# 29-pixel face first, as mainicon.ico has it, then every theme size a window
# list or taskbar draws at 1x. The images are uncompressed 32-bit, needing
# neither a PNG decoder nor the mask conversion of the 8-bit icon. Dense
# screens add the theme's 128 and 256 pixel PNGs from the finer art.
convert "$out/mainicon.ico" PNG32:"$tmp/face29.png"
convert "$tmp/face29.png" "$out/icons/"{16,22,24,32,48,64}.png "$out/icons/window.ico"
expect_size "$out/icons/window.ico" 40110
echo "artwork written to $out"
