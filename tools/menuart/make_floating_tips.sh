#!/bin/sh
# Draws the tooltip pictures of the option panel that floats beside the car (data/ui/floating/):
# a group's name in white on a dark rounded label, with a sprite asset next to each PNG.
# Needs ImageMagick (scripts/debian-packages.txt).
#     sh tools/menuart/make_floating_tips.sh [data_dir]
set -eu
data=${1:-data}
out="$data/ui/floating"
font="$data/fonts/DejaVuSans.ttf"
mkdir -p "$out"
make_tip() {  # name text
  convert -size 360x96 xc:none -fill 'rgba(20,22,28,0.85)' -draw 'roundrectangle 0,0 359,95 24,24' \
    -font "$font" -pointsize 52 -fill white -gravity center -annotate +0+0 "$2" "PNG32:$out/$1.png"
  printf '{"type": "Sprite", "fields": {"texture": "ui/floating/%s.png", "rect": [0, 0, 360, 96]}}\n' "$1" > "$out/$1.asset.json"
}
make_tip tip_colour "Paint"
make_tip tip_wheels "Wheels"
