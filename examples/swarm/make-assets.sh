#!/bin/sh
# make-assets.sh -- draws the swarm game's pictures (ImageMagick) and makes its sounds (sox).
#
# The results are small and committed beside the game; run this again after
# changing it.
set -e
cd "$(dirname "$0")"

# beetles.png: four beetles seen from above, 16 x 16 cells, head to the right.
beetle() {   # x offset, shell colour, dark colour
   echo "-fill \"$3\" -draw \"ellipse $(($1 + 12)),8 2.5,2.5 0,360\""
   echo "-stroke \"$3\" -draw \"line $(($1 + 4)),3 $(($1 + 6)),5\" -draw \"line $(($1 + 4)),13 $(($1 + 6)),11\""
   echo "-draw \"line $(($1 + 8)),2 $(($1 + 8)),4\" -draw \"line $(($1 + 8)),14 $(($1 + 8)),12\""
   echo "-fill \"$2\" -draw \"ellipse $(($1 + 7)),8 5.5,4.5 0,360\" -stroke none"
   echo "-fill \"$3\" -draw \"line $(($1 + 2)),8 $(($1 + 11)),8\""
   echo "-fill white -draw \"point $(($1 + 5)),6\""
}
eval convert -size 64x16 xc:none $(beetle 0 "#D03A2A" "#3A1410") $(beetle 16 "#3A8AD0" "#102A3A") \
   $(beetle 32 "#E0B020" "#3A2A08") $(beetle 48 "#5AB04A" "#10301A") -strip PNG32:art/beetles.png

# keeper.png: the beetle keeper from above, 24 x 24: shoulders, a straw hat
# and a net held out to the right.
convert -size 24x24 xc:none \
   -stroke "#5A3A1A" -strokewidth 2 -draw "line 12,16 18,16" -strokewidth 1 \
   -fill "#FFFFFF80" -stroke "#F0F0F0" -draw "circle 20,16 20,13" -stroke none \
   -fill "#3050A0" -stroke "#182850" -draw "ellipse 11,12 5,9 0,360" \
   -fill "#E8C860" -stroke "#8A6A20" -draw "circle 11,12 11,5" \
   -stroke none -fill "#C04030" -draw "ellipse 11,12 3,3 0,360" \
   -strip PNG32:art/keeper.png

# ground.png: four 16 x 16 cells of meadow ground: plain grass, grass with
# tufts, grass with flowers, a patch of earth.
convert -size 64x16 xc:"#5E9E48" \
   -fill "#6AAE52" -draw "point 3,4" -draw "point 11,9" -draw "point 7,13" \
   -fill "#4C8A3A" -draw "line 19,10 20,7" -draw "line 21,10 21,6" -draw "line 23,10 24,7" -draw "point 28,3" \
   -fill "#F0F0F0" -draw "point 36,4" -draw "point 35,5" -draw "point 37,5" -draw "point 36,6" \
   -fill "#F0D040" -draw "point 36,5" -fill "#E070B0" -draw "point 42,11" -draw "point 41,12" -draw "point 43,12" \
   -draw "point 42,13" -fill "#8A6A40" -draw "roundrectangle 49,2 62,13 4,4" -fill "#7A5A34" -draw "point 53,6" \
   -draw "point 58,10" \
   -strip PNG32:art/ground.png

# cursor.png: a round aiming mark with its hot spot in the middle.
convert -size 17x17 xc:none -fill none -stroke black -strokewidth 3 -draw "circle 8,8 8,2" \
   -stroke white -strokewidth 1 -draw "circle 8,8 8,2" -draw "point 8,8" -strip PNG32:art/cursor.png

# catch.wav: a quick net swish; bump.wav: a dull knock.
sox -n -r 22050 -b 16 -c 1 sounds/catch.wav synth 0.18 pinknoise band 2000 1500 fade 0.02 0.18 0.1 vol 0.8
sox -n -r 22050 -b 16 -c 1 sounds/bump.wav synth 0.07 sine 120 fade 0 0.07 0.05 vol 0.6
