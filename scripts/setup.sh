#!/usr/bin/env bash
# Installs every Debian package the game and its tests build against.
# Also the few tools CI uses to rebuild the cheap generated content and compare it.
# Quick when everything is present: dpkg is asked first, apt only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev clang-format
  libsdl2-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri
  libglm-dev nlohmann-json3-dev libstb-dev libtinygltf-dev
  libfreetype-dev libharfbuzz-dev libicu-dev libunibreak-dev libthai-dev
  libopenal-dev libvorbis-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libbullet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3 python3-yaml
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
