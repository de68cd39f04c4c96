# benchSetUp.sh -- sourced by the side-by-side benches (scriptVsLua.sh,
# statements.sh, astarVsLua.sh).
#
#    benchSetUp <root> <build-dir> <counts>
#
# Builds the engine (Release) in the build folder when it is missing, checks
# that Lua 5.4 is there (and valgrind when counts is 1), and makes the work
# folder, removed at exit.  Sets engine and work.  What the engine writes to
# its preferences folder stays in the work folder; no sound device is opened.
benchSetUp() {
   local root="$1" build="$2" counts="$3"
   engine="$build/ombrastel"
   if [[ ! -x "$engine" ]]; then
      cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMBRASTEL_TESTS=OFF >/dev/null
      cmake --build "$build" --target ombrastel >/dev/null
   fi
   command -v lua5.4 >/dev/null || { echo "lua5.4 is missing (bash tools/install-deps.sh)"; exit 1; }
   if ((counts)); then
      command -v valgrind >/dev/null || { echo "valgrind is missing (apt-get install valgrind)"; exit 1; }
   fi
   work="$(mktemp -d)"
   trap 'rm -rf "$work"' EXIT
   export XDG_DATA_HOME="$work/prefs" ALSOFT_DRIVERS=null
}
