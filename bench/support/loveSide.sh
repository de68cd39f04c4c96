# loveSide.sh -- what the benchmarks against LÖVE share, sourced by
# bench/guiVsLove.sh and bench/spriteVsLove.sh: the packages both sides need,
# the Release build of one bench program, and one Xvfb server for both sides.
#
#    benchInstall [package-if-missing:test ...]   apt-get what is missing
#    benchBuild <build folder> <target>           sets $engine
#    benchStartXvfb <work folder>                 sets DISPLAY; the caller's
#                                                 EXIT trap kills "$xvfb"

# love and Xvfb always; each extra argument is "package:path" and is installed
# when the path does not exist.
benchInstall() {
   local need=() item
   command -v love >/dev/null || need+=(love)
   command -v Xvfb >/dev/null || need+=(xvfb)
   for item in "$@"; do
      [[ -e "${item#*:}" ]] || need+=("${item%%:*}")
   done
   if ((${#need[@]})); then
      echo "installing ${need[*]}"
      DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}" >/dev/null
   fi
}

benchBuild() {
   local build=$1 target=$2
   if [[ ! -f "$build/CMakeCache.txt" ]]; then
      cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMBRASTEL_BENCH=ON >/dev/null
   fi
   cmake -S "$root" -B "$build" -DOMBRASTEL_BENCH=ON >/dev/null
   cmake --build "$build" --target "$target" >/dev/null
   engine="$build/bench/$target"
}

# One X server for both sides, on the first free display it finds.
benchStartXvfb() {
   local work=$1
   Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
   xvfb=$!
   for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
   [[ -s "$work/display" ]] || { echo "Xvfb did not start"; exit 1; }
   export DISPLAY=":$(head -n1 "$work/display")" SDL_VIDEODRIVER=x11
}
