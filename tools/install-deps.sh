#!/usr/bin/env bash
# install-deps.sh -- installs every Debian package the build, the demo and the tests need.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  # peer library the 2D physics benchmark compares against
  libbox2d-dev
  # libraries the engine links
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libgif-dev
  libogg-dev libvorbis-dev libtheora-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev libpugixml-dev libxkbcommon-dev
  # loaded at run time
  libgl1 libglu1-mesa libgl1-mesa-dri libegl1 libegl-mesa0 libopenal1
  fonts-dejavu-core
  # test tools
  python3 python3-pil xvfb xauth xdotool zip unzip sox vorbis-tools ffmpeg imagemagick
  libxml2-utils lua5.4 netcat-openbsd socat telnet
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
