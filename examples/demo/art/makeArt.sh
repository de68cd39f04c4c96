#!/bin/sh
# makeArt.sh -- draws the title screen's art: the check box pictures (ImageMagick) and the button click (sox).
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
