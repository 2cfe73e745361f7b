#!/usr/bin/env bash
# Installs every Debian package the game and its tests build against.
# Also the few tools CI uses to rebuild the cheap generated content and compare it.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang-14 libclang-rt-14-dev clang-format
  libsdl2-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri
  libglm-dev nlohmann-json3-dev libstb-dev libtinygltf-dev
  libfreetype-dev libharfbuzz-dev libicu-dev
  libopenal-dev libvorbis-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libbullet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3 python3-yaml
  # The package check: building the Debian packages and validating them and their desktop files.
  debhelper dpkg-dev lintian desktop-file-utils appstream git man-db
)

source "$(dirname "$0")/lib/install-packages.sh"
install_packages "${packages[@]}"
