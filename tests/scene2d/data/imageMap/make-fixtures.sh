#!/bin/sh
# make-fixtures.sh -- makes the image map test pictures with ImageMagick (run in this folder).
set -e
# key.png: 50 x 18, magenta separators on rows 0 and 17 and columns 16 and 33;
# three 16 x 16 frames (red, lime, blue) at x = 0, 17, 34, y = 1.
convert -size 50x18 xc:magenta \
  -fill red -draw "rectangle 0,1 15,16" \
  -fill lime -draw "rectangle 17,1 32,16" \
  -fill blue -draw "rectangle 34,1 49,16" PNG24:key.png
# grid.png: 64 x 64, sixteen 16 x 16 cells; cell (cx, cy) is rgb(cx*64, cy*64, 200)
# with a white pixel at its top-left corner.
args=""
for cy in 0 1 2 3; do for cx in 0 1 2 3; do
  x=$((cx*16)); y=$((cy*16))
  args="$args -fill \"rgb($((cx*64)),$((cy*64)),200)\" -draw \"rectangle $x,$y $((x+15)),$((y+15))\" -fill white -draw \"point $x,$y\""
done; done
eval convert -size 64x64 xc:black $args PNG24:grid.png
# full.png: 256 x 128 (both powers of two); odd.png: 100 x 60; small.png: 30 x 30,
# a horizontal red-to-blue gradient so that edge texels differ from their neighbours.
convert -size 256x128 xc:orange PNG24:full.png
convert -size 100x60 xc:teal PNG24:odd.png
convert -size 30x30 -define gradient:direction=east gradient:red-blue PNG24:small.png
# pair.png: 42 x 26 KEY picture of two frames: 16 x 24 at (0, 1) and 24 x 16 at (17, 1).
convert -size 42x26 xc:magenta -fill yellow -draw "rectangle 0,1 15,24" \
  -fill cyan -draw "rectangle 17,1 40,16" PNG24:pair.png
# row.png: 1088 x 64, seventeen 64 x 64 cells.
convert -size 1088x64 xc:gray PNG24:row.png
