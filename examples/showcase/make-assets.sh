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

# scroll.png: the 37 scroll-bar pieces in one row, each in a cell of its own size (the key colour
# around it): up, down arrows (normal, pressed, disabled), the vertical thumb's top, middle and
# bottom (normal, pressed and an unused third), the vertical trough (normal, pressed, disabled),
# then the same for the horizontal bar turned on its side, and the corner between the bars.
# The bars are 14 pixels thick; thumb ends and troughs are 4 pixels long and stretch.
T=14
pieces=""
x=0
add() {   # width, height, drawing commands (relative to the piece's top-left corner)
   pieces="$pieces -fill \"$KEY\" -draw \"rectangle $x,1 $((x + $1)),$T\""
   # @x+n and @y+n become the piece's own coordinates now, while x is its left edge.
   pieces="$pieces $(eval echo "\"$(echo "$3" | sed 's/"/\\"/g; s/@x\([+-]*[0-9]*\)/$((x\1))/g; s/@y\([+-]*[0-9]*\)/$((1\1))/g')\"")"
   x=$((x + $1 + 1))
}
# A button: its face, its frame and an arrow (a triangle given by three points).
button() {   # face colour, arrow colour, triangle
   echo "-fill \"$1\" -stroke \"#7884A0\" -draw \"rectangle @x+0,@y+0 @x+13,@y+13\" -stroke none -fill \"$2\" -draw \"polygon $3\""
}
up="@x+3,@y+9 @x+10,@y+9 @x+6,@y+4"
down="@x+3,@y+4 @x+10,@y+4 @x+6,@y+9"
left="@x+9,@y+3 @x+9,@y+10 @x+4,@y+6"
right="@x+4,@y+3 @x+4,@y+10 @x+9,@y+6"
for dir in "$up" "$down"; do
   add $T $T "$(button '#DCE4F4' '#42507A' "$dir")"
   add $T $T "$(button '#B4C4E4' '#20305A' "$dir")"
   add $T $T "$(button '#ECEFF4' '#B8C0D0' "$dir")"
done
# A thumb piece lies on the trough's colour, one pixel in from the bar's sides.
thumb() { echo "-fill \"#E4E9F2\" -draw \"rectangle @x+0,@y+0 @x+13,@y+3\" -fill \"$1\" -draw \"rectangle @x+1,@y+0 @x+12,@y+3\""; }
thumbH() { echo "-fill \"#E4E9F2\" -draw \"rectangle @x+0,@y+0 @x+3,@y+13\" -fill \"$1\" -draw \"rectangle @x+0,@y+1 @x+3,@y+12\""; }
for part in top middle bottom; do
   add $T 4 "$(thumb '#9AA8C4')"
   add $T 4 "$(thumb '#6F82A8')"
   add $T 4 "$(thumb '#9AA8C4')"
done
add $T 4 "-fill \"#E4E9F2\" -draw \"rectangle @x+0,@y+0 @x+13,@y+3\""
add $T 4 "-fill \"#CCD6EA\" -draw \"rectangle @x+0,@y+0 @x+13,@y+3\""
add $T 4 "-fill \"#F0F2F6\" -draw \"rectangle @x+0,@y+0 @x+13,@y+3\""
for dir in "$left" "$right"; do
   add $T $T "$(button '#DCE4F4' '#42507A' "$dir")"
   add $T $T "$(button '#B4C4E4' '#20305A' "$dir")"
   add $T $T "$(button '#ECEFF4' '#B8C0D0' "$dir")"
done
for part in left middle right; do
   add 4 $T "$(thumbH '#9AA8C4')"
   add 4 $T "$(thumbH '#6F82A8')"
   add 4 $T "$(thumbH '#9AA8C4')"
done
add 4 $T "-fill \"#E4E9F2\" -draw \"rectangle @x+0,@y+0 @x+3,@y+13\""
add 4 $T "-fill \"#CCD6EA\" -draw \"rectangle @x+0,@y+0 @x+3,@y+13\""
add 4 $T "-fill \"#F0F2F6\" -draw \"rectangle @x+0,@y+0 @x+3,@y+13\""
add $T $T "-fill \"#E4E9F2\" -draw \"rectangle @x+0,@y+0 @x+13,@y+13\""
eval convert -size ${x}x$((T + 2)) xc:"'$KEY'" +antialias $pieces -strip PNG32:art/scroll.png

# cursor.png: an arrow pointer, dark with a light rim, its tip in the top-left corner.
convert -size 14x21 xc:none -fill "#F4F6FA" -stroke "#F4F6FA" -strokewidth 2 \
   -draw "polygon 1,1 1,17 5,13 8,20 11,19 8,12 13,12" \
   -fill "#1E2A4A" -stroke none -draw "polygon 2,3 2,14 5,11 8,18 9,17 6,10 10,10" \
   -strip PNG32:art/cursor.png
