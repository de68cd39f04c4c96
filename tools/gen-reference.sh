#!/usr/bin/env bash
# gen-reference.sh -- regenerates the script reference in docs/reference/ from the engine itself.
#
#    bash tools/gen-reference.sh [--engine <ombrastel>] [--out <folder>] [--check]
#
# Runs the engine headless on a one-line game that calls dumpScriptReference,
# then tools/gen-reference.py lays the dump out as one Markdown page per
# subsystem plus an index, merging the hand-written notes of
# docs/reference-notes/ (it fails when a note names what the engine lacks).  Without --engine it uses build/ombrastel, building
# it first when it is missing.  --check writes into a temporary folder and
# fails, saying what to do, when docs/reference/ differs from what the engine
# gives (ctest runs it so).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

engine=""
out="$root/docs/reference"
check=0
while [ $# -gt 0 ]; do
  case "$1" in
    --engine) engine=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --check) check=1; shift ;;
    *) echo "usage: $0 [--engine <ombrastel>] [--out <folder>] [--check]" >&2; exit 2 ;;
  esac
done

if [ -z "$engine" ]; then
  engine="$root/build/ombrastel"
  if [ ! -x "$engine" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
    cmake --build "$root/build" --target ombrastel
  fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrastel-reference-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
cat > "$work/game/main.cs" <<'EOF'
if (!dumpScriptReference("reference.tsv"))
   error("the script reference could not be written");
quit();
EOF

# Headless: no window, no sound device needed.
if ! env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null \
     "$engine" -project "$work/game" main.cs >"$work/engine.log" 2>&1 ||
   [ ! -s "$work/game/reference.tsv" ]; then
  cat "$work/engine.log" >&2
  echo "gen-reference: $engine did not write the script reference" >&2
  exit 1
fi

# A default that names the game's folder (a file dialog's starting folder)
# reads the same on every machine.
sed -i "s|$work/game|<game folder>|g" "$work/game/reference.tsv"

if [ $check -eq 0 ]; then
  rm -rf "$out"
  python3 "$root/tools/gen-reference.py" "$work/game/reference.tsv" "$root" "$out"
  echo "script reference written to $out"
  exit 0
fi

python3 "$root/tools/gen-reference.py" "$work/game/reference.tsv" "$root" "$work/reference"
if ! diff -ru "$out" "$work/reference" >"$work/diff"; then
  head -n 60 "$work/diff"
  echo
  echo "docs/reference/ is out of date: the engine's script functions, classes, fields or globals changed," >&2
  echo "or docs/reference-notes/ did." >&2
  echo "Run 'bash tools/gen-reference.sh --engine $engine' (without --engine it uses build/ombrastel)" >&2
  echo "and commit docs/reference/." >&2
  exit 1
fi
echo "docs/reference/ matches the engine"
