#!/usr/bin/env bash
# run-demo.sh -- installs what is missing, builds the engine and runs the bundled example game.
#
#    bash tools/run-demo.sh [extra arguments for the game]
#
# The example runs headless (no window) from a copy under the build folder,
# so compiled scripts and files it writes never land in the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
cmake -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$JOBS" --target ombrastel

DEMO_DIR="$BUILD_DIR/demo"
rm -rf "$DEMO_DIR"
cp -r examples/demo "$DEMO_DIR"
exec "$BUILD_DIR/ombrastel" -project "$DEMO_DIR" main.cs "$@"
