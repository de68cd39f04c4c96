#!/bin/sh
# make-assets.sh -- draws the showcase's pictures (ImageMagick).
#
# The results are small and committed beside the game; run this again after
# changing it.  The check box and the tree take their pieces from one picture
# each: a magenta row above them, one magenta column after each, and the
# first piece against the left edge.
set -e
cd "$(dirname "$0")"
KEY="#FF00FF"

# backdrop.png: the title screen's sky, a dusk gradient with soft hills.
convert -size 640x480 gradient:"#1E2A4A"-"#E8956A" \
   -fill "#2C3A5C" -draw "ellipse 120,520 300,130 180,360" \
   -fill "#24304E" -draw "ellipse 520,540 320,150 180,360" \
   -fill "#FFF4D0" -draw "circle 560,70 560,46" \
   -strip PNG32:art/backdrop.png

# checkbox.png: four 16 x 16 boxes -- clear, ticked, clear pressed, ticked pressed.
box() {   # x offset, fill, ticked (1) or not
   echo "-fill \"#3A4660\" -draw \"rectangle $1,1 $(($1 + 15)),16\""
   echo "-fill \"$2\" -draw \"rectangle $(($1 + 1)),2 $(($1 + 14)),15\""
   if [ "$3" = 1 ]; then
      echo "-stroke \"#2F6FD0\" -strokewidth 2 -draw \"polyline $(($1 + 3)),9 $(($1 + 6)),12 $(($1 + 12)),4\" -stroke none -strokewidth 1"
   fi
}
eval convert -size 68x18 xc:"'$KEY'" $(box 0 "#FFFFFF" 0) $(box 17 "#FFFFFF" 1) $(box 34 "#D8DEEA" 0) \
   $(box 51 "#D8DEEA" 1) -strip PNG32:art/checkbox.png

# tree.png: thirteen 16 x 20 pieces -- none, last child, child with a sibling,
# four expanded and four collapsed parents (root or not, last or not), the
# line past a parent with more siblings, a lit button; clear around them.
piece() {   # index, what
   x=$(($1 * 17))
   cx=$((x + 7))
   echo "-fill \"#8A94A8\""
   case $2 in
      last) echo "-draw \"line $cx,1 $cx,10\" -draw \"line $cx,10 $((x + 15)),10\"" ;;
      sibling) echo "-draw \"line $cx,1 $cx,20\" -draw \"line $cx,10 $((x + 15)),10\"" ;;
      line) echo "-draw \"line $cx,1 $cx,20\"" ;;
      hover) echo "-fill \"#DCE6FA\" -draw \"rectangle $((x + 2)),5 $((x + 12)),15\"" ;;
   esac
   case $2 in
      open*|shut*)
         case $1 in 5|6|9|10) echo "-draw \"line $cx,1 $cx,6\"" ;; esac
         case $2 in *next) echo "-draw \"line $cx,15 $cx,20\"" ;; esac
         echo "-fill white -stroke \"#5A6680\" -draw \"rectangle $((x + 3)),6 $((x + 11)),14\" -stroke none"
         echo "-fill \"#2A3450\" -draw \"line $((x + 5)),10 $((x + 9)),10\""
         case $2 in shut*) echo "-draw \"line $cx,8 $cx,12\"" ;; esac ;;
   esac
}
# A clear ground, ruled into cells by the key colour.
grid=""
for i in $(seq 1 13); do grid="$grid -draw \"line $((i * 17 - 1)),0 $((i * 17 - 1)),21\""; done
eval convert -size 221x22 xc:none -fill "'$KEY'" -draw "'line 0,0 220,0'" -draw "'line 0,21 220,21'" $grid \
   $(piece 0 none) $(piece 1 last) $(piece 2 sibling) \
   $(piece 3 open) $(piece 4 opennext) $(piece 5 open) $(piece 6 opennext) \
   $(piece 7 shut) $(piece 8 shutnext) $(piece 9 shut) $(piece 10 shutnext) \
   $(piece 11 line) $(piece 12 hover) -strip PNG32:art/tree.png
