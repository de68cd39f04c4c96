#!/usr/bin/env bash
# install-deps.sh -- installs the Debian packages that are missing, quietly when none is.
#
#    bash tools/install-deps.sh           what building and running the engine need (tools/run-demo.sh)
#    bash tools/install-deps.sh --tests   that and the test and benchmark tools (tools/test.sh)
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config
  # libraries the engine links
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libgif-dev
  libogg-dev libvorbis-dev libtheora-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev libpugixml-dev libxkbcommon-dev
  # loaded at run time
  libgl1 libglu1-mesa libgl1-mesa-dri libegl1 libegl-mesa0 libopenal1
  fonts-dejavu-core
)

TEST_PACKAGES=(
  # the sanitized and fuzzing builds, the test and benchmark frameworks
  clang libclang-rt-14-dev lld libgtest-dev libgmock-dev libbenchmark-dev
  # peer library the 2D physics benchmark compares against
  libbox2d-dev
  # test tools
  python3 python3-pil xvfb xauth xdotool zip unzip sox vorbis-tools ffmpeg imagemagick
  libxml2-utils lua5.4 netcat-openbsd socat telnet
)

case ${1:-} in
  "") ;;
  --tests) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  echo "installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
fi
