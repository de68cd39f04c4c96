#!/usr/bin/env bash
# run-demo.sh -- installs what is missing, builds the engine and runs an example game.
#
#    bash tools/run-demo.sh [example] [extra arguments for the game]
#
# The example is a folder of examples/ ("platformer", the side-view game,
# unless named: "swarm", "showcase", "demo").  It runs from a copy under the build
# folder, so compiled scripts and files it writes never land in the source
# tree.  For instance:
#
#    bash tools/run-demo.sh swarm -autoquit 30
set -euo pipefail
cd "$(dirname "$0")/.."

GAME=platformer
if [ $# -gt 0 ] && [ -n "$1" ] && [ -f "examples/$1/main.cs" ]; then
   GAME=$1
   shift
fi

bash tools/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
# Sources compiled in batches (a header parsed once per batch): a first build
# on a small machine takes minutes rather than most of an hour.
cmake -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMBRASTEL_UNITY=ON
cmake --build "$BUILD_DIR" -j "$JOBS" --target ombrastel

DEMO_DIR="$BUILD_DIR/examples/$GAME"
rm -rf "$DEMO_DIR"
mkdir -p "$BUILD_DIR/examples"
cp -r "examples/$GAME" "$DEMO_DIR"
exec "$BUILD_DIR/ombrastel" -project "$DEMO_DIR" main.cs "$@"
