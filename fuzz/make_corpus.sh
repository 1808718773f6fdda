#!/bin/sh
# fuzz/make_corpus.sh: remakes the committed seed files in fuzz/corpus/ that are generated:
# the program's own BMP and parameter files (fuzz_make_seeds, built by fuzz/run.sh) and BMP files
# from ImageMagick's writer, of the kinds it makes and this program reads (1, 4, 8, 16, 24 and
# 32 bits, RLE8, bit fields, the core header, the V5 header). The command-line seeds are
# written by hand. Needs ImageMagick's convert.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$root/fuzz/corpus
"$root/fuzz/run.sh" 0 >/dev/null
"$root/build/fuzz/fuzz/fuzz_make_seeds" "$corpus"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/source.png
# Many colours, a flat rectangle (runs) and one black corner pixel (a sprite's key).
convert -size 20x8 xc: -sparse-color bilinear "0,0 red 19,0 blue 0,7 lime 19,7 white" \
    -fill yellow -draw "rectangle 2,1 9,3" -fill black -draw "point 0,0" "$src"

out=$corpus/fuzz_bmp_reader
convert "$src" -monochrome BMP3:"$out/im-1bit.bmp"
convert "$src" -colors 12 -type Palette BMP3:"$out/im-4bit.bmp"
convert "$src" -colors 60 -type Palette -compress None BMP3:"$out/im-8bit.bmp"
convert "$src" -colors 60 -type Palette -compress RLE BMP3:"$out/im-8bit-rle8.bmp"
convert "$src" -colors 60 -type Palette BMP:"$out/im-8bit-rle8-v5.bmp"
convert "$src" -type TrueColor -define bmp:subtype=RGB565 BMP:"$out/im-16bit-565-bitfields.bmp"
convert "$src" -type TrueColor -define bmp:subtype=RGB555 BMP:"$out/im-16bit-555-bitfields.bmp"
convert "$src" -type TrueColor BMP3:"$out/im-24bit.bmp"
convert "$src" -alpha set -channel A -evaluate set 80% +channel -define bmp3:alpha=true \
    BMP3:"$out/im-32bit.bmp"
convert "$src" -alpha set -channel A -evaluate set 80% +channel BMP:"$out/im-32bit-bitfields-v5.bmp"
convert "$src" -colors 12 -type Palette BMP2:"$out/im-core-4bit.bmp"
convert "$src" -colors 60 -type Palette BMP2:"$out/im-core-8bit.bmp"
convert "$src" -type TrueColor BMP2:"$out/im-core-24bit.bmp"
