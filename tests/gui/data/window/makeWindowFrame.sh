#!/bin/sh
# makeWindowFrame.sh -- draws windowFrame.png, the 23-piece bitmap array of the window tests (ImageMagick).
#
# One band of pieces on a magenta separator colour.  Every piece is one
# solid colour, rgb(20 + 9i, 230 - 8i, 60 + 40 (i mod 4)) for piece i, so a
# test can tell from a pixel which piece was drawn there.
#
#   pieces                 size (w x h)
#   0-11  buttons          16 x 16   (title height 20)
#   12-17 corners, titles  8 x 20
#   18, 19 side edges      6 x 8
#   20-22 bottom           8 x 6
set -e
cd "$(dirname "$0")"

size() {
   case $1 in
      [0-9]|1[01]) echo "16 16" ;;
      1[2-7]) echo "8 20" ;;
      1[89]) echo "6 8" ;;
      *) echo "8 6" ;;
   esac
}

draw=""
x=0
i=0
while [ $i -le 22 ]; do
   set -- $(size $i)
   w=$1; h=$2
   r=$((20 + 9 * i)); g=$((230 - 8 * i)); b=$((60 + 40 * (i % 4)))
   draw="$draw -fill \"rgb($r,$g,$b)\" -draw \"rectangle $x,1 $((x + w - 1)),$h\""
   x=$((x + w + 1))
   i=$((i + 1))
done
eval convert -size ${x}x22 xc:magenta $draw -strip -define png:color-type=2 PNG24:windowFrame.png
