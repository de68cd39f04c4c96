#!/bin/sh
# makeArt.sh -- draws the example's art: the check box pictures, the sprites and the pointer (ImageMagick) and the
# button click (sox).
#
# checkBox.png is a bitmap array: four 14 x 14 pieces on a magenta separator
# colour, in the order off, on, off pressed, on pressed.
set -e
cd "$(dirname "$0")"

box() {   # x, fill colour, with a tick (1) or not (0)
   out="+antialias -fill \"$2\" -stroke \"#463C28\" -draw \"rectangle $1,1 $(($1 + 13)),14\""
   if [ "$3" = 1 ]; then
      out="$out -antialias -stroke \"#1E6E28\" -strokewidth 2 -fill none"
      out="$out -draw \"polyline $(($1 + 3)),7 $(($1 + 6)),11 $(($1 + 11)),3\" -strokewidth 1"
   fi
   echo "$out"
}
eval convert -size 60x16 xc:magenta $(box 0 white 0) $(box 15 white 1) $(box 30 "#D2CDBE" 0) \
   $(box 45 "#D2CDBE" 1) -strip -define png:color-type=2 PNG24:checkBox.png

sox -n -r 22050 -b 16 -c 1 click.wav synth 0.04 sine 880 fade 0 0.04 0.03 vol 0.5

# sprites.png: five 16 x 16 cells for the scene after the title screen, on a
# clear background: a red ball, an orange ball, the player in two steps (its
# feet apart, then together) and a piece of grassy floor.
convert -size 80x16 xc:none \
   -fill "#C83228" -stroke "#641E14" -draw "circle 7.5,7.5 7.5,1" \
   -fill "#E6A028" -stroke "#785014" -draw "circle 23.5,7.5 23.5,1" \
   -stroke none -fill "#2850B4" -draw "roundrectangle 35,1 44,11 3,3" \
   -fill white -draw "rectangle 38,4 39,6" -draw "rectangle 41,4 42,6" \
   -fill "#1E2850" -draw "rectangle 35,12 37,15" -draw "rectangle 42,12 44,15" \
   -fill "#2850B4" -draw "roundrectangle 51,1 60,11 3,3" \
   -fill white -draw "rectangle 54,4 55,6" -draw "rectangle 57,4 58,6" \
   -fill "#1E2850" -draw "rectangle 53,12 58,15" \
   -fill "#785A3C" -draw "rectangle 64,0 79,15" -fill "#50A03C" -draw "rectangle 64,0 79,3" \
   -strip PNG32:sprites.png

# cursor.png: an arrow pointer, dark brown with a light rim, its tip in the top-left corner.
convert -size 14x21 xc:none -fill "#F4F0E4" -stroke "#F4F0E4" -strokewidth 2 \
   -draw "polygon 1,1 1,17 5,13 8,20 11,19 8,12 13,12" \
   -fill "#463C28" -stroke none -draw "polygon 2,3 2,14 5,11 8,18 9,17 6,10 10,10" \
   -strip PNG32:cursor.png
