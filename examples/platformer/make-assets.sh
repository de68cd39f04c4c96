#!/bin/sh
# make-assets.sh -- draws the platformer's pictures (ImageMagick) and makes its sounds (sox).
#
# The results are small and committed beside the game; run this again after
# changing it.  Every picture is a row of 16 x 16 cells on a clear background.
set -e
cd "$(dirname "$0")"

# tiles.png: grass on earth, earth, a stone block, a wooden crate.
convert -size 64x16 xc:none \
   -fill "#7A5230" -draw "rectangle 0,0 15,15" -fill "#4FA83A" -draw "rectangle 0,0 15,4" \
   -fill "#3C8A2C" -draw "rectangle 0,5 15,5" -draw "point 3,6" -draw "point 9,6" -draw "point 13,7" \
   -fill "#5E3E22" -draw "point 4,10" -draw "point 11,12" -draw "point 7,14" \
   -fill "#7A5230" -draw "rectangle 16,0 31,15" \
   -fill "#5E3E22" -draw "point 20,3" -draw "point 27,6" -draw "point 22,11" -draw "point 29,13" \
   -fill "#8C8C96" -stroke "#55555F" -draw "rectangle 32,0 47,15" -stroke none \
   -fill "#A8A8B4" -draw "rectangle 33,1 46,2" -fill "#55555F" -draw "line 32,8 47,8" -draw "line 40,0 40,8" \
   -draw "line 36,8 36,15" -draw "line 44,8 44,15" \
   -fill "#C08040" -stroke "#6A4018" -draw "rectangle 48,0 63,15" \
   -draw "line 48,0 63,15" -draw "line 63,0 48,15" -stroke none \
   -strip PNG32:art/tiles.png

# hero.png: the hero standing, two running steps and in the air.
hero() {   # x offset, left foot x, right foot x, arms raised (1) or not
   echo "-fill \"#D23C32\" -draw \"roundrectangle $(($1 + 4)),0 $(($1 + 11)),5 2,2\""
   echo "-fill \"#F0C8A0\" -draw \"rectangle $(($1 + 5)),3 $(($1 + 11)),6\""
   echo "-fill \"#202020\" -draw \"point $(($1 + 9)),4\""
   echo "-fill \"#2C5CC8\" -draw \"rectangle $(($1 + 4)),7 $(($1 + 11)),11\""
   if [ "$4" = 1 ]; then
      echo "-fill \"#F0C8A0\" -draw \"rectangle $(($1 + 2)),5 $(($1 + 3)),7\" -draw \"rectangle $(($1 + 12)),5 $(($1 + 13)),7\""
   else
      echo "-fill \"#F0C8A0\" -draw \"rectangle $(($1 + 3)),8 $(($1 + 3)),10\" -draw \"rectangle $(($1 + 12)),8 $(($1 + 12)),10\""
   fi
   echo "-fill \"#5A3A1A\" -draw \"rectangle $(($1 + $2)),12 $(($1 + $2 + 2)),15\""
   echo "-fill \"#5A3A1A\" -draw \"rectangle $(($1 + $3)),12 $(($1 + $3 + 2)),15\""
}
eval convert -size 64x16 xc:none $(hero 0 5 9 0) $(hero 16 3 10 0) $(hero 32 6 7 0) $(hero 48 3 10 1) \
   -strip PNG32:art/hero.png

# coin.png: a gold coin turning, four steps.
convert -size 64x16 xc:none -stroke "#8A6A10" -fill "#F4C430" \
   -draw "ellipse 7.5,7.5 6,6 0,360" -draw "ellipse 23.5,7.5 4,6 0,360" \
   -draw "ellipse 39.5,7.5 1.5,6 0,360" -draw "ellipse 55.5,7.5 4,6 0,360" \
   -stroke none -fill "#FFF2A0" -draw "rectangle 6,4 7,9" -draw "rectangle 22,4 23,9" \
   -strip PNG32:art/coin.png

# spark.png: one golden four-pointed spark for the particle bursts.
convert -size 16x16 xc:none -fill "#FFD020" -stroke "#B07000" \
   -draw "polygon 8,0 10,6 16,8 10,10 8,16 6,10 0,8 6,6" -stroke none -fill "#FFF8C0" -draw "circle 8,8 8,6" \
   -strip PNG32:art/spark.png

# hills.png: far hills and a cloud, drawn behind the level.
convert -size 256x64 xc:none \
   -fill "#9CCB8C" -draw "ellipse 40,70 70,40 180,360" -draw "ellipse 170,72 100,34 180,360" \
   -fill "#86B878" -draw "ellipse 110,76 60,28 180,360" -draw "ellipse 240,74 50,30 180,360" \
   -fill "#FFFFFF" -draw "ellipse 60,14 18,6 0,360" -draw "ellipse 72,10 12,6 0,360" \
   -draw "ellipse 190,20 16,5 0,360" -draw "ellipse 200,16 10,5 0,360" \
   -strip PNG32:art/hills.png

# Sounds: a rising jump, a two-note coin, a soft landing thump.
sox -n -r 22050 -b 16 -c 1 sounds/jump.wav synth 0.15 sine 300-700 fade 0 0.15 0.05 vol 0.4
sox -n -r 22050 -b 16 -c 1 sounds/coin.wav synth 0.06 square 988 : synth 0.12 square 1319 fade 0 0.12 0.08 vol 0.25
sox -n -r 22050 -b 16 -c 1 sounds/land.wav synth 0.08 brownnoise fade 0 0.08 0.06 vol 0.5
