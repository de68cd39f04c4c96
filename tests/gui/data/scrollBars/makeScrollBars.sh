#!/bin/sh
# makeScrollBars.sh -- draws scrollBars.png, the 37-piece bitmap array of the scroll control tests (ImageMagick).
#
# One band of pieces on a magenta separator colour, piece 0 at the left edge
# (its height, 16, sets the band's).  Every piece is one solid colour,
# rgb(20 + 6i, 230 - 5i, 60 + 40 (i mod 4)) for piece i, so a test can tell
# from a pixel which piece was drawn there.
#
#   pieces          size (w x h)    pieces          size (w x h)
#   0-5  arrows     16 x 16         18-23 arrows    16 x 16
#   6-8  thumb top  16 x 4          24-26 left end  4 x 16
#   9-11 middle     16 x 8          27-29 middle    8 x 16
#   12-14 bottom    16 x 4          30-32 right end 4 x 16
#   15-17 trough    16 x 8          33-35 trough    8 x 16
#   36   corner     16 x 16
set -e
cd "$(dirname "$0")"

size() {
   case $1 in
      [0-5]|1[89]|2[0-3]|36) echo "16 16" ;;
      [678]|1[234]) echo "16 4" ;;
      9|1[01]|1[567]) echo "16 8" ;;
      2[456]|3[012]) echo "4 16" ;;
      *) echo "8 16" ;;
   esac
}

draw=""
x=0
i=0
while [ $i -le 36 ]; do
   set -- $(size $i)
   w=$1; h=$2
   r=$((20 + 6 * i)); g=$((230 - 5 * i)); b=$((60 + 40 * (i % 4)))
   draw="$draw -fill \"rgb($r,$g,$b)\" -draw \"rectangle $x,1 $((x + w - 1)),$h\""
   x=$((x + w + 1))
   i=$((i + 1))
done
eval convert -size ${x}x18 xc:magenta $draw -strip -define png:color-type=2 PNG24:scrollBars.png
