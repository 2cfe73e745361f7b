#!/usr/bin/env bash
# Installs the tools the content generators need (not needed to build or play the game).
set -euo pipefail

packages=(
  python3-pil python3-numpy python3-cairo python3-mido python3-fonttools
  sox vorbis-tools ffmpeg fluidsynth fluid-soundfont-gm librsvg2-bin
  fonts-lobster fonts-dejavu-core fonts-ipafont-gothic fonts-wqy-microhei
)

source "$(dirname "$0")/lib/install-packages.sh"
install_packages "${packages[@]}"
